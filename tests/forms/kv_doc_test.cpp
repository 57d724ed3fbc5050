#include "core/mask/input_mask.h"
#include "form_test_support.h"
#include "formula/form_column_caculate.h"

TEST_F(FormTest, FirstOpeningStoresDefaultsSecondReadsThem)
{
    TestDoc* doc = Open(1);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM KvFormList WHERE nFlag = 150 AND nForm = 0")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM KvFormFormula WHERE nFlag = 150")), 5);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM KvFormHeadNote WHERE nFlag = 150")), 3);
    // Default heading words: one per shown column with its name.
    ASSERT_EQ(doc->FormTemplate().m_aTopWords.size(), 4);
    EXPECT_EQ(doc->FormTemplate().m_aTopWords[3].sWords, QStringLiteral("金额"));
    EXPECT_EQ(doc->FormTemplate().m_aTopWords[3].nCol1, 4);

    // The user hides the price and renames the form; the next opening reads that.
    db->Execute(QStringLiteral("UPDATE KvFormFormula SET nType = 3 WHERE nFlag = 150 AND nCol = 2"));
    db->Execute(QStringLiteral("UPDATE KvFormList SET sFna = '\t改名单' WHERE nFlag = 150"));
    TestDoc* again = Open(1);
    EXPECT_EQ(again->FormTemplate().sFna, QStringLiteral("改名单"));
    EXPECT_EQ(again->FormEntry().bPageSum, 1);
    EXPECT_EQ(again->Columns().ShownCount(), 3);
    EXPECT_EQ(again->Columns().ShownOrder(), (QList<int>{0, 1, 3}));
    EXPECT_EQ(again->Columns().ShownWidths(), (QList<int>{10, 12, 14}));
    EXPECT_EQ(again->Columns().ValueType(4), QStringLiteral("STRING"));
    QList<int> totalKinds;
    for (int k = 0; k < again->Columns().TemplateCount(); ++k)
        totalKinds.append(again->Columns().TotalKind(k));
    EXPECT_EQ(totalKinds, (QList<int>{0, 1, 0, 1, 0}));
    EXPECT_EQ(again->GetShownColumnIndex(TestDoc::Price), -1);
    EXPECT_EQ(again->FindColumn(TestDoc::Price + 300), 2);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM KvFormFormula WHERE nFlag = 150")), 5);
}

TEST_F(FormTest, NoteFieldsOfTheDocument)
{
    TestDoc* doc = Open(1);
    // The fixed prompt takes no place but its row counts.
    ASSERT_EQ(doc->HeadNotes().RowCount(), 1);
    EXPECT_EQ(doc->HeadNotes().Positions(0), QList<int>{0});
    EXPECT_EQ(doc->HeadNotes().Marks(0), QStringLiteral("0"));
    ASSERT_EQ(doc->TailNotes().RowCount(), 1);
    EXPECT_EQ(doc->TailNotes().Positions(0), QList<int>{2});

    doc->SetCellData(0, 0, FormArea::kFoot, QStringLiteral("李四"));
    doc->SetCellData(0, 0, FormArea::kHead, QStringLiteral("2026-07-01"));
    QString text = QStringLiteral("制单");
    EXPECT_TRUE(doc->GetNoteFieldText(text));
    EXPECT_EQ(text, QStringLiteral("李四"));
    text = QStringLiteral("说明");
    EXPECT_FALSE(doc->GetNoteFieldText(text));
    EXPECT_TRUE(text.isEmpty());

    QString mask;
    int limit = 0, limit2 = -1;
    doc->GetCellData(0, 0, FormArea::kFoot, text, mask, limit, limit2, false);
    EXPECT_EQ(text, QStringLiteral("李四"));
    // Note fields can be typed into, up to their edit length.
    EXPECT_TRUE(IsValidInput(QStringLiteral("王"), QStringLiteral("李四"), 2, mask, limit, limit2));
    EXPECT_FALSE(IsValidInput(QStringLiteral("x"), QString(20, QLatin1Char('a')), 20, mask, limit, limit2));
    EXPECT_EQ(limit, 20);
    EXPECT_EQ(limit2, 0);
    doc->GetCellData(0, 1, FormArea::kText, text, mask, limit, limit2, false);
    EXPECT_EQ(mask, QStringLiteral("NUMBER"));
    EXPECT_EQ(limit, 12);
    EXPECT_EQ(limit2, 2);
}

