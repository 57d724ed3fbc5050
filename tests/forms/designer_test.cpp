/*
 * Tests the logic behind the form designer's dialogs without any window. The edit classes share
 * one pattern: Init loads texts and limits from a CFormTemplate, the test changes the members as a
 * user would, and Check either returns a message with the control at fault or writes the result
 * into the template. Page operations and clipboard texts work on the same template. The properties
 * model at the end adds the database: its Confirm checks the layout, asks where needed, and stores
 * or renumbers the form.
 */
#include "core/db/dao_exception.h"
#include "core/param/sys_cs_groups.h"
#include "core/pageset/page_set.h"
#include "form_test_support.h"
#include "forms/designer/column_edit.h"
#include "forms/designer/column_page_ops.h"
#include "forms/designer/column_texts.h"
#include "forms/designer/designer_clip.h"
#include "forms/designer/form_props_model.h"
#include "forms/designer/head_note_edit.h"
#include "forms/designer/heading_cells.h"
#include "forms/designer/top_word_edit.h"

#include <functional>

namespace {

// Three shown columns, two heading rows.
CFormTemplate Heading(std::initializer_list<CFormTopWord> words)
{
    CFormTemplate t;
    t.nTopNum = 2;
    CFormColumn c;
    for (int i = 0; i < 3; ++i) {
        c.Set(100, 1010, 0, 0, QStringLiteral("栏/STRING/LEFT/00/0/"));
        t.m_aColumns.append(c);
    }
    // Type 5 lacks the 100 that marks a column as shown, so this fourth column must not count
    // towards the heading.
    c.Set(5, 1010, 0, 0, QStringLiteral("隐/STRING/LEFT/00/0/"));
    t.m_aColumns.append(c);
    t.m_aTopWords = QList<CFormTopWord>(words);
    return t;
}

// Left column, top row, right column, bottom row, counted from 1 and including both ends. The
// columns are those shown, not indexes into m_aColumns.
CFormTopWord Word(int c1, int r1, int c2, int r2, const char* words = "字")
{
    CFormTopWord w;
    w.Set(c1, r1, c2, r2, QString::fromUtf8(words));
    return w;
}

} // namespace

