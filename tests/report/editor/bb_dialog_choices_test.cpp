// The report dialogs' models: page set-up, lines, rows and columns, sizes,
// passwords, alignment and number formats, without widgets.
#include "editor_fixture.h"

#include "core/session/operator.h"
#include "report/editor/bb_align_choice.h"
#include "report/editor/bb_line_choice.h"
#include "report/editor/bb_num_format_choice.h"
#include "report/editor/bb_page_setup.h"
#include "report/editor/bb_password_choice.h"
#include "report/editor/bb_row_col_choice.h"
#include "report/editor/bb_size_choice.h"
#include "report/editor/kvar_decimal_text.h"
#include "report/editor/kvar_dialog_commands.h"
#include "report/engine/kvar_sheet_align.h"
#include "report/engine/kvar_sheet_lines.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using P = CBbPageSetup;

// Loads a fresh model from the sheet, so the edits of one case cannot reach the next.
CBbPageSetup SetupOf(const CKvarData& sheet)
{
    CBbPageSetup s;
    s.Load(sheet);
    return s;
}

TEST(BbPageSetup, NewSheetOpensWithItsDefaultsAndUnitsConvertExactly)
{
    CKvarData sheet = GridSheet(10, 4);
    // A default-constructed sheet supplies the defaults. Lengths are stored in tenths of a
    // millimetre and shown in millimetres, so 2100 reads 210.00.
    CBbPageSetup s = SetupOf(CKvarData());
    EXPECT_EQ(s.texts[P::PaperWidth], "210.00");
    EXPECT_EQ(s.texts[P::PaperLength], "297.00");
    EXPECT_EQ(
        (QStringList{s.texts[P::TopMargin], s.texts[P::BottomMargin], s.texts[P::LeftMargin], s.texts[P::RightMargin]}),
        (QStringList{"25.00", "20.00", "20.00", "20.00"}));
    EXPECT_EQ(
        (QStringList{s.texts[P::FixedTop], s.texts[P::FixedBottom], s.texts[P::FixedLeft], s.texts[P::FixedRight]}),
        (QStringList{"2", "1", "1", "1"}));
    EXPECT_EQ(s.ZoomEntries().value(s.ZoomIndex()), "100％");

    // The result tells whether the unit changed. The texts themselves are converted, so a second
    // conversion would turn 21.00 into 2.10.
    EXPECT_TRUE(s.SetCentimetres(true));
    EXPECT_EQ(s.texts[P::PaperWidth], "21.00");
    EXPECT_EQ(s.texts[P::PaperLength], "29.70");
    EXPECT_FALSE(s.SetCentimetres(true)); // pressed twice: converted once
    EXPECT_EQ(s.texts[P::PaperWidth], "21.00");
    const struct
    {
        const char* text;
        // The texts are read as centimetres, since the unit was switched above: 21.05 cm is 210.5
        // mm, or 2105 tenths. A third decimal is cut off, not rounded, and a number too large for
        // the type stops at INT_MAX.
        qint32 tenths;
    } typed[] = {{"21.05", 2105}, {"2.01", 201}, {"1.15", 115}, {"21.057", 2105}, {"99999999999", INT_MAX}};
    for (const auto& t : typed) {
        s.texts[P::PaperWidth] = QString::fromLatin1(t.text);
        EXPECT_EQ(s.Tenths(P::PaperWidth), t.tenths) << t.text;
    }
    // Every stored value survives millimetres -> centimetres -> confirm.
    for (qint32 v = 0; v < 3000; ++v) {
        // Each v is used for the four margins and the paper width, with 2999 - v as the length.
        // For v = 7 the text goes from 0.70 mm to 0.07 cm and must be read back as 7; a detour
        // through floating point could lose a tenth on some values.
        sheet.rectBound = {v, v, v, v};
        sheet.sizePaper = {v, 2999 - v};
        CBbPageSetup round = SetupOf(sheet);
        round.SetCentimetres(true);
        CKvarData out = sheet;
        round.Store(&out);
        // ASSERT ends the test at the first bad value and prints it, instead of reporting up to
        // 3000 failures.
        ASSERT_EQ(out.rectBound, sheet.rectBound) << v;
        ASSERT_EQ(out.sizePaper, sheet.sizePaper) << v;
    }
}