TEST_F(FormTest, AppendAndMoveRows)
{
    TestDoc* doc = Open(0);
    auto names = [doc] {
        QString s;
        for (const QStringList& r : doc->Rows())
            s += r[0].isEmpty() ? QStringLiteral("_") : r[0];
        return s;
    };
    doc->AppendRows(2);
    for (int i = 0; i < 3; ++i)
        doc->SetCellData(i, 0, FormArea::kText, QString(QChar(u'a' + i)));
    doc->AppendRows(-5);
    EXPECT_EQ(names(), QStringLiteral("_"));
    EXPECT_EQ(doc->Rows().marks().size(), 1);

    doc->AppendRows(4);
    for (int i = 0; i < 5; ++i)
        doc->SetCellData(i, 0, FormArea::kText, QString(QChar(u'a' + i)));
    // Insertion as the view does it: append blanks, then move them after row 1.
    doc->AppendRows(2);
    doc->InsertDeleteRows(2, 4, 2);
    EXPECT_EQ(names(), QStringLiteral("ab__cde"));
    // Deleting rows 2 and 3: blanks in after the last row, the two rows before 4 go.
    doc->InsertDeleteRows(4, 6, -2);
    EXPECT_EQ(names(), QStringLiteral("abcde__"));
    EXPECT_EQ(doc->Rows().marks().size(), 7);
    // Positions outside the rows move nothing.
    doc->InsertDeleteRows(0, 6, 3);
    EXPECT_EQ(doc->GetRowCount(), 7);
}

namespace {
// Columns: 1 text, 2 quantity (number), 3 price (number, scale 2), then
// two computed columns with labels and a text one.
class FormulaDoc : public TestDoc
{
public:
    void SetDefaultColumns(CFormTemplate& t) override
    {
        CFormColumn c;
        c.Set(101, 1010, 0, 0, QStringLiteral("品名/STRING/LEFT/00/0/"));
        t.m_aColumns.append(c);
        c.Set(102, 1010, 0, 2, QStringLiteral("数量/NUMBER/RIGHT/10/0/"));
        t.m_aColumns.append(c);
        c.Set(103, 1010, 0, 2, QStringLiteral("单价/NUMBER/RIGHT/10/2/"));
        t.m_aColumns.append(c);
        // Evaluated label 1 first: column 5 sees column 4's result.
        c.Set(100, 1010, 0, 2, QStringLiteral("金额/NUMBER/RIGHT/12/0/2:#c5*2 // twice"));
        t.m_aColumns.append(c);
        c.Set(100, 1010, 0, 2, QStringLiteral("小计/NUMBER/RIGHT/12/0/1:#c2:3 {sum}"));
        t.m_aColumns.append(c);
        c.Set(100, 1010, 0, 0, QStringLiteral("摘要/STRING/LEFT/02/0/#c1+\"!\""));
        t.m_aColumns.append(c);
        c.Set(100, 1010, 0, 0, QStringLiteral("引用/STRING/LEFT/01/0/@06"));
        t.m_aColumns.append(c);
        CKvDoc::SetDefaultColumns(t);
    }
};
} // namespace