TEST(HeadingCells, CoverageWarnings)
{
    // A heading of three columns and two rows has six cells. In the duplicate case the blocks add
    // up to 3 + 1 + 2 = 6 as well, although cell (1,1) is covered twice and (1,2) not at all, so
    // comparing the number of cells would not be enough.
    struct Case
    {
        CFormTemplate t;
        const char* warning;
    } cases[] = {
        {Heading({Word(1, 1, 3, 1), Word(1, 2, 1, 2), Word(2, 2, 3, 2)}), ""},
        {Heading({Word(1, 1, 1, 2), Word(2, 1, 2, 2), Word(3, 1, 3, 2)}), ""},
        {Heading({Word(2, 1, 1, 2)}), "警告：栏头单元格定义存在不合适的矩形块\n左上角(2,1)，右下角(1,2)！！\n存盘吗？"},
        // The duplicate warning wins even when the cell count matches.
        {Heading({Word(1, 1, 3, 1), Word(1, 1, 1, 1), Word(2, 2, 3, 2)}), "警告：栏头单元格定义存在重复矩形块！！ 存盘吗？"},
        // The incomplete heading names the columns without a whole heading
        // and the words beyond the shown columns.
        {Heading({Word(1, 1, 3, 1), Word(1, 2, 1, 2)}),
         "警告：栏头单元块未定义完备！\n没有完整栏头的栏：第2栏“栏”、第3栏“栏”\n存盘吗？"},
        {Heading({Word(1, 1, 1, 2), Word(2, 1, 2, 2), Word(3, 1, 3, 2), Word(4, 1, 4, 2, "隐")}),
         "警告：栏头单元块未定义完备！\n超出显示栏的栏头：“隐”\n存盘吗？"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CHeadingCells::CheckCoverage(c.t), QString::fromUtf8(c.warning));
}

// The heading follows its columns: a column shown gets a block of its own
// (under a span over both its neighbours, the rows the span leaves), a
// column hidden or deleted takes its words along, a span over it narrows.
// No word ever comes to stand over another column.
TEST(HeadingCells, TheHeadingFollowsColumnsShownHiddenAndDeleted)
{
    // Columns A, B (hidden), C, D; "组" over C and D.
    const auto layout = [] {
        CFormTemplate t;
        t.nTopNum = 2;
        for (const char* spec : {"A", "B", "C", "D"}) {
            CFormColumn c;
            c.Set(spec[0] == 'B' ? 0 : 100, 1010, 0, 0,
                  QString::fromUtf8(spec) + QStringLiteral("/NUMBER/RIGHT/00/0/"));
            t.m_aColumns.append(c);
        }
        // B is hidden and takes no number: A is column 1, C is 2 and D is 3, although C has index
        // 2 in the list.
        t.m_aTopWords = {Word(1, 1, 1, 2, "A"), Word(2, 1, 3, 1, "组"), Word(2, 2, 2, 2, "C"), Word(3, 2, 3, 2, "D")};
        return t;
    };
    const auto words = [](const CFormTemplate& t) {
        QStringList out;
        for (const CFormTopWord& w : t.m_aTopWords)
            out << QStringLiteral("%1 %2,%3-%4,%5").arg(w.sWords).arg(w.nCol1).arg(w.nRow1).arg(w.nCol2).arg(w.nRow2);
        // Sorted, so the cases fix the blocks but not the order in which the operations leave them
        // in the list.
        out.sort();
        return out.join(u' ');
    };
    // When B is shown before the span it becomes column 2 and gets both rows, while C, D and "组"
    // each move one to the right. Shown between C and D it lies under the span: "组" widens to
    // columns 2 to 4 and B gets only row 2.
    const struct
    {
        const char* what;
        std::function<void(CFormTemplate&)> change;
        const char* heading;
    } cases[] = {
        {"B shown before the span", [](CFormTemplate& t) { CColumnPageOps::SetShown(nullptr, t, 1, true); },
         "A 1,1-1,2 B 2,1-2,2 C 3,2-3,2 D 4,2-4,2 组 3,1-4,1"},
        {"C hidden", [](CFormTemplate& t) { CColumnPageOps::SetShown(nullptr, t, 2, false); },
         "A 1,1-1,2 D 2,2-2,2 组 2,1-2,1"},
        {"A hidden", [](CFormTemplate& t) { CColumnPageOps::SetShown(nullptr, t, 0, false); },
         "C 1,2-1,2 D 2,2-2,2 组 1,1-2,1"},
        {"B shown inside the span",
         [](CFormTemplate& t) {
             // Moving the hidden B does not change the numbers of the shown columns, so the words
             // still fit before it is shown.
             t.m_aColumns.move(1, 2); // A, C, B, D
             CColumnPageOps::SetShown(nullptr, t, 2, true);
         },
         "A 1,1-1,2 B 3,2-3,2 C 2,2-2,2 D 4,2-4,2 组 2,1-4,1"},
        {"D deleted", [](CFormTemplate& t) { CColumnPageOps::Delete(t, 3); }, "A 1,1-1,2 C 2,2-2,2 组 2,1-2,1"},
        {"unchanged box", [](CFormTemplate& t) { CColumnPageOps::SetShown(nullptr, t, 0, true); },
         "A 1,1-1,2 C 2,2-2,2 D 3,2-3,2 组 2,1-3,1"},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh layout, as the operations change the template in place.
        CFormTemplate t = layout();
        c.change(t);
        EXPECT_EQ(words(t), QString::fromUtf8(c.heading)) << c.what;
        // Besides the expected blocks, the heading must remain complete, with no cell empty or
        // covered twice.
        EXPECT_EQ(CHeadingCells::CheckCoverage(t), QString()) << c.what;
    }
    // A form without heading words keeps none.
    CFormTemplate bare = layout();
    bare.m_aTopWords.clear();
    CColumnPageOps::SetShown(nullptr, bare, 1, true);
    EXPECT_TRUE(bare.m_aTopWords.isEmpty());
}

TEST(TopWordEdit, NewWordProposesFirstFreeCellAndRefusesWhenFull)
{
    // Must exist before Init, which reports the full heading as a message and not only through its
    // result.
    CRecordingSink sink;
    CFormTemplate t = Heading({Word(1, 1, 3, 1), Word(1, 2, 1, 2)});
    CTopWordEdit e;
    ASSERT_TRUE(e.Init(t, true, -1));
    // Row 1 is covered from column 1 to 3 and row 2 only in column 1, so the first free cell is
    // column 2, row 2.
    EXPECT_EQ(e.m_sCol1, QStringLiteral("2"));
    EXPECT_EQ(e.m_sRow1, QStringLiteral("2"));
    // The limit is the number of shown columns; the template has four in all.
    EXPECT_EQ(e.m_colMax, 3);

    CFormTemplate full = Heading({Word(1, 1, 3, 2)});
    EXPECT_FALSE(e.Init(full, true, -1));
    EXPECT_EQ(sink.Last(), QStringLiteral("栏头单元块已被定义完毕！"));
    EXPECT_EQ(full.m_aTopWords.size(), 1);
}

TEST(TopWordEdit, CheckRefusesBadInputAndStoresGoodOne)
{
    CFormTemplate t = Heading({Word(1, 1, 2, 1, "甲")});
    // The template holds one block over columns 1 and 2 of row 1. The first two cases leave the
    // heading of 3 by 2, the third has its right edge left of its left edge, the fourth has a
    // blank name, and the last one shares cell (2,1) with the existing block.
    struct Case
    {
        const char *c1, *r1, *c2, *r2, *words, *message;
    } cases[] = {
        {"4", "1", "4", "1", "乙", "左上角栏坐标超界！"},
        {"1", "3", "1", "3", "乙", "左上角行坐标超界！"},
        {"2", "1", "1", "2", "乙", "单元块定义不合适！"},
        {"3", "1", "3", "2", "  ", "栏名不能为空！"},
        {"2", "1", "3", "2", "乙", "当前定义的单元块与已定义的重叠！"},
    };
    for (const Case& c : cases) {
        CTopWordEdit e;
        e.Init(t, true, -1);
        e.m_sCol1 = QString::fromUtf8(c.c1), e.m_sRow1 = QString::fromUtf8(c.r1);
        e.m_sCol2 = QString::fromUtf8(c.c2), e.m_sRow2 = QString::fromUtf8(c.r2);
        e.m_sWords = QString::fromUtf8(c.words);
        EXPECT_EQ(e.Check(t).text, QString::fromUtf8(c.message)) << c.message;
    }
    // A refused word must not have been added, so only the first one is there.
    EXPECT_EQ(t.m_aTopWords.size(), 1);

    // A changed word may keep cells of its own old block.
    CTopWordEdit e;
    e.Init(t, false, 0);
    // The block grows to two rows and still covers its old cells. Comparing it with its own former
    // entry would report an overlap, so that entry has to be left out.
    e.m_sRow2 = QStringLiteral("2");
    EXPECT_TRUE(e.Check(t).Passed());
    EXPECT_EQ(t.m_aTopWords[0], Word(1, 1, 2, 2, "甲"));
    // Unchanged words close at once, even when the block would be wrong now.
    CFormTemplate bad = Heading({Word(2, 1, 1, 2, "甲")});
    e.Init(bad, false, 0);
    // Blanks at the end do not count as a change, so the faulty block is not checked again.
    e.m_sWords = QStringLiteral("甲  ");
    EXPECT_TRUE(e.Check(bad).Passed());
}

TEST(ColumnTexts, ListRowAndScaleNames)
{
    CFormColumn c;
    // 1208 packs two widths, 12 for display and 8 for editing, and 103 is a shown column with id
    // 3. The scale 4 is a power of ten, hence "万倍". The row begins with the position counted from
    // 1, so index 2 gives "3".
    c.Set(103, 1208, 1, 3, QStringLiteral("金额/NUMBER/MID/22/4/#c1*2"));
    EXPECT_EQ(CColumnTexts::ListRow(c, 2),
              QStringList({QStringLiteral("3"), QStringLiteral("金额"), QStringLiteral("#c1*2"), QStringLiteral("运算栏"),
                           QStringLiteral("数值"), QStringLiteral("居中"), QStringLiteral("12"), QStringLiteral("8"),
                           QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("万倍"), QStringLiteral("√→")}));
    // The scale is the exponent of ten: -6 is a millionth, 0 the number as it is, and 6 a million
    // times.
    EXPECT_EQ(CColumnTexts::ScaleName(-6), QStringLiteral("百万分之一"));
    EXPECT_EQ(CColumnTexts::ScaleName(0), QStringLiteral("原数"));
    EXPECT_EQ(CColumnTexts::ScaleName(6), QStringLiteral("百万倍"));
    // The alignment is left empty here and is listed as left; the marks "00" give an empty last
    // cell.
    c.Set(1, 1010, 0, 0, QStringLiteral("名/MDBSTRING//00/0/"));
    const QStringList row = CColumnTexts::ListRow(c, 0);
    EXPECT_EQ(row[3], QStringLiteral("固定栏"));
    EXPECT_EQ(row[4], QStringLiteral("文字"));
    EXPECT_EQ(row[5], QStringLiteral("居左"));
    EXPECT_EQ(row[11], QString());
}

class ColumnEditTest : public FormTest
{
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        doc = std::make_unique<TestDoc>();
        // Gives the template the document's five standard columns, on which the indexes and counts
        // of the tests below are based.
        doc->SetDefaultColumns(t);
    }
    std::unique_ptr<TestDoc> doc;
    CFormTemplate t;
};

