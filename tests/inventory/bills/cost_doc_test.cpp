/*
 * Opens the monthly cost computation sheet through its template, edits its cells and saves it,
 * then compares what the sheet shows with the messages, the log and the rows of P3 and SysCsTab.
 * CostDocTest registers the form, supplies a small book and answers the month question in place of
 * a user. A new sheet finds its month itself, while an existing one is chosen through the fake
 * dialog. Saving writes the issue amounts into P3 and the costed month into SysCsTab, so the tests
 * check both tables after a success and again after a refusal.
 */
#include "costing_fixture.h"

#include "core/app/message_sink.h"
#include "core/param/sys_cs_tab.h"
#include "fake_inventory_ui.h"
#include "forms/form_kind_registry.h"
#include "forms/grid_totals.h"
#include "inventory/bills/cost_sheet.h"
#include "inventory/bills/kvon_doc_ben.h"
#include "inventory/catalogue/ch_data_type.h"

namespace {

constexpr int kCostSheetKind = 151;

// The cost computation sheet opened the way the template box opens it. The
// book: item 1-1 with opening stock 10 at 100.00 and item 2 with purchases;
// sales of both in March.
class CostDocTest : public CostingTest
{
protected:
    void AddModules() override
    {
        // The form kind is installed before the base adds its modules, so it is already registered
        // when they are set up. The number is the one SetUp later looks the template up by.
        CFormKindRegistry::OfModule(CChDataType::kModuleId)
            .Install(kCostSheetKind, [] { return std::unique_ptr<CKvDoc>(new CKvonDocBen); }, &m_frames);
        CostingTest::AddModules();
    }
    void SetUp() override
    {
        CostingTest::SetUp();
        m_sheets = module->FindTemplate(kCostSheetKind);
        ASSERT_NE(m_sheets, nullptr);
        // The chooser hands back whatever month the test has stored; a month of 0 or less answers
        // false, like a choice that was cancelled.
        m_ui.chooseCostSheet = [this](CKvonDocBen&, int& month) {
            month = m_chosenMonth;
            return m_chosenMonth > 0;
        };
        // The issues are stored with amount 0, so any cost found on them later comes from saving a
        // sheet. Item 1-1 costs 100 / 10 = 10.00 a unit, which makes its issue of 3 worth 30.00;
        // item 2 costs 10 / 4 = 2.50, and its issue of 4 uses up the full 10.00.
        Put({
            {"", "", 0, "01", "01", "1-1", 1, 10, 100},
            {"0", "000001", 1, "03", "01", "2", 1, 4, 10},
            {"1", "000001", 1, "03", "01", "1-1", -1, 3, 0},
            {"1", "000001", 2, "03", "01", "2", -1, 4, 0},
        });
    }
    void TearDown() override
    {
        // Tests may end with sheets still open, so these are removed while the base fixture still
        // stands.
        for (CKvDoc* doc : m_sheets->GetDocuments())
            m_sheets->RemoveDocument(doc);
        CostingTest::TearDown();
    }
    CKvonDocBen* NewSheet()
    {
        // The argument 0 asks for a new sheet and OpenSheet's 1 for an existing one. A refused
        // opening gives null, which the cast passes on, so callers test the result before using
        // it.
        return static_cast<CKvonDocBen*>(m_sheets->OpenForm(m_sheets->m_aEntries.first(), 0, false, false));
    }
    CKvonDocBen* OpenSheet(int month)
    {
        // The month has to be set before the form is opened, since the chooser reads it during
        // that call.
        m_chosenMonth = month;
        return static_cast<CKvonDocBen*>(m_sheets->OpenForm(m_sheets->m_aEntries.first(), 1, false, false));
    }
    // The cast to a reference throws if the document's information box is of another class,
    // instead of giving a null to work with.
    static QStringList Info(CKvonDocBen* doc) { return dynamic_cast<CInfoBoxLines&>(doc->InfoBox()).Lines(); }
    // Rows as "code: issue quantity, unit cost, amount, changed".
    static QStringList Sheet(CKvonDocBen* doc)
    {
        QStringList out;
        for (int r = 0; r < doc->GetRowCount(); ++r)
            out << QStringLiteral("%1: %2 %3 %4 %5")
                       .arg(doc->ShownCell(r, CKvonDocBen::kItemCode), doc->ShownCell(r, CKvonDocBen::kIssueQuantity),
                            doc->ShownCell(r, CKvonDocBen::kIssueUnitCost), doc->ShownCell(r, CKvonDocBen::kIssueAmount),
                            doc->IsRowChanged(r) ? QStringLiteral("1") : QStringLiteral("0"));
        return out;
    }
    // Each row reads month, vouchers, operator: "3||101" is March costed by 101 with no voucher
    // booked.
    QStringList Sheets() { return Rows(QStringLiteral("Select CSN, CSNA, CSVAL From SysCsTab Where CS = 6 Order By CSN")); }
    void SetOption(int item, const char* value)
    {
        // This changes an existing option row; where there is none, nothing is inserted and the
        // setting stays as it was.
        Exec(QStringLiteral("Update SysCsTab Set CSVAL = ? Where CS = 1 And CSN = ?"), {QString::fromLatin1(value), item});
    }