TEST_F(FormTest, ComputedColumnsFollowLabelsAndScale)
{
    auto* t = new CKvDocTemplate(314, [] { return std::unique_ptr<CKvDoc>(new FormulaDoc); }, &frames, 153, 0);
    t->m_nGroupId = 7;
    t->SetSessionSource(module->SessionSource());
    KvDocTemplates().Add(std::unique_ptr<CKvDocTemplate>(t));
    t->AddFormEntry(0, QStringLiteral("公式单"), QString(), 0, QStringLiteral("0750"), 1, 0);
    TestDoc::nextRows = {{QStringLiteral("螺丝"), QStringLiteral("1,000"), QStringLiteral("1.5")},
                         {QStringLiteral("\"),sql(\"delete from OPR"), QStringLiteral("2"), QStringLiteral("abc")}};

    CKvDoc* doc = t->OpenForm(t->m_aEntries[0], 1, true, false);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->Columns().Formula(6), QStringLiteral("#c1+\"!\""));
    const QStringList& r0 = doc->Rows().row(0);
    EXPECT_EQ(r0[1], QStringLiteral("1000"));
    EXPECT_EQ(r0[2], QStringLiteral("150")); // 1.5 with scale 2
    EXPECT_EQ(r0[4], QStringLiteral("1001.5"));
    EXPECT_EQ(r0[3], QStringLiteral("2003"));
    EXPECT_EQ(r0[5], QStringLiteral("螺丝!"));

    // A cell holding a quote and a function call is a plain text value.
    const QStringList& r1 = doc->Rows().row(1);
    EXPECT_EQ(r1[5], QStringLiteral("\"),sql(\"delete from OPR!"));
    EXPECT_EQ(r1[2], QString()); // not a number: 0, shown empty
    EXPECT_EQ(r1[4], QStringLiteral("2"));
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM OPR")), 1);
    EXPECT_TRUE(sink.Texts().isEmpty());
}

namespace {
// Seven computed columns, each spec within its 200 bytes: a column adds up
// the one before 45 times, so that the sixth would be 1.7 * 10^9
// characters long.
class GrowingFormulaDoc : public TestDoc
{
public:
    static QString Formula(int column)
    {
        return column == 0 ? QStringLiteral("12345678")
                           : QStringList(45, QStringLiteral("@%1").arg(column, 2, 10, QLatin1Char('0'))).join(u'+');
    }
    void SetDefaultColumns(CFormTemplate& t) override
    {
        for (int i = 0; i < 7; ++i) {
            CFormColumn c;
            c.Set(100, 1010, 0, 0, QStringLiteral("c/NUMBER/RIGHT/02/0/") + Formula(i));
            t.m_aColumns.append(c);
        }
        CKvDoc::SetDefaultColumns(t);
    }
};
} // namespace

TEST_F(FormTest, ColumnFormulasThatWouldGrowTooLongAreAFormulaError)
{
    auto* t = new CKvDocTemplate(314, [] { return std::unique_ptr<CKvDoc>(new GrowingFormulaDoc); }, &frames, 154, 0);
    t->m_nGroupId = 7;
    t->SetSessionSource(module->SessionSource());
    KvDocTemplates().Add(std::unique_ptr<CKvDocTemplate>(t));
    t->AddFormEntry(0, QStringLiteral("长公式单"), QString(), 0, QStringLiteral("0750"), 1, 0);
    TestDoc::nextRows = {{}};
    CKvDoc* doc = t->OpenForm(t->m_aEntries[0], 1, true, false);
    ASSERT_NE(doc, nullptr);
    // The fifth column would pass the limit: its stored formula is the
    // error, and no column is computed.
    EXPECT_EQ(doc->Columns().OverlongFormulas(), QList<int>{4});
    EXPECT_EQ(sink.Texts(), QStringList{QStringLiteral("栏公式：“%1”出错！").arg(GrowingFormulaDoc::Formula(4))});
    for (int c = 0; c < 7; ++c)
        EXPECT_TRUE(doc->Rows().cell(0, c).isEmpty()) << c;
}