TEST_F(ColumnEditTest, FixedColumnKeepsKindTypeAndDefaultWidths)
{
    CColumnEdit e;
    e.Init(doc.get(), t, false, 1); // 数量, fixed, width 12/12
    EXPECT_TRUE(e.IsFixed());
    // A fixed column offers only its own kind, while a new one has two to choose from.
    EXPECT_EQ(e.m_kindItems, QStringList{QStringLiteral("固定栏")});
    EXPECT_EQ(e.m_displayMax, 12);
    EXPECT_EQ(e.m_editMax, 12);
    e.m_sDisplay = QStringLiteral("13");
    // The limit is the column's default width 12, so 13 is refused. The control tells the dialog
    // which box is at fault.
    EXPECT_EQ(e.Check(t).text, QStringLiteral("显示宽度超界！"));
    EXPECT_EQ(e.Check(t).control, CColumnEdit::IdDisplay);
    e.m_sDisplay = QStringLiteral("8");
    e.m_bNumber = false; // the radios are disabled; the type stays
    e.m_nAlign = CColumnEdit::AlignMid;
    ASSERT_TRUE(e.Check(t).Passed());
    EXPECT_EQ(t.m_aColumns[1].sFormula, QStringLiteral("数量/NUMBER/MID/10/0/"));
    // 8 * 100 + 12: the new display width with the editing width unchanged.
    EXPECT_EQ(t.m_aColumns[1].nFact, 812);
    EXPECT_EQ(t.m_aColumns[1].nType, 102);
}