    CKvDocTemplate* m_sheets = nullptr;
    int m_chosenMonth = 0;
    CFakeInventoryUi m_ui;
    CRecordingSink m_sink;
};

TEST_F(CostDocTest, ANewSheetIsTheFirstUncostedMonthWithIssues)
{
    // January counts as costed and February has no issue, so the search for the next month has to
    // arrive at March.
    CostMonth(1);
    CKvonDocBen* doc = NewSheet();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->Month(), 3);
    EXPECT_EQ(m_sheets->m_aQueryStrings, QStringList{"03"});
    // The rows of a new sheet start out marked as changed, which is why it can be saved without
    // any edit.
    EXPECT_EQ(Sheet(doc), (QStringList{"1-1: 3.0000 10.000000 30.00 1", "2: 4.0000 2.500000 10.00 1"}));
    EXPECT_EQ(doc->ShownCell(0, CKvonDocBen::kItemName), "螺钉");
    EXPECT_EQ(doc->ShownCell(0, CKvonDocBen::kWarehouse), QString()); // company mode: no warehouse column
    EXPECT_EQ(doc->Preparer(), "管理员(101)");
    QString prompt;
    EXPECT_TRUE(doc->IsDocModified(prompt));
    EXPECT_TRUE(doc->IsCommandEnabled(CommandId::FileSave));
    EXPECT_FALSE(doc->IsCommandEnabled(CommandId::FileSaveAs));
    // The command is reported as handled although it is disabled, and the next check shows that it
    // stored no cost sheet: January's is still the one row.
    EXPECT_TRUE(doc->OnCommand(CommandId::FileSaveAs));
    EXPECT_TRUE(Sheets() == QStringList{"1||101"});

    ASSERT_TRUE(doc->SaveDocument(false));
    EXPECT_EQ(Rows(QStringLiteral("Select KNO, MY From P3 Where YW = '1' Order By KNO")), (QStringList{"1-1|30", "2|10"}));
    EXPECT_EQ(Sheets(), (QStringList{"1||101", "3||101"}));
    // The information box names the items that were priced before it reports success.
    EXPECT_EQ(Info(doc).mid(Info(doc).size() - 3), (QStringList{"1-1", "2", "存盘成功！"}));
    EXPECT_EQ(m_log.lines.last(), "714:操作 3 月份成本计算单。");

    // Months 4 and 5 have no issue; the next sheet is month 6.
    doc->OnCloseDocument();
    // This issue is of type 3 rather than a sale, so the month is found by its issues of stock and
    // not by sales alone.
    Put({{"3", "000001", 1, "06", "01", "2", -1, 1, 0}});
    CKvonDocBen* next = NewSheet();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->Month(), 6);
}