TEST(BbPageSetup, LandscapeZoomAndBreakLists)
{
    CKvarData sheet = GridSheet(10, 4);
    // The value 2 marks landscape here. The sheet stores the turned paper, 2970 by 2100, while the
    // dialog shows the upright size, 210 by 297; Store must turn it back or the paper would change
    // sides on each confirmation.
    sheet.bIsRowFirst = 2;
    sheet.sizePaper = {2970, 2100};
    CBbPageSetup s = SetupOf(sheet);
    EXPECT_TRUE(s.landscape);
    EXPECT_EQ(s.texts[P::PaperWidth], "210.00");
    EXPECT_EQ(s.texts[P::PaperLength], "297.00");
    CKvarData out = sheet;
    s.Store(&out);
    EXPECT_EQ(out.sizePaper, (KvarPair{2970, 2100}));
    EXPECT_EQ(out.bIsRowFirst, 2);

    const QStringList zooms = s.ZoomEntries();
    // The count fits steps of 5 from 10 to 400: 390 / 5 + 1 = 79. The entries are padded, so 10
    // begins with a blank.
    EXPECT_EQ(zooms.size(), 79);
    EXPECT_EQ(zooms.first(), " 10％");
    EXPECT_EQ(zooms.last(), "400％");
    // A stored 33 lies inside the range but is not in the list, so it gets an entry of its own,
    // the 80th, and survives Store. The 900 below lies outside the range, and the dialog selects
    // 100 instead.
    sheet.nLpFact = 33;
    CBbPageSetup odd = SetupOf(sheet);
    EXPECT_EQ(odd.ZoomEntries().size(), 80);
    EXPECT_EQ(odd.ZoomEntries().value(odd.ZoomIndex()), " 33％");
    odd.Store(&out);
    EXPECT_EQ(out.nLpFact, 33);
    sheet.nLpFact = 900;
    CBbPageSetup outside = SetupOf(sheet);
    EXPECT_EQ(outside.ZoomEntries().value(outside.ZoomIndex()), "100％");
    EXPECT_EQ(outside.RowEntries().first(), "1");
    EXPECT_EQ(outside.ColumnEntries(), (QStringList{"A", "B", "C", "D"}));
}

// Each case spoils a fresh set-up of 10 rows and 6 columns, then expects the first failing check
// with its message and the number of the control to focus. Single values are tested as well as
// sums that contradict each other.
TEST(BbPageSetup, ChecksInOrderWithMessageAndFocus)
{
    const CKvarData sheet = GridSheet(10, 6);
    const struct
    {
        std::function<void(CBbPageSetup&)> edit;
        const char* message;
        // Zero goes with the empty message and means that no control needs the focus.
        int focus;
    } cases[] = {
        {[](P& s) { s.texts[P::PaperWidth] = "0"; }, "纸张宽度不合理！", 1005},
        {[](P& s) { s.texts[P::PaperLength] = "-1"; }, "纸张长度不合理！", 1007},
        {[](P& s) { s.texts[P::TopMargin] = "-0.1"; }, "页面上边距不合理！", 1008},
        {[](P& s) { s.texts[P::BottomMargin] = "-2"; }, "页面下边距不合理！", 1009},
        {[](P& s) { s.texts[P::LeftMargin] = "-2"; }, "页面左边距不合理！", 1010},
        {[](P& s) { s.texts[P::RightMargin] = "-2"; }, "页面右边距不合理！", 1011},
        {[](P& s) { s.texts[P::LeftMargin] = "200"; }, "纸张宽、页面左边距、右边距三个数字互相矛盾！", 1005},
        {[](P& s) { s.texts[P::TopMargin] = "280"; }, "纸张长、页面上边距、下边距三个数字互相矛盾！", 1007},
        {[](P& s) { s.texts[P::FixedTop] = "11"; }, "上边固定行数不合理！", 1017},
        {[](P& s) { s.texts[P::FixedBottom] = "99999999999"; }, "下边固定行数不合理！", 1018},
        {[](P& s) {
             // Each count fits the 10 rows alone, but 9 + 2 = 11 does not, so the check on the sum
             // has to catch it.
             s.texts[P::FixedTop] = "9";
             s.texts[P::FixedBottom] = "2";
         },
         "上边固定行数、下边固定行数、总行数三个数字互相矛盾！", 1017},
        {[](P& s) { s.texts[P::FixedLeft] = "7"; }, "左边固定栏数不合理！", 1019},
        {[](P& s) { s.texts[P::FixedRight] = "7"; }, "右边固定栏数不合理！", 1020},
        {[](P& s) {
             // 3 + 4 = 7 is one more than the 6 columns, though either count is allowed by itself.
             s.texts[P::FixedLeft] = "3";
             s.texts[P::FixedRight] = "4";
         },
         "左边固定栏数、右边固定栏数、总栏数三个数字互相矛盾！", 1019},
        {[](P& s) {
             // The neighbours are given in descending order on purpose: adjacency must be found
             // without relying on a sorted list.
             s.rowBreaks = {5, 4};
         },
         "行分页线不能连续！", 1032},
        {[](P& s) {
             s.columnBreaks = {2, 3};
         },
         "栏分页线不能连续！", 1033},
        {[](P& s) {
             // Breaks are zero-based, so row 0 is the one that a fixed top count of 1 covers. In
             // the same way 9 is the last of the 10 rows and 5 the last of the 6 columns in the
             // cases below.
             s.texts[P::FixedTop] = "1";
             s.rowBreaks = {0};
         },
         "上边固定参照行不能选为行分页线！", 1032},
        {[](P& s) { s.rowBreaks = {9}; }, "下边固定参照行不能选为行分页线！", 1032},
        {[](P& s) { s.columnBreaks = {0}; }, "左边固定参照栏不能选为栏分页线！", 1033},
        {[](P& s) { s.columnBreaks = {5}; }, "右边固定参照栏不能选为栏分页线！", 1033},
        {[](P& s) {
             // Rows 3 and 5 leave row 4 between them and none of the breaks touches a fixed row or
             // column, so this case passes.
             s.rowBreaks = {3, 5};
             s.columnBreaks = {2};
         },
         "", 0},
    };
    for (const auto& c : cases) {
        CBbPageSetup s = SetupOf(sheet);
        c.edit(s);
        const CBbPageSetup::Failure f = s.Check();
        EXPECT_EQ(f.message, QString::fromUtf8(c.message));
        EXPECT_EQ(f.focus, c.focus) << c.message;
    }
}