TEST_F(ColumnEditTest, NewTextColumnIsShownWithoutIdAndDeletable)
{
    CColumnEdit e;
    e.Init(doc.get(), t, true, 2);
    // Five columns exist, and the new one may also go behind the last, so positions run to 6.
    EXPECT_EQ(e.m_posMax, 6);
    EXPECT_EQ(e.m_sDisplay, QStringLiteral("10"));
    EXPECT_EQ(e.m_sLess, QStringLiteral("2"));
    EXPECT_EQ(e.m_kindItems.size(), 2);
    // The blank at the end is cut off before the name goes into the column's text.
    e.m_sName = QStringLiteral("备注 ");
    e.m_sFormula.clear();
    e.SetNumber(false);
    e.m_nTotal = 1;
    ASSERT_TRUE(e.Check(t).Passed());
    ASSERT_EQ(t.m_aColumns.size(), 6);
    const CFormColumn& c = t.m_aColumns[2];
    // 100 means shown, with id 0. The missing id marks a column added by the user, which is why it
    // can be deleted while the column before it, type 102, cannot.
    EXPECT_EQ(c.nType, 100);
    EXPECT_EQ(c.sFormula, QStringLiteral("备注/MDBSTRING/RIGHT/01/0/"));
    EXPECT_EQ(e.FinalPosition(), 3);
    EXPECT_TRUE(CColumnPageOps::CanDelete(t, 2));
    EXPECT_FALSE(CColumnPageOps::CanDelete(t, 1));
    EXPECT_TRUE(CColumnPageOps::Delete(t, 2));
    EXPECT_EQ(t.m_aColumns.size(), 5);
}

TEST_F(ColumnEditTest, FormulaColumnTotalAndMove)
{
    // The fourth of five columns (金额, computed) moved to the last place.
    CColumnEdit e;
    e.Init(doc.get(), t, false, 3);
    // Positions are typed from 1, so "5" moves the column from index 3 to 4, and "编码" slides down
    // to index 3.
    e.m_sPosition = QStringLiteral("5");
    ASSERT_TRUE(e.Check(t).Passed());
    EXPECT_EQ(t.m_aColumns[4].Name(), QStringLiteral("金额"));
    EXPECT_EQ(t.m_aColumns[3].Name(), QStringLiteral("编码"));
    EXPECT_EQ(e.FinalPosition(), 5);

    CColumnEdit f;
    f.Init(doc.get(), t, true, 0);
    f.m_sName = QStringLiteral("合计");
    f.m_sFormula = QStringLiteral("#c2+#c3");
    f.m_nKind = 0; // 公式栏
    f.m_nTotal = 2; // 水平运算产生 on a formula column becomes a vertical sum
    // This is an index into the list of scales, which begins at -6: entry 10 stands for the
    // exponent 10 - 6 = 4, stored as "/4/" and listed as "万倍".
    f.m_nScale = 10;
    f.m_sPosition = QStringLiteral("3");
    ASSERT_TRUE(f.Check(t).Passed());
    EXPECT_EQ(t.m_aColumns[2].sFormula, QStringLiteral("合计/NUMBER/RIGHT/11/4/#c2+#c3"));
    EXPECT_EQ(t.m_aColumns[0].Name(), QStringLiteral("品名"));
    EXPECT_EQ(CColumnTexts::ListRow(t.m_aColumns[2], 2)[10], QStringLiteral("万倍"));
}