TEST_F(FormTest, ColumnFormulaErrors)
{
    TestDoc* doc = Open(1);
    doc->AppendRows(1);
    doc->SetCellData(0, 1, FormArea::kText, QStringLiteral("3"));
    doc->SetCellData(0, 2, FormArea::kText, QStringLiteral("4"));
    doc->SetCellData(1, 1, FormArea::kText, QStringLiteral("5"));
    doc->SetCellData(1, 2, FormArea::kText, QStringLiteral("6"));
    doc->ComputeFormulas();
    EXPECT_EQ(doc->Rows().cell(0, 3), QStringLiteral("12"));

    // An unpaired quote: one message, no row computed.
    doc->MutableColumns().SetFormula(3, QStringLiteral("#c2+\"x//y"));
    doc->SetCellText(0, 3, QString());
    doc->ComputeFormulas();
    EXPECT_EQ(sink.Texts(), QStringList{QStringLiteral("栏公式：“#c2+\"x//y”出错！")});
    EXPECT_TRUE(doc->Rows().cell(0, 3).isEmpty());

    // A failing evaluation empties that row's cell only.
    doc->MutableColumns().SetFormula(3, QStringLiteral("#c2/(#c3-4)"));
    doc->ComputeFormulas();
    EXPECT_EQ(doc->Rows().cell(0, 3), QString());
    EXPECT_EQ(doc->Rows().cell(1, 3), QStringLiteral("2.5"));

    // The totals row of the view uses the same two steps on its own row.
    CFormColumnCaculate calc;
    QList<int> positions;
    QStringList formulas;
    ASSERT_TRUE(doc->ParseColumnFormulas(calc, positions, formulas));
    QStringList totals = {QString(), QStringLiteral("8"), QStringLiteral("10"), QString()};
    doc->ComputeRowFormulas(calc, positions, formulas, totals);
    EXPECT_EQ(totals[3], QStringLiteral("1.333333"));
}

TEST_F(FormTest, OneWorkBudgetServesTheWholeForm)
{
    TestDoc* doc = Open(1);
    doc->AppendRows(59);
    for (int r = 0; r < 60; ++r)
        doc->SetCellData(r, 1, FormArea::kText, QString::number(r));
    // A query that runs until its work budget stops it, on every row: with a
    // budget per cell the window stays busy for minutes on a long form.
    doc->MutableColumns().SetFormula(
        3, QStringLiteral("#c2+sql(\"with recursive r(x) as (select 1 union all select x + 1 from r) "
                          "select count(*) from r\", 0, zw())"));
    sink.Clear();
    doc->ComputeFormulas();
    ASSERT_EQ(sink.Texts().size(), 1);
    EXPECT_TRUE(sink.Last().startsWith(QStringLiteral("栏公式的计算量超出限制，从第"))) << sink.Last().toStdString();
    for (int r = 0; r < 60; ++r)
        EXPECT_EQ(doc->Rows().cell(r, 3), QString()) << r;

    // A form within the budget computes every row, and says nothing.
    doc->MutableColumns().SetFormula(3, QStringLiteral("#c2+sql(\"select count(*) from OPR\", 0, zw())"));
    sink.Clear();
    doc->ComputeFormulas();
    EXPECT_TRUE(sink.Texts().isEmpty());
    EXPECT_EQ(doc->Rows().cell(59, 3), QStringLiteral("60"));
}

TEST_F(FormTest, ShownColumnsAndGroups)
{
    TestDoc* doc = Open(1);
    CFormTemplate t = doc->FormTemplate();
    // All hidden: the first column without an id or with stored show mode is rescued.
    for (CFormColumn& c : t.m_aColumns)
        c.nType %= 100;
    doc->SelectShownColumns(t);
    EXPECT_EQ(t.m_aColumns[0].nType, 101);
    EXPECT_EQ(t.m_aColumns[1].nType, 2);
    // Forced shown and forced hidden columns; with all forced hidden and no
    // column without an id, none is shown.
    doc->showMode = 1;
    doc->SelectShownColumns(t);
    EXPECT_EQ(t.m_aColumns[4].nType, 104);
    t.m_aColumns.removeAt(3);
    doc->showMode = 0;
    doc->SelectShownColumns(t);
    for (const CFormColumn& c : t.m_aColumns)
        EXPECT_FALSE(c.IsShown());
    doc->showMode = 2;

    int first = 0;
    QList<int> found;
    t = doc->FormTemplate(); // shown: 1 2 3 (computed) - hidden 4
    EXPECT_TRUE(doc->GetColumnGroup(t, first, found, {TestDoc::Quantity, TestDoc::Price}));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(found, (QList<int>{TestDoc::Quantity, TestDoc::Price}));
    EXPECT_FALSE(doc->GetColumnGroup(t, first, found, {TestDoc::Name, TestDoc::Price}));
    EXPECT_EQ(first, 0);
    EXPECT_TRUE(doc->GetColumnGroup(t, first, found, {TestDoc::Code}));
    EXPECT_EQ(first, -1);

    t.m_aTopWords.clear();
    doc->AddColumnTopWords(t, {TestDoc::Price, TestDoc::Code});
    ASSERT_EQ(t.m_aTopWords.size(), 1);
    EXPECT_EQ(t.m_aTopWords[0], ([] {
                  CFormTopWord w;
                  w.Set(3, 1, 3, 1, QStringLiteral("单价"));
                  return w;
              })());
}