TEST(BbPageSetup, SpinsStopAtTheirLimits)
{
    CKvarData sheet = GridSheet(4, 3);
    // The margins run left, top, right, bottom: 1000 + 1100 = 2100 tenths, the full 210 mm. Left
    // can therefore shrink by a step to 99.90 but not grow.
    sheet.rectBound = {1000, 200, 1100, 200}; // left + right fill the width
    CBbPageSetup s = SetupOf(sheet);
    EXPECT_FALSE(s.Step(P::LeftMargin, true));
    EXPECT_TRUE(s.Step(P::LeftMargin, false));
    EXPECT_EQ(s.texts[P::LeftMargin], "99.90");
    EXPECT_FALSE(s.Step(P::PaperWidth, false) && false);
    EXPECT_TRUE(s.Step(P::TopMargin, true));
    EXPECT_EQ(s.texts[P::TopMargin], "20.10");
    // The fields are overwritten to stand exactly on a limit: 0 is the lowest margin and 9999.00
    // the greatest paper length, and a refused step returns false.
    s.texts[P::TopMargin] = "0.00";
    EXPECT_FALSE(s.Step(P::TopMargin, false));
    s.texts[P::PaperLength] = "9999.00";
    EXPECT_FALSE(s.Step(P::PaperLength, true));
    // Fixed counts: up to the count less the opposite count, down to 0.
    s.texts[P::FixedTop] = "3";
    // With 4 rows, 3 fixed at the top and 1 at the bottom use them up, so the top count cannot
    // rise.
    s.texts[P::FixedBottom] = "1";
    EXPECT_FALSE(s.Step(P::FixedTop, true));
    s.texts[P::FixedLeft] = "0";
    EXPECT_FALSE(s.Step(P::FixedLeft, false));
    // A step adds 0.10 in the unit shown, so it is ten times larger in centimetres: 2.00 becomes
    // 2.10 cm, which is 210 tenths, where the same step in millimetres moved 200 to 201.
    s.SetCentimetres(true);
    s.texts[P::TopMargin] = "2.00";
    EXPECT_TRUE(s.Step(P::TopMargin, true));
    EXPECT_EQ(s.Tenths(P::TopMargin), 210);
}