TEST_F(ColumnEditTest, CheckMessages)
{
    // Each refused case has one fault. Position 7 is beyond the 6 places that five columns allow,
    // and a minimum of 3 decimals contradicts a maximum of 2.
    struct Case
    {
        const char *name, *formula, *position, *less, *more;
        const char* message;
        int control;
    } cases[] = {
        {"  ", "", "1", "2", "2", "栏名不能为空，重输！", CColumnEdit::IdName},
        {"单价/元", "", "1", "2", "2", "栏名称中不能含有“/”，重输！", CColumnEdit::IdName},
        {"甲", "", "7", "2", "2", "栏顺序号超界！", CColumnEdit::IdPosition},
        {"甲", "", "1", "5", "2", "至少保留小数位数不合适！", CColumnEdit::IdLess},
        {"甲", "", "1", "3", "2", "最多保留小数位数不合适！", CColumnEdit::IdMore},
        {"甲", "", "1", "2", "2", "", 0},
    };
    for (const Case& c : cases) {
        // Check adds the column to the template it is given, so every case works on a copy that
        // starts with five.
        CFormTemplate copy = t;
        CColumnEdit e;
        e.Init(doc.get(), copy, true, 0);
        e.m_sName = QString::fromUtf8(c.name);
        e.m_sPosition = QString::fromUtf8(c.position);
        e.m_sLess = QString::fromUtf8(c.less);
        e.m_sMore = QString::fromUtf8(c.more);
        const CDesignerCheck r = e.Check(copy);
        EXPECT_EQ(r.text, QString::fromUtf8(c.message)) << c.name;
        EXPECT_EQ(r.control, c.control) << c.name;
        EXPECT_EQ(copy.m_aColumns.size(), r.Passed() ? 6 : 5);
    }
    CColumnEdit e;
    e.Init(doc.get(), t, true, 0);
    e.m_sName = QStringLiteral("长");
    // A formula of 190 characters is over the limit; the refusal must leave the five columns as
    // they were.
    e.m_sFormula = QString(190, QLatin1Char('1'));
    EXPECT_EQ(e.Check(t).text, QStringLiteral("公式长度超界！"));
    EXPECT_EQ(t.m_aColumns.size(), 5);
}

TEST_F(ColumnEditTest, ShowModeDecidesCheckBox)
{
    // The document's mode decides for columns with an id: in mode 1 the first column cannot be
    // hidden, in mode 0 the fifth cannot be shown. SetShown returns false when it refuses.
    doc->showMode = 1;
    EXPECT_FALSE(CColumnPageOps::SetShown(doc.get(), t, 0, false));
    EXPECT_TRUE(t.m_aColumns[0].IsShown());
    doc->showMode = 0;
    EXPECT_FALSE(CColumnPageOps::SetShown(doc.get(), t, 4, true));
    // An added column (no id) follows the box.
    EXPECT_TRUE(CColumnPageOps::SetShown(doc.get(), t, 3, false));
    // Hiding takes the 100 away. This column has no id, so nothing is left of its type.
    EXPECT_EQ(t.m_aColumns[3].nType, 0);
    doc->showMode = 2;
    EXPECT_TRUE(CColumnPageOps::SetShown(doc.get(), t, 4, true));
    // In mode 2 the box is followed for a column with an id too: 100 for shown plus id 4.
    EXPECT_EQ(t.m_aColumns[4].nType, 104);
}

class HeadNoteEditTest : public ColumnEditTest
{
protected:
    void SetUp() override
    {
        ColumnEditTest::SetUp();
        // Adds the three standard head fields to the template that already has its columns; the
        // counts 3 and 4 below rest on them.
        doc->SetDefaultHeadNotes(t);
    }
};

TEST_F(HeadNoteEditTest, SystemFieldMovesButKeepsTexts)
{
    CHeadNoteEdit e;
    e.Init(doc.get(), t, false, 0); // 日期, system, edit length 10
    // The prompt and content of a system field are fixed; its length, place and use can be
    // changed.
    EXPECT_FALSE(e.TextsEnabled());
    EXPECT_TRUE(e.LengthEnabled());
    EXPECT_EQ(e.m_lengthMax, 10);
    e.m_sLength = QStringLiteral("11");
    EXPECT_EQ(e.Check(t).text, QStringLiteral("编辑框长度不合适！"));
    e.m_sLength = QStringLiteral("6");
    e.m_bTail = true;
    e.m_bUse = false;
    e.m_sRow = QStringLiteral("1");
    e.m_sPosition = QStringLiteral("20"); // where 制单 is on the tail: allowed for a moved field
    ASSERT_TRUE(e.Check(t).Passed());
    const CFormHeadNote& n = t.m_aHeadNotes[0];
    EXPECT_EQ(n.bIsTail, 1);
    EXPECT_EQ(n.bIsUse, 0);
    // Length and position share one number: 6 * 100 + 20.
    EXPECT_EQ(n.nColPecent, 620);
    EXPECT_EQ(n.bIsSystem, 1);
    EXPECT_EQ(n.sNote, QStringLiteral("日期"));
}

