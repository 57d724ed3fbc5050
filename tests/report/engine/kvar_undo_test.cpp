/*
 * Exercises a report document's undo and redo lists, its change counters, and the texts that store
 * an undo. Records enter through AddUndoRecord or ChangeRowsColumns and leave through
 * PopUndoRecord, and the counters must rise and fall with them so that an undone change leaves the
 * report unmodified. For sizes, alignment and lines, a Make call compares the sheet with its
 * earlier lists and the matching Apply call must restore those lists. Each test builds its own
 * documents and sheets.
 */
#include "report/engine/kvar_doc.h"
#include "report_fixture.h"

#include <gtest/gtest.h>

namespace {

// Caret and column stay unset here; AddUndoRecord takes them from the sheet.
CKvarUndoEntry Entry(int kind, const QString& text = QString())
{
    CKvarUndoEntry e;
    e.nKind = kind;
    e.sText = text;
    return e;
}

// A stored report of 2 rows and 3 columns, counters at 0.
void Stored(CKvarDoc& doc)
{
    doc.EditSheet() = BlankSheet(2, 3);
    doc.SetNumber(5);
}

} // namespace

TEST(KvarUndo, TheListKeepsTwentyRecordsAndTheirSnapshots)
{
    CKvarDoc doc;
    Stored(doc);
    // Two rows-and-columns records, each with the sheet it changed.
    doc.EditSheet().sNa = QStringLiteral("first");
    ASSERT_TRUE(doc.ChangeRowsColumns(true, 0, 0, 1, 0));
    // The name marks the sheet as it was before the next change, so the two snapshots can be told
    // apart.
    doc.EditSheet().sNa = QStringLiteral("second");
    ASSERT_TRUE(doc.ChangeRowsColumns(true, 0, 0, 1, 0));
    // 2 + 18 records fill the list exactly; text records take no snapshot, so there are still two.
    for (int i = 0; i < 18; ++i)
        doc.AddUndoRecord(Entry(KvarUndoTexts, QString::number(i)), true, true, true);
    ASSERT_EQ(doc.History().UndoList().size(), 20);
    ASSERT_EQ(doc.History().UndoSnapshots().size(), 2);

    // The oldest record drops out and must take its snapshot along, or the remaining
    // rows-and-columns record would be paired with the sheet named "first".
    doc.AddUndoRecord(Entry(KvarUndoTexts, QStringLiteral("21st")), true, true, true);
    EXPECT_EQ(doc.History().UndoList().size(), 20);
    EXPECT_EQ(doc.History().UndoList().first().nKind, KvarUndoRowsColumns);
    EXPECT_EQ(doc.History().UndoList().last().sText, QStringLiteral("21st"));
    ASSERT_EQ(doc.History().UndoSnapshots().size(), 1);
    EXPECT_EQ(doc.History().UndoSnapshots().first().sNa, QStringLiteral("second"));
}