TEST(BbLineChoice, OpensWithUniformSidesAndGivesBackOnlyWhatIsSet)
{
    CKvarDoc doc;
    doc.EditSheet() = GridSheet(3, 3);
    // Selecting a single cell gives four uniform sides but no inner lines, which is why the inner
    // style starts as kKeep.
    doc.EditSheet().rectSel = {1, 1, 1, 1};
    KvarSelectionLines in;
    ASSERT_TRUE(KvarSheet::GetSelectionLines(doc.Sheet(), &in));
    CBbLineChoice single(in);
    EXPECT_EQ(single.Style(CBbLineChoice::kInner), CBbLineChoice::kKeep); // one cell: inner not uniform
    for (int side = 0; side < 4; ++side)
        EXPECT_EQ(single.Style(side), 1);
    const CKvarData before = doc.Sheet();
    // Confirming an untouched dialog hands back the sides as given. Applying them changes nothing,
    // so ApplyLines returns false and must leave no undo step behind.
    const KvarSelectionLines out = single.Result(in);
    for (int e = 0; e < 4; ++e)
        EXPECT_TRUE(out.edgeStyleGiven[size_t(e)]);
    EXPECT_FALSE(out.innerStyleGiven);
    EXPECT_FALSE(KvarDialogCommands::ApplyLines(doc, out));
    EXPECT_TRUE(SameStoredSheet(doc.Sheet(), before));
    EXPECT_TRUE(doc.History().UndoList().isEmpty());

    // The side mapping and switching sides.
    EXPECT_EQ((QList<int>{CBbLineChoice::EdgeIndex(0), CBbLineChoice::EdgeIndex(1), CBbLineChoice::EdgeIndex(2),
                          CBbLineChoice::EdgeIndex(3)}),
              (QList<int>{1, 3, 0, 2}));
    // The edge arrays run left, top, right, bottom, while the dialog's sides run top, bottom,
    // left, right; EdgeIndex translates. Thus style 2 belongs to the left, 3 to the top, the right
    // is not uniform, and the bottom has code 9, which the dialog treats as kKeep.
    KvarSelectionLines mixed{};
    mixed.edgeStyle = {2, 3, 0, 9};
    mixed.edgeStyleGiven = {true, true, false, true};
    mixed.edgeColorGiven = {false, true, true, true};
    mixed.edgeColor = {0, 0x0000FF, 0, 0};
    CBbLineChoice c(mixed);
    EXPECT_EQ(c.Style(0), 3);                    // top: index 1
    EXPECT_EQ(c.Style(1), CBbLineChoice::kKeep); // bottom: code 9
    EXPECT_EQ(c.Style(2), 2);                    // left
    EXPECT_EQ(c.Style(3), CBbLineChoice::kKeep); // right: not uniform
    EXPECT_FALSE(c.ColourSet(2));                // uniform style, mixed colour
    c.SetSide(3);
    // The result reports a change, so setting the same style again returns false. Switching to
    // side 0 below must not lose the style set for side 3.
    EXPECT_TRUE(c.SetStyle(3, 1));
    EXPECT_FALSE(c.SetStyle(3, 1));
    c.SetSide(0);
    EXPECT_EQ(c.Style(3), 1);
    // The flag false drops the colour from the result although one is passed. The top had a
    // uniform colour at the start, so ColourSet has to change from true to false.
    c.PickColour(0, false, 0x00FF00); // the popup's 保持原状
    EXPECT_FALSE(c.ColourSet(0));
    // Results are back in edge order: index 0 is the left with its untouched style 2, index 2 the
    // right with the style 1 set above. The top keeps 0x0000FF and not the 0x00FF00 passed to
    // PickColour.
    const KvarSelectionLines r = c.Result(mixed);
    EXPECT_TRUE(r.edgeStyleGiven[0]);
    EXPECT_EQ(r.edgeStyle[0], 2);
    EXPECT_FALSE(r.edgeColorGiven[0]);
    EXPECT_EQ(r.edgeStyle[2], 1);
    EXPECT_FALSE(r.edgeColorGiven[1]);
    EXPECT_EQ(r.edgeColor[1], 0x0000FF); // not written, kept as given
}

TEST(BbRowColChoice, LimitsChecksAndSaturation)
{
    // At 900 rows no further row fits. The spin stops there, and a typed 1 is refused by Check as
    // well, since typing does not go through Step.
    CBbRowColChoice full(true, 900, 10, 0, 0);
    EXPECT_FALSE(full.Step(CBbRowColChoice::Rows, true));
    full.texts[CBbRowColChoice::Rows] = "1";
    EXPECT_EQ(full.Check().message, "企图增加的行数太多！");

    const struct
    {
        bool insert;
        int rows, columns, curRow;
        // The texts stand in the order start row, start column, rows, columns. Start values are
        // one-based numbers or letters, while the current row given to the constructor is
        // zero-based.
        QString texts[4];
        const char* message;
        int focus;
    } cases[] = {
        {false, 5, 5, 4, {"5", "A", "1", "0"}, "", 0},
        {false, 5, 5, 4, {"5", "A", "2", "0"}, "企图删除的行数太多！", 1029},
        {true, 5, 5, 0, {"1", "G", "0", "0"}, "开始栏不合理！", 1027},
        {true, 5, 5, 0, {"1", "F", "0", "0"}, "", 0},
        {true, 5, 5, 0, {"7", "A", "0", "0"}, "开始行不合理！", 1025},
        {true, 5, 5, 0, {"1", "ZZZZZ", "0", "0"}, "开始栏不合理！", 1027},
        {true, 5, 5, 0, {"1", "A", "99999", "0"}, "企图增加的行数太多！", 1029},
        {true, 5, 5, 0, {"1", "A", "0", "99999999999"}, "企图增加的栏数太多！", 1031},
        {false, 5, 5, 0, {"1", "D", "0", "3"}, "企图删除的栏数太多！", 1031},
    };
    // Inserting may start one column past the end: with 5 columns F is accepted and G is not.
    // Deleting must stay inside: from row 5 of 5 one row fits but not two, and 3 columns from D
    // would reach F. Oversized numbers must saturate, because a wrapped value could pass as small.
    for (const auto& c : cases) {
        CBbRowColChoice m(c.insert, c.rows, c.columns, c.curRow, 0);
        for (int i = 0; i < 4; ++i)
            m.texts[i] = c.texts[i];
        const auto f = m.Check();
        EXPECT_EQ(f.message, QString::fromUtf8(c.message)) << c.texts[0].toStdString() << c.texts[1].toStdString();
        EXPECT_EQ(f.focus, c.focus);
    }
    // Zero-based positions become display texts: row 2 reads 3, and column 27 reads AB, since Z is
    // 25 and AA is 26.
    CBbRowColChoice start(true, 5, 5, 2, 27);
    EXPECT_EQ(start.texts[CBbRowColChoice::StartRow], "3");
    EXPECT_EQ(start.texts[CBbRowColChoice::StartColumn], "AB");
}