TEST_F(HeadNoteEditTest, NewFieldMessages)
{
    // The last two refusals concern duplicates: the tail already has a field in row 1 at position
    // 20, and a field with the prompt "说明" exists.
    struct Case
    {
        const char *note, *words, *row, *pos;
        bool tail;
        const char* message;
    } cases[] = {
        {"甲", "乙", "16", "0", false, "显示行次超界！"},
        {"甲", "乙", "1", "101", false, "栏位置超界！"},
        {" ", "乙", "1", "5", false, "字域提示不能为空，重输！"},
        {"甲", " ", "1", "5", false, "显示内容不能为空，重输！"},
        {"甲", "乙", "1", "20", true, "该字域的位置已存在!"},
        {"说明", "乙", "2", "5", false, "该字域提示已存在!"},
        {"甲", "乙", "1", "5", false, ""},
    };
    for (const Case& c : cases) {
        CFormTemplate copy = t;
        CHeadNoteEdit e;
        e.Init(doc.get(), copy, true, -1);
        // A new field has no editing length of its own, so its packed number further down is just
        // the position, 5.
        EXPECT_FALSE(e.LengthEnabled());
        e.m_sNote = QString::fromUtf8(c.note);
        e.m_sWords = QString::fromUtf8(c.words);
        e.m_sRow = QString::fromUtf8(c.row);
        e.m_sPosition = QString::fromUtf8(c.pos);
        e.m_bTail = c.tail;
        const CDesignerCheck r = e.Check(copy);
        EXPECT_EQ(r.text, QString::fromUtf8(c.message)) << c.message;
        EXPECT_EQ(copy.m_aHeadNotes.size(), r.Passed() ? 4 : 3);
        if (r.Passed()) {
            EXPECT_EQ(copy.m_aHeadNotes.last().bIsSystem, 0);
            EXPECT_EQ(copy.m_aHeadNotes.last().nColPecent, 5);
        }
    }
}

TEST_F(HeadNoteEditTest, ClipboardRoundTripAndChecks)
{
    const QString notes = CDesignerClip::HeadNotesText(t.m_aHeadNotes);
    // A field takes seven lines: prompt, content, tail mark, row, the packed length and position,
    // and the marks for use and system. The content of "日期" is empty, which matters for the paste
    // that follows.
    EXPECT_TRUE(notes.startsWith(QStringLiteral("日期\n\n0\n0\n1010\n1\n1\n说明\n")));
    // Into an empty form: the fields with content come over, never as system fields.
    CFormTemplate other;
    QStringList refused;
    // Only "说明" has a content and can be added; the other two are refused and reported in the
    // list.
    EXPECT_EQ(CDesignerClip::PasteHeadNotes(other, notes, &refused), 1);
    EXPECT_EQ(refused.size(), 2);
    ASSERT_EQ(other.m_aHeadNotes.size(), 1);
    EXPECT_EQ(other.m_aHeadNotes[0].sNote, QStringLiteral("说明"));
    EXPECT_EQ(other.m_aHeadNotes[0].bIsSystem, 0);
    // Again: the prompt is taken now.
    EXPECT_EQ(CDesignerClip::PasteHeadNotes(other, notes), 0);
    // Ten lines, or a text whose last line has no line feed, add nothing.
    EXPECT_EQ(CDesignerClip::PasteHeadNotes(other, QStringLiteral("a\nb\n0\n3\n5\n1\n0\nc\nd\n0\n")), 0);
    // Seven values but only six line feeds: the last line is incomplete, so the field is not
    // taken.
    EXPECT_EQ(CDesignerClip::PasteHeadNotes(other, QStringLiteral("a\nb\n0\n3\n5\n1\n0")), 0);
    EXPECT_EQ(other.m_aHeadNotes.size(), 1);

    CFormTemplate a = Heading({Word(1, 1, 2, 1, "甲"), Word(3, 1, 3, 2, "乙")});
    const QString words = CDesignerClip::TopWordsText(a.m_aTopWords);
    // A heading word takes two lines, its text and then the four corners in the order of Word().
    EXPECT_EQ(words, QStringLiteral("甲\n1,1,2,1\n乙\n3,1,3,2\n"));
    CFormTemplate b = Heading({Word(1, 2, 1, 2, "丙")});
    // "丙" covers only cell (1,2), which neither pasted block touches, so both are appended behind
    // it in their order.
    EXPECT_EQ(CDesignerClip::PasteTopWords(b, words), 2);
    EXPECT_EQ(b.m_aTopWords.mid(1), a.m_aTopWords);
    // Overlapping or outside the heading: refused.
    CFormTemplate c = Heading({Word(1, 1, 1, 1, "丁")});
    // With a single heading row both words fail, each for its own reason: "甲" overlaps "丁" in cell
    // (1,1), and "乙" reaches down to row 2.
    c.nTopNum = 1;
    EXPECT_EQ(CDesignerClip::PasteTopWords(c, words), 0);
    // A text without its line of corners is no complete word and adds nothing.
    EXPECT_EQ(CDesignerClip::PasteTopWords(c, QStringLiteral("甲\n")), 0);
}