TEST_F(CostDocTest, ADamagedCostSheetRowIsToldWhenASheetOpens)
{
    CostMonth(1);
    // SQLite may keep a text in a number column, so such a row can really occur. It must neither
    // stop the sheet from opening nor shift the month, which is still the first one after January
    // with issues.
    Exec(QStringLiteral("Insert Into SysCsTab (CS, CSN, CSNA, CSVAL) Values (6, 'x', '', '101')"));
    CKvonDocBen* doc = NewSheet();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->Month(), 3);
    ASSERT_FALSE(m_sink.Messages().isEmpty());
    EXPECT_EQ(m_sink.Messages().first().text,
              QStringLiteral("参数表中成本单记录的月份“x”不是整数，这些记录已损坏，不计入已计算成本的月份！"));
    EXPECT_EQ(m_sink.Messages().first().icon, MsgIcon::Warning);
}

TEST_F(CostDocTest, WarehouseModeShowsTheWarehouseUnderTwoLevelHeadings)
{
    SetWarehouseMode(true);
    // Warehouse 02 has never received item 1-1, so this sale goes out of a warehouse without
    // stock.
    Put({{"1", "000002", 1, "03", "02", "1-1", -1, 1, 0}});
    CKvonDocBen* doc = NewSheet();
    ASSERT_NE(doc, nullptr);
    QStringList rows;
    for (int r = 0; r < doc->GetRowCount(); ++r)
        rows << doc->ShownCell(r, CKvonDocBen::kWarehouse) + QLatin1Char(' ') + doc->ShownCell(r, CKvonDocBen::kItemCode);
    EXPECT_EQ(rows, (QStringList{"01 1-1", "01 2", "02 1-1"}));
    QStringList words;
    // A heading is written as columns, rows and words: "4-6/1-1" spans columns 4 to 6 in the first
    // heading row, while "1-1/1-2" runs down through both rows of column 1.
    for (const CFormTopWord& w : doc->FormTemplate().m_aTopWords)
        words << QStringLiteral("%1-%2/%3-%4 %5").arg(w.nCol1).arg(w.nCol2).arg(w.nRow1).arg(w.nRow2).arg(w.sWords);
    EXPECT_EQ(words, (QStringList{"1-1/1-2 仓\\库", "3-3/1-2 存货名称", "2-2/1-2 存货代码", "4-6/1-1 期初余额及本月购进",
                                  "4-4/2-2 数量", "5-5/2-2 单价", "6-6/2-2 金额", "7-9/1-1 本月出库", "7-7/2-2 数量",
                                  "8-8/2-2 单价", "9-9/2-2 金额"}));
    ASSERT_TRUE(doc->SaveDocument(false));
    // Each warehouse is costed on its own. The sale from 02 stays at 0 because it has no stock
    // value there, although 01 holds the same item at 10.00 a unit.
    EXPECT_EQ(Rows(QStringLiteral("Select CNO, KNO, MY From P3 Where YW = '1' Order By CNO, KNO, GNO")),
              (QStringList{"01|1-1|30", "01|2|10", "02|1-1|0"}));
}

TEST_F(CostDocTest, ARememberedMonthOpensAgainWithoutTheList)
{
    CostMonth(3);
    int asked = 0;
    // This chooser replaces the one from SetUp to count how often it is asked. It answers March
    // whatever was requested, so the second opening below succeeds even though April has no cost
    // sheet.
    m_ui.chooseCostSheet = [&](CKvonDocBen&, int& month) {
        ++asked;
        month = 3;
        return true;
    };
    CKvonDocBen* doc = static_cast<CKvonDocBen*>(
        m_sheets->OpenFormWithParams(m_sheets->m_aEntries.first(), {QStringLiteral("03")}, false));
    ASSERT_NE(doc, nullptr);
    // The parameter "03" names a month that has a cost sheet, so the sheet opens directly and the
    // chooser is not called.
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(doc->GetRowCount(), 2);
    // A month without a cost sheet asks for one.
    ASSERT_NE(m_sheets->OpenFormWithParams(m_sheets->m_aEntries.first(), {QStringLiteral("04")}, false), nullptr);
    EXPECT_EQ(asked, 1);
}