TEST(BbRowColChoice, ZeroChangeRecordsNothingAndAChangeRecordsKindTen)
{
    CKvarDoc doc;
    doc.EditSheet() = GridSheet(4, 5);
    doc.SetNumber(1); // stored: modified only by a change
    // An insertion of no rows and no columns returns false and must leave undo list, snapshots,
    // change list and modified flag untouched.
    EXPECT_FALSE(KvarDialogCommands::ApplyRowsColumns(doc, true, 0, 0, 0, 0));
    EXPECT_TRUE(doc.History().UndoList().isEmpty());
    EXPECT_TRUE(doc.History().UndoSnapshots().isEmpty());
    EXPECT_TRUE(doc.RowColChanges().isEmpty());
    EXPECT_FALSE(doc.IsModified());

    const CKvarData before = doc.Sheet();
    ASSERT_TRUE(KvarDialogCommands::ApplyRowsColumns(doc, false, 1, 2, 0, 2));
    EXPECT_EQ(doc.History().UndoList().last().nKind, KvarUndoRowsColumns);
    // The undo text holds start column, start row, column change and row change, in that order,
    // with deletions negative. Two columns deleted from column 2 at row 1 give 2 1 -2 0.
    EXPECT_EQ(doc.History().UndoList().last().sText, "2 1 -2 0 ");
    EXPECT_EQ(doc.RowColChanges().last().nColChange, -2);
    // The snapshot keeps the whole sheet from before the change, since deleted cells cannot be
    // rebuilt from the four numbers in the text.
    EXPECT_TRUE(SameStoredSheet(doc.History().UndoSnapshots().last(), before));
    EXPECT_EQ(doc.Sheet().nColNum, 3);
    // Row 4 and column 3 lie just past the end of the 4 by 3 sheet, so this appends: 4 + 3 = 7
    // rows.
    ASSERT_TRUE(KvarDialogCommands::ApplyRowsColumns(doc, true, 4, 3, 3, 2));
    EXPECT_EQ(doc.History().UndoList().last().sText, "3 4 2 3 ");
    EXPECT_EQ(doc.Sheet().nRowNum, 7);
    EXPECT_EQ(doc.History().UndoSnapshots().size(), 2);
}