// ---- The properties sheet's OK ------------------------------------------

class FormPropsTest : public FormTest
{
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        // The page settings and fonts have tables of their own, which must exist before UserForm()
        // stores a page for the form.
        CPageSet::CreatePageTables(db);
        CPageSet::CreateFontTable(db);
    }
    // A user form 5 of kind 150, stored, open as a document.
    std::unique_ptr<TestDoc> UserForm()
    {
        auto d = std::make_unique<TestDoc>();
        d->SetSession(CKvSession(db));
        CFormEntry entry;
        entry.nForm = 5;
        entry.bUserForm = 1;
        d->SetIdentity(7, 150, entry, false);
        CFormTemplate& t = d->EditFormTemplate();
        // Ties the template to kind 150 and form 5 before Save(), so the rows are written under
        // these numbers.
        t.Attach(db, 150, 5);
        d->SetDefaultFormName(t);
        t.sFna = QStringLiteral("自定义单");
        d->SetDefaultColumns(t);
        d->SetDefaultTopWords(t);
        d->SetDefaultHeadNotes(t);
        t.Save();
        CPageSet page;
        page.SetDefaults();
        // An unusual value used as a marker: the tests find it again to show whether the page
        // settings stayed, moved or were lost.
        page.PageRow = 123;
        page.Save(db, 150, QStringLiteral("5"));
        CSysCsTab().InsertNamedList(SysCsGroup::QueryStrings, 150, 5, {QStringLiteral("条件")}, &settings);
        return d;
    }
    QString Row(const QString& sql) { return DaoSelectString(db, sql); }
};

TEST_F(FormPropsTest, NameAndHeadingRowChecks)
{
    auto d = UserForm();
    CFormPropsModel m;
    m.Init(d.get());
    EXPECT_EQ(m.m_Layout.sFna, QStringLiteral("自定义单"));
    m.m_Layout.sFna = QStringLiteral("   ");
    EXPECT_EQ(m.Confirm(QStringLiteral("1")), CFormPropsModel::Stay);
    EXPECT_EQ(sink.Last(), QStringLiteral("标题名称不能为空，返回修改。"));
    m.m_Layout.sFna = QStringLiteral("新名");
    // A word in row 2 makes two the least number of heading rows; "1" would cut it off, "11" is
    // too many and "x" is no number.
    m.m_Layout.m_aTopWords.append(Word(1, 2, 1, 2));
    EXPECT_EQ(m.TopRowMinimum(), 2);
    for (const char* typed : {"1", "11", "x"}) {
        EXPECT_EQ(m.Confirm(QString::fromUtf8(typed)), CFormPropsModel::Stay);
        EXPECT_EQ(sink.Last(), QStringLiteral("栏头行数不合适，返回修改。"));
    }
    // The coverage warning answered No keeps the sheet open and writes nothing.
    sink.QueueAnswer(MsgAnswer::No);
    EXPECT_EQ(m.Confirm(QStringLiteral("2")), CFormPropsModel::Stay);
    // Two rows of headings are no longer fully covered, so Confirm has to ask, and the answer
    // queued before the call is No.
    EXPECT_TRUE(sink.Last().startsWith(QStringLiteral("警告：栏头单元块未定义完备！\n"))) << sink.Last().toStdString();
    EXPECT_EQ(Row(QStringLiteral("SELECT sFna FROM KvFormList WHERE nForm = 5")), QStringLiteral("自定义单"));
}

TEST_F(FormPropsTest, UnchangedOkWritesNothing)
{
    auto d = UserForm();
    // The trigger turns any delete from the form list into an error, so a save that replaced the
    // form's row would show up as an exception.
    db->Execute(QStringLiteral("CREATE TRIGGER t_guard BEFORE DELETE ON KvFormList BEGIN SELECT RAISE(ABORT, 'write'); END"));
    CFormPropsModel m;
    m.Init(d.get());
    EXPECT_EQ(m.Confirm(QStringLiteral("1")), CFormPropsModel::Closed);
    // Without a change the list of forms is not filled again either.
    EXPECT_EQ(list.refills, 0);
    EXPECT_TRUE(sink.Texts().isEmpty());
}