TEST_F(FormTest, TitleIsCutToThirtyBytes)
{
    const struct
    {
        QString name;
        QString title;
    } cases[] = {
        {QString(30, QLatin1Char('a')), QString(30, QLatin1Char('a'))},
        {QString(31, QLatin1Char('a')), QString(28, QLatin1Char('a')) + QStringLiteral("...")},
        // The 28th byte would split a character: cut after 27.
        {QString(27, QLatin1Char('a')) + QStringLiteral("表格名称"), QString(27, QLatin1Char('a')) + QStringLiteral("...")},
    };
    for (const auto& c : cases) {
        TestDoc doc;
        CFormEntry entry;
        entry.sName = c.name;
        doc.SetIdentity(0, 0, entry, false);
        doc.SetTitle(QStringLiteral("ignored"));
        EXPECT_EQ(doc.GetTitle(), c.title);
    }
}

TEST_F(FormTest, SaveAskAndClose)
{
    // Read-only never asks, even with an edited view.
    TestDoc* doc = Open(1);
    doc->modified = true;
    frames.Last()->modified = true;
    EXPECT_TRUE(doc->SaveModified());
    EXPECT_FALSE(doc->IsViewModified());
    EXPECT_TRUE(sink.Texts().isEmpty());
    EXPECT_FALSE(doc->IsCommandEnabled(CommandId::FileSave));

    // Editable: Cancel keeps it open; a failed save keeps it open too.
    doc->readOnly = false;
    doc->UpdateReadOnly();
    EXPECT_TRUE(doc->IsCommandEnabled(CommandId::FileSave));
    EXPECT_TRUE(doc->IsViewModified());
    sink.QueueAnswer(MsgAnswer::Cancel);
    doc->OnCommand(CommandId::FileClose);
    EXPECT_EQ(sink.Last(), QStringLiteral("当前文档已发生了变化，存盘吗？"));
    EXPECT_EQ(Kind(150)->GetDocuments().size(), 1);
    doc->saveResult = false;
    doc->ownPrompt = QStringLiteral("单据未存盘，存盘吗？");
    sink.QueueAnswer(MsgAnswer::Yes);
    doc->OnCommand(CommandId::FileClose);
    EXPECT_EQ(sink.Last(), QStringLiteral("单据未存盘，存盘吗？"));
    EXPECT_EQ(doc->saves, 1);
    EXPECT_TRUE(frames.Last()->modified);

    // Saving clears the views' flags; save-as leaves them.
    doc->saveResult = true;
    doc->OnCommand(CommandId::FileSaveAs);
    EXPECT_TRUE(frames.Last()->modified);
    doc->OnCommand(CommandId::FileSave);
    EXPECT_FALSE(frames.Last()->modified);
    EXPECT_EQ(doc->saves, 3);

    // No: closes without saving.
    sink.QueueAnswer(MsgAnswer::No);
    doc->OnCommand(CommandId::FileClose);
    EXPECT_TRUE(Kind(150)->GetDocuments().isEmpty());
}

TEST_F(FormTest, PropertiesCommandNeedsHeadingRows)
{
    TestDoc* doc = Open(1);
    EXPECT_TRUE(doc->IsCommandEnabled(CommandId::Properties));
    doc->OnCommand(CommandId::Properties);
    EXPECT_EQ(host.sheets, 1);
    EXPECT_EQ(frames.Last()->moved, 1);
    doc->EditFormTemplate().nTopNum = 0;
    EXPECT_FALSE(doc->IsCommandEnabled(CommandId::Properties));

    QString name;
    doc->GetDefaultTextFileName(name);
    EXPECT_TRUE(name.endsWith(QStringLiteral("/测试单.TXT")));
    EXPECT_FALSE(name.startsWith(QStringLiteral("A:")));
}