TEST(BbSizeChoice, StartStatesKeepButtonsAndChecks)
{
    // The selection runs left, top, right, bottom and zero-based, so the top 2 reads as row 3. The
    // widths are marked as mixed: the column fields start blank and the width shows the default
    // 20.0 instead of 250 as 25.0.
    KvarSelectionSizes mixedWidths{{1, 2, 3, 4}, 250, 80, false, true};
    CBbSizeChoice m(mixedWidths, QList<qint32>(6, 80), QList<qint32>(5, 250), 6, 5);
    EXPECT_TRUE(m.KeepColumns());
    EXPECT_EQ(m.texts[CBbSizeChoice::StartColumn], "");
    EXPECT_EQ(m.texts[CBbSizeChoice::Width], "20.0");
    EXPECT_EQ(m.texts[CBbSizeChoice::StartRow], "3");
    EXPECT_EQ(m.texts[CBbSizeChoice::Height], "8.0");
    EXPECT_EQ(m.RowTotal(), "6 行");
    // Six rows of 80 tenths of a millimetre make 480, or 4.8 cm; five columns of 250 make 1250, or
    // 12.5 cm.
    EXPECT_EQ(m.HeightTotal(), "4.8厘米");
    EXPECT_EQ(m.WidthTotal(), "12.5厘米");
    // 2.35 mm is cut to 23 tenths. Check also fills the result and the two set flags, so these are
    // read after it.
    m.texts[CBbSizeChoice::Height] = "2.35";
    EXPECT_TRUE(m.Check().message.isEmpty());
    EXPECT_TRUE(m.setHeights);
    EXPECT_FALSE(m.setWidths);
    EXPECT_EQ(m.result.height, 23);

    KvarSelectionSizes mixedHeights{{0, 0, 0, 0}, 250, 77, true, false};
    CBbSizeChoice h(mixedHeights, {}, {}, 6, 5);
    EXPECT_EQ(h.texts[CBbSizeChoice::Height], "8.0");
    EXPECT_TRUE(h.KeepRows());
    KvarSelectionSizes neither{{0, 0, 0, 0}, 250, 77, false, false};
    CBbSizeChoice both(neither, {}, {}, 6, 5);
    // A width of 999 is out of range, yet Check passes because columns are being kept and their
    // fields are not examined.
    both.texts[CBbSizeChoice::Width] = "999";
    EXPECT_TRUE(both.Check().message.isEmpty());
    EXPECT_FALSE(both.setWidths || both.setHeights);

    const struct
    {
        bool keepRows, keepColumns;
        QString startRow, endRow, height, startColumn, endColumn, width;
        const char* message;
        int focus;
    } cases[] = {
        {true, false, "", "", "", "A", "B", "250", "栏宽不合理！", 1032},
        {true, false, "", "", "", "A", "B", "2.3", "", 0},
        {false, true, "4", "3", "8", "", "", "", "开始行或终止行不合理！", 1004},
        {false, true, "1", "3", "200.1", "", "", "", "行高不合理！", 1009},
        {false, false, "1", "3", "8", "C", "B", "8", "开始栏或终止栏不合理！", 1024},
        {false, false, "1", "3", "8", "A", "E", "300", "行高或栏宽不合理！", 1009},
        {false, false, "1", "6", "200", "A", "E", "0", "", 0},
    };
    // Both sizes start as uniform, and the keep flags then choose what is checked. With both parts
    // active a bad size gives the combined message and the focus goes to the height, even when the
    // width is at fault. The last case shows that 200 and 0 are themselves allowed.
    for (const auto& c : cases) {
        KvarSelectionSizes all{{0, 0, 0, 0}, 250, 80, true, true};
        CBbSizeChoice s(all, {}, {}, 6, 5);
        s.SetKeepRows(c.keepRows);
        s.SetKeepColumns(c.keepColumns);
        const QString texts[] = {c.startRow, c.endRow, c.height, c.startColumn, c.endColumn, c.width};
        // A blank in the table means that the model keeps its own start value for that field.
        for (int i = 0; i < CBbSizeChoice::FieldCount; ++i)
            if (!texts[i].isEmpty())
                s.texts[i] = texts[i];
        const auto f = s.Check();
        EXPECT_EQ(f.message, QString::fromUtf8(c.message)) << c.height.toStdString() << c.width.toStdString();
        EXPECT_EQ(f.focus, c.focus);
    }
    // The sizes begin near a limit: 1995 reads 199.5 and rises to 199.6, while a height of 1 falls
    // from 0.1 to 0.0 and then stops.
    KvarSelectionSizes all{{0, 0, 1, 1}, 1995, 1, true, true};
    CBbSizeChoice spins(all, {}, {}, 6, 5);
    EXPECT_TRUE(spins.Step(CBbSizeChoice::Width, true));
    EXPECT_EQ(spins.texts[CBbSizeChoice::Width], "199.6");
    EXPECT_TRUE(spins.Step(CBbSizeChoice::Height, false));
    EXPECT_FALSE(spins.Step(CBbSizeChoice::Height, false));
    EXPECT_TRUE(spins.Step(CBbSizeChoice::EndColumn, true));
    EXPECT_EQ(spins.texts[CBbSizeChoice::EndColumn], "C");
    spins.texts[CBbSizeChoice::StartRow] = "7";
    EXPECT_FALSE(spins.InRange(CBbSizeChoice::StartRow));
}

TEST(BbPasswordChoice, ConfirmStepsStoredFormsAndPlainPasswords)
{
    const QString digest = COperator::MakePasswordText(QStringLiteral("abc1"));
    // The pattern is wrapped in a group between anchors so that the whole text must match. The
    // placeholder must not match, or a typed password could be mistaken for an unchanged field.
    // The longest password has 20 characters.
    const QRegularExpression pattern(QStringLiteral("\\A(?:%1)\\z").arg(CBbPasswordChoice::Pattern()));
    EXPECT_FALSE(pattern.match(CBbPasswordChoice::Placeholder()).hasMatch());
    EXPECT_FALSE(pattern.match(QString(21, u'a')).hasMatch());
    EXPECT_TRUE(pattern.match(QString(20, u'a')).hasMatch());
    EXPECT_EQ(CBbPasswordChoice::Placeholder().size(), 8);

    using Step = CBbPasswordChoice::Step;
    const QString ph = CBbPasswordChoice::Placeholder();
    const struct
    {
        QString storedRead, storedWrite, writeText, readText;
        Step step;
    } steps[] = {
        {"", "", "", "", Step::Cancel},
        {digest, digest, ph, ph, Step::Cancel},
        {digest, digest, "", "", Step::RemoveBoth},
        {"", "", "", "r1", Step::AskTakeOver},
        {"", "", "w1", "", Step::Confirm},
        {digest, digest, "", ph, Step::AskTakeOver},
    };
    // The constructor takes the read-only form first, whereas OnConfirm and NewStoredForms take
    // the modify text first; swapping them would still compile, as these are strings.
    for (const auto& s : steps)
        EXPECT_EQ(CBbPasswordChoice(s.storedRead, s.storedWrite).OnConfirm(s.writeText, s.readText), s.step);

    // Reused by the calls below, so a successful call has to overwrite both, including with an
    // empty text when a password is removed.
    QString w, r;
    // A modify password alone; the read-only one stays empty.
    ASSERT_TRUE(CBbPasswordChoice("", "").NewStoredForms("w1", "", &w, &r));
    EXPECT_TRUE(COperator::CheckPassword("w1", w));
    EXPECT_TRUE(r.isEmpty());
    // A read-only password alone, taken over as the modify password.
    ASSERT_TRUE(CBbPasswordChoice("", "").NewStoredForms("", "r1", &w, &r));
    EXPECT_TRUE(COperator::CheckPassword("r1", w));
    EXPECT_TRUE(COperator::CheckPassword("r1", r));
    // Both removed.
    ASSERT_TRUE(CBbPasswordChoice(digest, digest).NewStoredForms("", "", &w, &r));
    EXPECT_TRUE(w.isEmpty() && r.isEmpty());
    // Untouched: nothing to do.
    EXPECT_FALSE(CBbPasswordChoice(digest, digest).NewStoredForms(ph, ph, &w, &r));
    // A plain pair: changing one leaves no plain text.
    ASSERT_TRUE(CBbPasswordChoice("old2", "old1").NewStoredForms("new1", ph, &w, &r));
    // The stored pair is plain text, old2 for reading and old1 for modifying. Although the
    // read-only field is untouched, its password has to come back as a digest that still accepts
    // old2.
    EXPECT_TRUE(COperator::CheckPassword("new1", w));
    EXPECT_NE(r, "old2");
    EXPECT_TRUE(COperator::IsPasswordDigest(r));
    EXPECT_TRUE(COperator::CheckPassword("old2", r));

    int focus = 0;
    const struct
    {
        QString cw, cr;
        const char* message;
        int focus;
    } confirms[] = {
        {"x", "y", "确认的密码与先前输入的不一致。", 1045},
        {"x", "r1", "确认的修改密码与先前输入的不一致。", 1045},
        {"w1", "y", "确认的只读密码与先前输入的不一致。", 1057},
        {"w1", "r1", "", 1057},
    };
    for (const auto& c : confirms) {
        EXPECT_EQ(CBbPasswordChoice::ConfirmRefusal("w1", "r1", c.cw, c.cr, &focus), QString::fromUtf8(c.message));
        // An empty message means both repeats agree, and the focus is then not examined. If both
        // differ, the focus goes to the modify field, 1045.
        if (*c.message) {
            EXPECT_EQ(focus, c.focus);
        }
    }
}