TEST_F(FormPropsTest, RenameStoresAndRefreshesList)
{
    auto d = UserForm();
    CFormPropsModel m;
    m.Init(d.get());
    // The blanks at the end are cut before the name is stored.
    m.m_Layout.sFna = QStringLiteral("改名单  ");
    EXPECT_EQ(m.Confirm(QStringLiteral("1")), CFormPropsModel::Closed);
    EXPECT_EQ(Row(QStringLiteral("SELECT sFna FROM KvFormList WHERE nFlag = 150 AND nForm = 5")), QStringLiteral("改名单"));
    EXPECT_EQ(list.refills, 1);
    // A new name alone leaves the page settings under the old form number.
    EXPECT_EQ(Count(QStringLiteral("SELECT PageRow FROM KVPAGESET WHERE nFlag = 150 AND SFIELDMODE = '5'")), 123);
}

TEST_F(FormPropsTest, RenumberMovesLayoutPageSettingsAndQueryStrings)
{
    auto d = UserForm();
    CFormPropsModel m;
    m.Init(d.get());
    ASSERT_TRUE(m.CanRenumber());
    // Taken numbers: a built-in entry, a stored form.
    m.m_nNewForm = 1;
    // A result of its own, distinct from Stay, so the caller can tell a refused number from the
    // other faults.
    EXPECT_EQ(m.Confirm(QStringLiteral("1")), CFormPropsModel::StayOnNumber);
    EXPECT_EQ(sink.Last(), QStringLiteral("文档模板的序号已被使用，返回修改！"));
    // Written straight into the table, so the number has to be looked up in the database as well
    // as among the built-in entries.
    db->Execute(QStringLiteral("INSERT INTO KvFormList (nFlag, nForm, sFna, nOpen, nTopNum) VALUES (150, 8, 'x', 0, 1)"));
    m.m_nNewForm = 8;
    EXPECT_EQ(m.Confirm(QStringLiteral("1")), CFormPropsModel::StayOnNumber);

    m.m_nNewForm = 9;
    // The same model is confirmed again after two refusals, so these must not leave it half
    // changed.
    EXPECT_EQ(m.Confirm(QStringLiteral("1")), CFormPropsModel::Closed);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM KvFormList WHERE nFlag = 150 AND nForm = 5")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM KvFormFormula WHERE nFlag = 150 AND nForm = 5")), 0);
    // All five columns and three head fields now stand under number 9, and none of the columns
    // remain under 5.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM KvFormFormula WHERE nFlag = 150 AND nForm = 9")), 5);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM KvFormHeadNote WHERE nFlag = 150 AND nForm = 9")), 3);
    EXPECT_EQ(Count(QStringLiteral("SELECT PageRow FROM KVPAGESET WHERE nFlag = 150 AND SFIELDMODE = '9'")), 123);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM KVPAGESET WHERE SFIELDMODE = '5'")), 0);
    EXPECT_GT(Count(QStringLiteral("SELECT COUNT(*) FROM KVFONT WHERE nFlag = 150 AND SFIELDMODE = '9'")), 0);
    QStringList strings;
    CSysCsTab().GetNamedList(SysCsGroup::QueryStrings, 150, 9, strings, &settings);
    EXPECT_EQ(strings, QStringList{QStringLiteral("条件")});
    // Emptied first, since the next call uses the same list; its result is the number of strings
    // found, here none under the old number.
    strings.clear();
    EXPECT_EQ(CSysCsTab().GetNamedList(SysCsGroup::QueryStrings, 150, 5, strings, &settings), 0);
    EXPECT_EQ(list.refills, 1);
}

TEST_F(FormPropsTest, FailedRenumberLeavesOldForm)
{
    auto d = UserForm();
    // The new layout cannot be written: the insert fails inside the transaction.
    db->Execute(QStringLiteral("CREATE TRIGGER t_fail BEFORE INSERT ON KvFormHeadNote BEGIN SELECT RAISE(ABORT, 'disk'); END"));
    CFormPropsModel m;
    m.Init(d.get());
    m.m_nNewForm = 9;
    // The database error reaches the caller of Confirm instead of being turned into a result.
    EXPECT_THROW(m.Confirm(QStringLiteral("1")), CDaoException);
    // Everything written before the failing insert has to be rolled back: the list entry, the five
    // columns, the page settings and the query string still belong to form 5, and the list has no
    // form 9.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM KvFormList WHERE nFlag = 150 AND nForm = 5")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM KvFormFormula WHERE nForm = 5")), 5);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM KvFormList WHERE nForm = 9")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT PageRow FROM KVPAGESET WHERE nFlag = 150 AND SFIELDMODE = '5'")), 123);
    QStringList strings;
    EXPECT_EQ(CSysCsTab().GetNamedList(SysCsGroup::QueryStrings, 150, 5, strings, &settings), 1);
}