TEST_F(CostDocTest, RefusalsOfANewSheet)
{
    struct Case
    {
        const char* name;
        std::function<void()> arrange;
        const char* message;
    };
    const Case cases[] = {
        {"a bill open for entry", [this] { ASSERT_NE(NewBill(BILL_PURCHASE), nullptr); },
         "尚有开单事务正在工作，请关闭此类事务后才能计算成本!"},
        {"every month costed", [this] { CostMonth(12); }, "本年度的成本已全部计算完毕!"},
        {"no issues", [this] { Exec(QStringLiteral("Delete From P3 Where YW = '1'")); }, "目前尚未发生出库业务！"},
        {"an unprocessed bill while costing waits for the keeper",
         [this] {
             SetOption(0, "1");
             PutBill(BILL_SALE, "000001", "20260305", "101", "1", {});
         },
         "本月还有未办理过收发手续的单据，请仓管员处理完毕后才能计算成本!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The parameter rows are kept as text because the cases change both options and costed
        // months.
        const QStringList before = Rows(QStringLiteral("Select * From SysCsTab Order By CS, CSN"));
        c.arrange();
        // Clearing after the arrangement leaves just the messages of the refusal itself, of which
        // there must be exactly one.
        m_sink.Clear();
        EXPECT_EQ(NewSheet(), nullptr);
        EXPECT_EQ(m_sink.Texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_TRUE(m_sheets->GetDocuments().isEmpty());
        // Undo the arrangement for the next case.
        for (const auto& t : KvDocTemplates().Templates())
            for (CKvDoc* d : t->GetDocuments())
                t->RemoveDocument(d);
        Exec(QStringLiteral("Delete From SysCsTab"));
        for (const QString& row : before) {
            // The values are taken by position from the row text, where "~" stands for Null and is
            // bound as a null string again. This relies on the table having these four columns in
            // this order and on no value containing a bar.
            const QStringList v = row.split(u'|');
            Exec(QStringLiteral("Insert Into SysCsTab (CS, CSN, CSNA, CSVAL) Values (?, ?, ?, ?)"),
                 {v[0].toInt(), v[1].toInt(), v[2] == u'~' ? QString() : v[2], v[3] == u'~' ? QString() : v[3]});
        }
        Exec(QStringLiteral("Delete From GDDIR"));
        // The sales are deleted before they are put back, since one case has removed them already
        // and the others have not. Either way the next case finds each of them once.
        Exec(QStringLiteral("Delete From P3 Where YW = '1'"));
        Put({{"1", "000001", 1, "03", "01", "1-1", -1, 3, 0}, {"1", "000001", 2, "03", "01", "2", -1, 4, 0}});
    }
}

TEST_F(CostDocTest, AnOpenedSheetShowsStoredAmountsAndRepricesOnlyEditedRows)
{
    CKvonDocBen* first = NewSheet();
    ASSERT_TRUE(first && first->SaveDocument(false));
    first->OnCloseDocument();
    // A stored amount that the sheet must keep unless its row is edited.
    Exec(QStringLiteral("Update P3 Set MY = 11 Where KNO = '2' And YW = '1'"));

    m_sink.Clear();
    // April has no issue, so even a month picked in the chooser is refused, with a message and
    // without a document.
    EXPECT_EQ(OpenSheet(4), nullptr);
    EXPECT_EQ(m_sink.Texts(), QStringList{"本月未发生出库业务！"});

    CKvonDocBen* doc = OpenSheet(3);
    ASSERT_NE(doc, nullptr);
    EXPECT_FALSE(doc->IsReadOnlyNow());
    // The operator is read back from the stored month, not from a new sheet.
    EXPECT_EQ(doc->Preparer(), "管理员(101)");
    // Opened rows are shown with the columns' decimals.
    EXPECT_EQ(Sheet(doc), (QStringList{"1-1: 3 10 30 0", "2: 4 2.75 11 0"}));
    QString prompt;
    // Opening recalculates nothing: item 2 shows its stored 11 and the unit cost derived from it,
    // 11 / 4 = 2.75, where the book would give 2.50.
    EXPECT_FALSE(doc->IsDocModified(prompt));

    doc->SetShownCell(0, CKvonDocBen::kIssueUnitCost, QStringLiteral("9.5"));
    EXPECT_TRUE(doc->OnIssueCellChanged(0, CKvonDocBen::kIssueUnitCost));
    // The new amount is 3 x 9.5 = 28.5, and the edit is what marks the row.
    EXPECT_EQ(Sheet(doc).first(), "1-1: 3 9.5 28.5 1");
    m_log.lines.clear();
    ASSERT_TRUE(doc->SaveDocument(false));
    // Item 2 keeps its 11 because its row was not changed. Repricing every row would have put it
    // back to 10, and the information box would have named it as well.
    EXPECT_EQ(Rows(QStringLiteral("Select KNO, MY From P3 Where YW = '1' Order By KNO")), (QStringList{"1-1|28.5", "2|11"}));
    EXPECT_EQ(Info(doc).mid(Info(doc).size() - 2), (QStringList{"1-1", "存盘成功！"}));
    EXPECT_EQ(m_log.lines, QStringList{"714:操作 3 月份成本计算单。"});
}

TEST_F(CostDocTest, EditingTheIssueCostOrAmountFillsTheOtherAndMarksTheRow)
{
    CKvonDocBen* doc = NewSheet();
    ASSERT_NE(doc, nullptr);
    struct Case
    {
        const char* quantity;
        int column;
        const char* text;
        bool other;
        const char* cost;
        const char* amount;
    };
    // A typed amount is divided by the quantity cell, 10 / 3 = 3.3333, but a typed unit cost is
    // applied to the booked lines. That is why the last case gives 3 x 2 = 6 with the quantity
    // cell empty.
    const Case cases[] = {
        {"3", CKvonDocBen::kIssueAmount, "10", true, "3.3333", "10"},
        {"0", CKvonDocBen::kIssueAmount, "10", false, "7", "10"}, // no quantity: nothing else changes
        // The amount is what the row's lines are booked with: the three
        // units of the month's sale at 1.005 are 3.01 (3.015 less its
        // binary error, half away from zero), whatever the quantity cell.
        {"3", CKvonDocBen::kIssueUnitCost, "1.005", true, "1.005", "3.01"},
        {"", CKvonDocBen::kIssueUnitCost, "2", true, "2", "6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The mark left by the opening or by the previous case is taken off, so the check at the
        // end of the loop proves that this edit set it.
        doc->SetRowChanged(0, false);
        doc->SetShownCell(0, CKvonDocBen::kIssueQuantity, QString::fromLatin1(c.quantity));
        // The 7 shows whether the other cell was touched: it survives in the case with quantity 0.
        // The edited cell is written after it, or a typed unit cost would be lost.
        doc->SetShownCell(0, CKvonDocBen::kIssueUnitCost, QStringLiteral("7"));
        doc->SetShownCell(0, c.column, QString::fromLatin1(c.text));
        // The result tells whether the other cell was filled in, not whether the edit was
        // accepted; the row is marked in both cases.
        EXPECT_EQ(doc->OnIssueCellChanged(0, c.column), c.other);
        EXPECT_EQ(doc->ShownCell(0, CKvonDocBen::kIssueUnitCost), QString::fromLatin1(c.cost));
        EXPECT_EQ(doc->ShownCell(0, CKvonDocBen::kIssueAmount), QString::fromLatin1(c.amount));
        EXPECT_TRUE(doc->IsRowChanged(0));
    }
    // Only the issue unit cost, the issue amount and the note columns are edited.
    QStringList editable;
    // Columns are counted here as they are shown, so the position has to be turned into one of the
    // template before the name is looked up.
    for (int p = 0; p < doc->Columns().ShownCount(); ++p)
        if (doc->IsColumnEditable(p))
            editable << doc->FormTemplate().m_aColumns[doc->Columns().TemplatePosition(p)].Name();
    EXPECT_EQ(editable, (QStringList{"本月出库单价", "本月出库金额"}));
}

TEST_F(CostDocTest, TheIssueAmountShownIsTheOneTheLinesAreBookedWithAndUnitCostsHaveNoTotal)
{
    // 2: 12 at 11.00 in all, a unit cost of 0.916667; the issue of 4 is
    // booked at 3.67 and three of 1 at 0.92 each: 6.43, where 7 x 0.916667
    // gives 6.42. 1-2: 3 at 1.00 used up by three issues of 0.33, the last
    // taking the cent left.
    Put({
        {"", "", 0, "01", "01", "2", 1, 8, 1},
        {"1", "000002", 1, "03", "01", "2", -1, 1, 0},
        {"1", "000002", 2, "03", "01", "2", -1, 1, 0},
        {"1", "000003", 1, "03", "01", "2", -1, 1, 0},
        {"", "", 0, "01", "01", "1-2", 1, 3, 1},
        {"1", "000003", 2, "03", "01", "1-2", -1, 1, 0},
        {"1", "000004", 1, "03", "01", "1-2", -1, 1, 0},
        {"1", "000004", 2, "03", "01", "1-2", -1, 1, 0},
    });
    // For item 2 the opening 8 at 1.00 and the purchase of 4 at 10.00 make up the 12 at 11.00.
    // Each line is rounded to the cent by itself, 3.67 + 3 x 0.92, and the sheet has to show that
    // sum.
    CKvonDocBen* doc = NewSheet();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(Sheet(doc), (QStringList{"1-1: 3.0000 10.000000 30.00 1", "1-2: 3.0000 0.333333 1.00 1",
                                       "2: 7.0000 0.916667 6.43 1"}));
    // A typed unit cost shows what the lines would be booked with: 0.54
    // and 0.14 three times, where 7 x 0.135 gives 0.945.
    doc->SetShownCell(2, CKvonDocBen::kIssueUnitCost, QStringLiteral("0.135"));
    doc->OnIssueCellChanged(2, CKvonDocBen::kIssueUnitCost);
    EXPECT_EQ(doc->ShownCell(2, CKvonDocBen::kIssueAmount), "0.96");
    doc->SetShownCell(2, CKvonDocBen::kIssueUnitCost, QStringLiteral("0.916667"));
    doc->OnIssueCellChanged(2, CKvonDocBen::kIssueUnitCost);
    // Typing the first unit cost again brings back the first amount, so the result depends on the
    // lines and the cost typed, not on earlier edits.
    EXPECT_EQ(doc->ShownCell(2, CKvonDocBen::kIssueAmount), "6.43");

    // The totals row sums quantities and amounts, never unit costs.
    QStringList summed;
    for (int p = 0; p < doc->Columns().ShownCount(); ++p)
        if (CGridTotals::IsSummed(*doc, p))
            summed << doc->FormTemplate().m_aColumns[doc->Columns().TemplatePosition(p)].Name();
    EXPECT_EQ(summed, (QStringList{"期初及本月购进数量", "期初及本月购进金额", "本月出库数量", "本月出库金额"}));
    // The totals are listed by shown column, so the column type is first turned into its shown
    // position.
    const QString total = doc->GetTotals(0, doc->GetRowCount())[doc->GetShownColumnIndex(CKvonDocBen::kIssueAmount)];
    // The three issue amounts add up to 30.00 + 1.00 + 6.43.
    EXPECT_DOUBLE_EQ(total.toDouble(), 37.43);

    ASSERT_TRUE(doc->SaveDocument(false));
    for (int r = 0; r < doc->GetRowCount(); ++r) {
        const QString item = doc->ShownCell(r, CKvonDocBen::kItemCode);
        // The lines of each item are added up in the database and must equal the cell to the cent,
        // which is the point of rounding line by line on the sheet.
        EXPECT_EQ(Rows(QStringLiteral("Select printf('%.2f', Total(MY)) From P3 Where KNO = ? And YW = '1'"), {item}),
                  QStringList{doc->ShownCell(r, CKvonDocBen::kIssueAmount)})
            << item.toStdString();
    }
    // The opening row has an empty type and sorts first, so it is skipped. The last issue takes
    // 1.00 - 0.33 - 0.33 = 0.34, which leaves no value on a stock of zero.
    EXPECT_EQ(Amounts("1-2").mid(1),
              (QStringList{"1 000003 2 01: 0.33", "1 000004 1 01: 0.33", "1 000004 2 01: 0.34"}));
}

TEST_F(CostDocTest, ReadOnlySheetsAreNotSaved)
{
    struct Case
    {
        const char* name;
        const char* op;
        const char* vouchers;
        bool billOpen;
        const char* reason;
    };
    const Case cases[] = {
        {"costed by another operator", "102", "", false, "操作员不一致！"},
        {"booked on vouchers", "101", "0000001000000200000030000004", false, "本月成本单已作会计处理！"},
        {"a bill open for entry", "101", "", true, "尚有开单事务正在工作，请关闭此类事务后才能计算成本!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The month costed for the previous case is removed, so March has one cost sheet with this
        // case's operator and vouchers.
        Exec(QStringLiteral("Delete From SysCsTab Where CS = 6"));
        CostMonth(3, c.op, c.vouchers);
        CKvonDocDj* bill = c.billOpen ? NewBill(BILL_PURCHASE) : nullptr;
        const QStringList before = Rows(QStringLiteral("Select * From P3 Order By rowid")) + Sheets();
        CKvonDocBen* doc = OpenSheet(3);
        ASSERT_NE(doc, nullptr);
        // The state is worked out again here, and its reason is then expected in the information
        // box.
        doc->UpdateReadOnly();
        EXPECT_TRUE(doc->IsReadOnlyNow());
        EXPECT_TRUE(Info(doc).contains(QString::fromUtf8(c.reason)));
        // A changed row gives the save something to write, so it is the read-only state that must
        // stop it.
        doc->SetRowChanged(0, true);
        m_sink.Clear();
        EXPECT_FALSE(doc->SaveDocument(false));
        EXPECT_EQ(m_sink.Texts(), QStringList{"该文档是只读的，不能存盘！"});
        EXPECT_EQ(Info(doc).last(), "存盘失败！");
        EXPECT_EQ(Rows(QStringLiteral("Select * From P3 Order By rowid")) + Sheets(), before);
        // The sheet and the bill are removed in each round, because an open bill would make the
        // next sheet read-only too.
        m_sheets->RemoveDocument(doc);
        if (bill)
            m_template->RemoveDocument(bill);
    }
}

TEST_F(CostDocTest, ASheetWithoutItsCostOrItemColumnIsNotSaved)
{
    CKvonDocBen* doc = NewSheet();
    ASSERT_NE(doc, nullptr);
    // A stored layout that lacks the issue unit cost column.
    doc->EditFormTemplate().m_aColumns[doc->FindColumn(CKvonDocBen::kIssueUnitCost)].nType =
        CKvonDocBen::kIssueUnitCost;
    EXPECT_FALSE(doc->SaveDocument(false));
    EXPECT_EQ(m_sink.Texts(), QStringList{"无单价栏或无存货栏，不能存盘！"});
    EXPECT_EQ(Info(doc).mid(Info(doc).size() - 2), (QStringList{"无单价栏或无存货栏，不能存盘！", "存盘失败！"}));
    // The refusal comes before anything is stored, so the month still counts as uncosted.
    EXPECT_TRUE(Sheets().isEmpty());
}

TEST_F(CostDocTest, ABillSavedAfterTheRowsWereMadeIsPricedToo)
{
    CKvonDocBen* doc = NewSheet();
    ASSERT_NE(doc, nullptr);
    // Another sale of the month, of an item the sheet did not have.
    Put({{"3", "000001", 1, "03", "01", "1-2", -1, 2, 0}, {"0", "000002", 1, "02", "01", "1-2", 1, 2, 5}});

    m_sink.QueueAnswer(MsgAnswer::No);
    EXPECT_FALSE(doc->SaveDocument(false));
    EXPECT_TRUE(Sheets().isEmpty());
    // Answering No stops the save, yet the sheet has already been made again and now shows the new
    // item for the user to look at.
    EXPECT_EQ(Sheet(doc).size(), 3);

    // Asked again after a further change; this time saved with the new rows.
    Exec(QStringLiteral("Update P3 Set NU = 4 Where YW = '3'"));
    m_sink.QueueAnswer(MsgAnswer::Yes);
    ASSERT_TRUE(doc->SaveDocument(false));
    EXPECT_EQ(m_sink.Messages().last().buttons, MsgButtons::YesNo);
    // The changed quantity is priced at the same unit cost, 4 x 2.50 = 10.00.
    EXPECT_EQ(Sheet(doc), (QStringList{"1-1: 3.0000 10.000000 30.00 1", "1-2: 4.0000 2.500000 10.00 1",
                                       "2: 4.0000 2.500000 10.00 1"}));
    EXPECT_EQ(Rows(QStringLiteral("Select KNO, MY From P3 Where YW In ('1', '3') Order By KNO")),
              (QStringList{"1-1|30", "1-2|10", "2|10"}));
    EXPECT_EQ(Sheets(), QStringList{"3||101"});
}

TEST_F(CostDocTest, ASaleSplitAfterTheRowsWereMadeGivesTheSheetAfresh)
{
    CKvonDocBen* doc = NewSheet();
    ASSERT_NE(doc, nullptr);
    // The sale of 3 of 1-1 becomes lines of 1 and 2: the sums stay, but the
    // issue amount shown is that of the lines the rows were made from.
    Exec(QStringLiteral("Update P3 Set NU = 1 Where YW = '1' And KNO = '1-1'"));
    Put({{"1", "000001", 3, "03", "01", "1-1", -1, 2, 0}});
    m_sink.Clear();
    m_sink.QueueAnswer(MsgAnswer::Yes);
    ASSERT_TRUE(doc->SaveDocument(false));
    // The question is asked although quantity and amount are the same as before, so the check
    // compares the lines and not just their sums. Reading with value(0) gives a failed check
    // instead of a crash if there was no message.
    EXPECT_EQ(m_sink.Messages().value(0).buttons, MsgButtons::YesNo);
    EXPECT_EQ(Sheet(doc).first(), "1-1: 3.0000 10.000000 30.00 1");
}

TEST_F(CostDocTest, AFailureWhileSavingLeavesEveryLineAndTheMonthAsBefore)
{
    CKvonDocBen* doc = NewSheet();
    ASSERT_NE(doc, nullptr);
    const QStringList before = Rows(QStringLiteral("Select * From P3 Order By rowid")) + Sheets();
    // The trigger lets item 1-1 be updated and aborts at item 2. A save that kept part of its work
    // would show up as a changed amount for 1-1.
    Exec(QStringLiteral("Create Trigger injected Before Update On P3 When new.KNO = '2' "
                        "Begin Select RAISE(ABORT, 'injected'); End"));
    EXPECT_FALSE(doc->SaveDocument(false));
    EXPECT_EQ(Info(doc).last(), "存盘失败！");
    // The failure is told once, not once for each line or again by the caller.
    EXPECT_EQ(m_sink.Messages().size(), 1);
    EXPECT_EQ(Rows(QStringLiteral("Select * From P3 Order By rowid")) + Sheets(), before);
    // The operation is logged for a completed save, so a failed one leaves no entry.
    EXPECT_TRUE(m_log.lines.filter(QStringLiteral("714:")).isEmpty());
}

} // namespace