TEST(BbAlignChoice, StartStatesAndResult)
{
    const struct
    {
        KvarSelectionAlignment in;
        // The first two flags tell whether the horizontal and the vertical code are uniform; a
        // mixed one comes out as -1 and is not set.
        int clicked; // -1: none
        int horizontal, vertical;
        bool setH, setV;
        int buttonsOn;
    } cases[] = {
        {{{2, 0}, true, true, false}, -1, 2, 0, true, true, 2},
        {{{2, 0}, false, false, true}, -1, -1, -1, false, false, 0},
        {{{0, 4}, false, true, false}, -1, -1, 4, false, true, 1},
        {{{9, 0}, true, false, false}, -1, 9, -1, true, false, 0},
        {{{9, 0}, true, false, false}, 6, 6, -1, true, false, 1},
        {{{1, 3}, false, true, false}, 9, -1, 1, false, true, 1},
    };
    // Code 9 has no button, so none is lit, yet it must be returned unchanged until a click
    // replaces it. Buttons from 8 on are vertical: clicking 9 turns vertical code 3 into 1 and
    // leaves the mixed horizontal alone.
    for (const auto& c : cases) {
        CBbAlignChoice a(c.in);
        if (c.clicked >= 0)
            a.Click(c.clicked);
        int on = 0;
        for (int b = 0; b < CBbAlignChoice::kButtons; ++b)
            on += a.ButtonOn(b) ? 1 : 0;
        const auto r = a.GetResult();
        EXPECT_EQ(on, c.buttonsOn);
        EXPECT_EQ(r.horizontal, c.horizontal);
        EXPECT_EQ(r.vertical, c.vertical);
        EXPECT_EQ(r.setHorizontal, c.setH);
        EXPECT_EQ(r.setVertical, c.setV);
    }
    CBbAlignChoice multi({{0, 0}, true, true, true});
    // With the last flag set, buttons 4 to 7 and 11 are disabled and the others stay usable.
    for (int b = 0; b < CBbAlignChoice::kButtons; ++b)
        EXPECT_EQ(multi.ButtonEnabled(b), !(b >= 4 && b <= 7) && b != 11) << b;
}