TEST(KvarUndo, CountersFollowKindAndPart)
{
    // An empty counts list means ten zeros: rows-and-columns records and the kinds 9 and -1 move
    // no counter. A text record in part 3 adds two to the same counter.
    const struct
    {
        int kind;
        int part;
        bool subTable;
        std::array<int, 10> counts;
    } cases[] = {
        {KvarUndoTypingClosed, 0, false, {1, 1, 0, 1, 0, 0, 0, 0, 0, 0}},
        {KvarUndoTypingClosed, 3, false, {0, 1, 0, 1, 0, 0, 0, 0, 0, 0}},
        {KvarUndoTyping, 0, false, {1, 0, 1, 1, 0, 0, 0, 0, 0, 0}},
        {KvarUndoTexts, 3, false, {0, 0, 0, 2, 0, 0, 0, 0, 0, 0}},
        {KvarUndoCalculation, 3, true, {0, 1, 0, 1, 0, 0, 0, 0, 0, 0}},
        {KvarUndoCalculation, 0, false, {1, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {KvarUndoAudit, 2, false, {0, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
        {KvarUndoNumFormats, 0, false, {0, 0, 0, 0, 0, 0, 0, 1, 0, 0}},
        {KvarUndoRowsColumns, 0, false, {}},
        {9, 0, false, {}},
        {-1, 0, false, {}},
    };
    for (const auto& c : cases) {
        CKvarDoc doc;
        doc.SetSubTable(c.subTable);
        doc.CountChange(true, c.part, c.kind);
        EXPECT_EQ(doc.ChangeCounts(), c.counts) << c.kind << " in part " << c.part;
        // Counting down must take back exactly what the same kind and part added, including the
        // double step.
        doc.CountChange(false, c.part, c.kind);
        EXPECT_EQ(doc.ChangeCounts(), (std::array<int, 10>{})) << c.kind;

        CKvarDoc readOnly;
        readOnly.SetReadOnly(true);
        readOnly.CountChange(true, c.part, c.kind);
        EXPECT_EQ(readOnly.ChangeCounts(), (std::array<int, 10>{}));
    }
}

TEST(KvarUndo, TypingUndoneLeavesTheReportUnmodified)
{
    CKvarDoc doc;
    Stored(doc);
    // Values other than the defaults show that the record copies them; ptCurCell is column, then
    // row, so nColumn becomes 2.
    doc.EditSheet().nCaret = 3;
    doc.EditSheet().ptCurCell = {2, 1};
    EXPECT_FALSE(doc.IsModified());
    doc.AddUndoRecord(Entry(KvarUndoTyping), true, true, true);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.History().UndoList().last().nCaret, 3);
    EXPECT_EQ(doc.History().UndoList().last().nColumn, 2);

    CKvarUndoEntry undone;
    ASSERT_TRUE(doc.PopUndoRecord(&undone, true));
    // With the flags false the popped record goes to the redo list and the counters go down.
    doc.AddUndoRecord(undone, false, false, false);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.PopUndoRecord(&undone, true));
    EXPECT_EQ(doc.History().RedoList().size(), 1);

    // A new change clears the redo side; a click closes the typing.
    doc.AddUndoRecord(Entry(KvarUndoTyping), true, true, true);
    EXPECT_TRUE(doc.History().RedoList().isEmpty());
    doc.CloseTypingUndo();
    EXPECT_EQ(doc.History().UndoList().last().nKind, KvarUndoTypingClosed);

    // Read-only documents count nothing.
    doc.SetReadOnly(true);
    // The typing added above is still counted, so the counters are cleared before checking that a
    // read-only document adds nothing.
    doc.ClearChangeCounters();
    doc.AddUndoRecord(Entry(KvarUndoTexts), true, true, true);
    EXPECT_EQ(doc.ChangeCounts(), (std::array<int, 10>{}));
    EXPECT_FALSE(doc.IsModified());
}

TEST(KvarUndo, TextBlocks)
{
    CKvarData a = BlankSheet(2, 3);
    CKvarData b = a;
    // Odd starting values prove that the box is written even without a difference; it then comes
    // back inverted, first cell {2, 1} after last cell {0, 0}.
    KvarRect box{-9, -9, -9, -9};
    EXPECT_EQ(a.MakeTextDiff(b, &box), QString());
    EXPECT_EQ(box, (KvarRect{2, 1, 0, 0}));

    // With three columns, index 1 is column 1 of row 0 and index 5 is column 2 of row 1, so the
    // box spans columns 1 to 2 and rows 0 to 1.
    b.arText[1] = QStringLiteral("x");
    b.arText[5] = QStringLiteral("y");
    const QString u = QStringLiteral("\x03");
    EXPECT_EQ(a.MakeTextDiff(b, &box), QStringLiteral("x\t") + u + QStringLiteral("\n") + u + QStringLiteral("\ty\n"));
    EXPECT_EQ(box, (KvarRect{1, 0, 2, 1}));

    // A 2 x 3 block placed at the last column writes its first column only.
    CKvarData sheet = BlankSheet(2, 3);
    const QString undo = sheet.ApplyTextDiff(QStringLiteral("p\tq\tr\ns\tt\tv\n"), 2, 0);
    EXPECT_EQ(sheet.arText[2], QStringLiteral("p"));
    EXPECT_EQ(sheet.arText[5], QStringLiteral("s"));
    // The returned text holds the old content of the written cells only; a blank cell is two
    // separators.
    EXPECT_EQ(undo, kSep + kSep + QStringLiteral("\n") + kSep + kSep + QStringLiteral("\n"));
    EXPECT_EQ(sheet.ApplyTextDiff(undo, 2, 0), QStringLiteral("p\ns\n"));
    EXPECT_EQ(sheet.arText, BlankSheet(2, 3).arText);
    EXPECT_EQ(sheet.ApplyTextDiff(u + QStringLiteral("\n"), 0, 0), u + QStringLiteral("\n"));
}

TEST(KvarUndo, SizeAlignmentAndLineTexts)
{
    CKvarDoc doc;
    Stored(doc);
    CKvarUndoEntry sizes;
    // Each line is list, index, value: list 0 is the column widths, list 1 the row heights.
    sizes.sText = QStringLiteral("0 2 300\n1 0 70\n");
    sizes.nCaret = 4;
    sizes.nColumn = 1;
    doc.ApplySizeUndoText(sizes);
    EXPECT_EQ(doc.Sheet().arColWidth, (QList<qint32>{0, 0, 300}));
    EXPECT_EQ(doc.Sheet().arRowHeight, (QList<qint32>{70, 0}));
    EXPECT_EQ(doc.Sheet().nCaret, 4);
    EXPECT_EQ(doc.Sheet().ptCurCell, (KvarPair{1, 0}));

    CKvarUndoEntry empty;
    // An empty text changes no size, yet the caret is still taken from the record.
    doc.ApplySizeUndoText(empty);
    EXPECT_EQ(doc.Sheet().arColWidth, (QList<qint32>{0, 0, 300}));
    EXPECT_EQ(doc.Sheet().nCaret, 0);

    // What a change made is undone by the text made before it.
    CKvarUndoEntry out;
    EXPECT_FALSE(doc.MakeSizeUndoText(doc.Sheet().arColWidth, doc.Sheet().arRowHeight, &out));
    // Only column 2 differs from these older lists, so the text holds one line with its old width,
    // 0.
    EXPECT_TRUE(doc.MakeSizeUndoText({0, 0, 0}, {70, 0}, &out));
    EXPECT_EQ(out.sText, QStringLiteral("0 2 0\n"));
    EXPECT_EQ(out.nKind, KvarUndoSizes);

    const QList<KvarPair> aligns = doc.Sheet().arAlign, starts = doc.Sheet().arSpanStart, ends = doc.Sheet().arSpanEnd;
    doc.EditSheet().arAlign[4] = {6, 4};
    doc.EditSheet().arSpanEnd[4] = {2, 1};
    ASSERT_TRUE(doc.MakeAlignUndoText(aligns, starts, ends, &out));
    // Lists 0 and 2 are alignment and span end; the unchanged span starts, list 1, get no line.
    EXPECT_EQ(out.sText, QStringLiteral("0 4 0 0\n2 4 0 0\n"));
    doc.ApplyAlignUndoText(out);
    EXPECT_EQ(doc.Sheet().arAlign, aligns);
    EXPECT_EQ(doc.Sheet().arSpanEnd, ends);

    const QList<KvarPair> styles = doc.Sheet().arLineStyle, colors = doc.Sheet().arLineColor;
    const QList<qint32> backgrounds = doc.Sheet().arBkColor;
    // Line styles and colors belong to grid points, 4 x 3 = 12 here, so 11 is the last;
    // backgrounds belong to the six cells.
    doc.EditSheet().arLineStyle[11] = {2, 3};
    doc.EditSheet().arLineColor[0] = {0xFF, 0};
    doc.EditSheet().arBkColor[5] = 0xFFFF;
    ASSERT_TRUE(doc.MakeLineUndoText(styles, colors, backgrounds, &out));
    EXPECT_EQ(out.nKind, KvarUndoLines);
    doc.ApplyLineUndoText(out);
    EXPECT_EQ(doc.Sheet().arLineStyle, styles);
    EXPECT_EQ(doc.Sheet().arLineColor, colors);
    EXPECT_EQ(doc.Sheet().arBkColor, backgrounds);
}