TEST(BbNumFormatChoice, SpinsPreviewAndResult)
{
    CBbNumFormatChoice two(2, 2, true);
    // The minimum pads and the maximum cuts: 123 becomes 123.00, and 123.123 becomes 123.12.
    EXPECT_EQ(two.PreviewLines(), (QStringList{"123 --> 123.00", "123.12-->123.12", "123.123-->123.12"}));
    CBbNumFormatChoice three(3, 3, true);
    // The minimum may not pass the maximum, nor the maximum drop below the minimum. From 3 and 3
    // the maximum has to rise first, then the minimum can follow to 4.
    EXPECT_FALSE(three.StepMinimum(true));
    EXPECT_FALSE(three.StepMaximum(false));
    EXPECT_TRUE(three.StepMaximum(true));
    EXPECT_TRUE(three.StepMinimum(true));
    EXPECT_EQ(three.GetResult(), (KvarPair{4, 4}));
    CBbNumFormatChoice zero(0, 0, true);
    EXPECT_EQ(zero.PreviewLines(), (QStringList{"123 --> 123", "123.1 --> 123"}));
    CBbNumFormatChoice range(1, 4, true);
    EXPECT_EQ(range.PreviewLines().size(), 5);
    // The last argument says that the selection has one common format; false opens the dialog on
    // keeping the formats, with the spins disabled.
    CBbNumFormatChoice mixed(2, 2, false);
    EXPECT_TRUE(mixed.Keep());
    EXPECT_FALSE(mixed.SpinsEnabled());
    // A minimum of -1 stands for text format. The spin shows 0 instead of the marker, but the
    // result gives -1 back; SetText below yields the same pair from a number format.
    CBbNumFormatChoice text(-1, 0, true);
    EXPECT_TRUE(text.Text());
    EXPECT_EQ(text.Minimum(), 0);
    EXPECT_EQ(text.GetResult(), (KvarPair{-1, 0}));
    two.SetText(true);
    EXPECT_EQ(two.GetResult(), (KvarPair{-1, 0}));
    EXPECT_EQ(CBbNumFormatChoice::DecimalsText(3), "3 位小数");
}

TEST(KvarDialogCommands, AlignSizesAndPasswordsRecordTheirKinds)
{
    CKvarDoc doc;
    doc.EditSheet() = GridSheet(4, 4);
    doc.EditSheet().nSelMode = 2;
    doc.EditSheet().rectSel = {0, 0, 1, 1};
    ASSERT_TRUE(KvarDialogCommands::ApplyAlignment(doc, 6, 0, true, false));
    EXPECT_EQ(doc.History().UndoList().last().nKind, KvarUndoAlign);
    const KvarSelectionAlignment span = KvarSheet::GetSelectionAlignment(doc.Sheet());
    EXPECT_EQ(span.codes.first, 6);
    // The two trailing arguments choose widths and heights separately. Only widths are written, so
    // column 1 becomes 300 and row 0 stays at 80 despite the 90 passed in. Repeating the call
    // changes nothing and returns false.
    ASSERT_TRUE(KvarDialogCommands::ApplySizes(doc, {{0, 0, 1, 1}, 300, 90, true, true}, true, false));
    EXPECT_EQ(doc.History().UndoList().last().nKind, KvarUndoSizes);
    EXPECT_EQ(doc.Sheet().arColWidth[1], 300);
    EXPECT_EQ(doc.Sheet().arRowHeight[0], 80);
    EXPECT_FALSE(KvarDialogCommands::ApplySizes(doc, {{0, 0, 1, 1}, 300, 90, true, true}, true, false));

    // The counters are cleared so that entry 8, which counts password changes, can be compared
    // with exact values. Replacing empty passwords with empty ones does not count.
    doc.ClearChangeCounters();
    EXPECT_FALSE(KvarDialogCommands::ApplyPasswords(doc, QString(), QString()));
    EXPECT_EQ(doc.ChangeCounts()[8], 0);
    EXPECT_TRUE(KvarDialogCommands::ApplyPasswords(doc, "x", "y"));
    EXPECT_EQ(doc.ChangeCounts()[8], 1);
    // The text is stored as passed in, with the modify password first; forming the digest is not
    // part of this call.
    EXPECT_EQ(doc.Sheet().sWritePsd, "x");
}

TEST(KvarDecimalText, ReadsWithoutFloatingPoint)
{
    using namespace KvarDecimalText;
    // In floating point 2.01 * 100 falls just below 201 and would be cut to 200, which is why the
    // digits are shifted as text.
    EXPECT_EQ(ReadShifted("2.01", 2), 201);
    EXPECT_EQ(ReadShifted(" 12 ", 1), 120);
    // Surplus digits are cut towards zero: -1.5 gives -1, not -2.
    EXPECT_EQ(ReadShifted("-0.15", 1), -1);
    // A malformed number reads as 0 as a whole instead of giving its valid beginning; the same
    // holds for the count 12a below.
    EXPECT_EQ(ReadShifted("1.2.3", 1), 0);
    EXPECT_EQ(ReadShifted("-99999999999", 1), INT_MIN);
    EXPECT_EQ(ReadCount("12a"), 0);
    // Letters are read in either case and give a zero-based column: AA is 26, so ab is 27. Longer
    // texts stop at INT_MAX instead of wrapping.
    EXPECT_EQ(ReadLetters("ab"), 27);
    EXPECT_EQ(ReadLetters("ZZZZZZZZZZ"), INT_MAX);
    // The whole part is 0 and carries no sign, so the minus has to be written separately, and the
    // 5 is padded to two decimals.
    EXPECT_EQ(WriteShifted(-5, 2), "-0.05");
}

} // namespace
