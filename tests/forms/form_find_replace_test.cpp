/*
 * Runs CFormFindReplace over a small in-memory table and checks which cells it finds and
 * overwrites. SetFind supplies the text for FindInRange and FindNext, SetReplace a separate pair
 * of texts for ReplaceIn. The two searches take row and column by reference and move them to the
 * hit, while ReplaceIn is handed its own range and start cell. Expected positions are QPoints, so
 * they read column first.
 */
#include "fake_body_cells.h"
#include "forms/form_find_replace.h"
#include "qstring_printer.h"

#include <gtest/gtest.h>

namespace {

QList<QStringList> FruitTable()
{
    // Row 2 has no third cell.
    return {{QStringLiteral("苹果"), QStringLiteral("梨"), QStringLiteral("青苹果")},
            {QStringLiteral("桃"), QStringLiteral("苹果"), QStringLiteral("苹果汁")},
            {QStringLiteral("苹果"), QStringLiteral("李")}};
}

TEST(FormFindReplaceTest, FindInRangeLooksAtTheFirstCellFirstAndTheLastAtTheEnd)
{
    CFakeBodyCells cells(FruitTable());
    CFormFindReplace find;
    find.SetFind(QStringLiteral("苹果"), false);
    // The range reads left, top, right, bottom: columns 1 and 2 of rows 0 and 1. The scan goes row
    // by row, so it passes 梨 and stops at 青苹果 in row 0, before it gets to the 苹果 in row 1.
    find.SetSearchRange(CFormSearchRange(1, 0, 2, 1));
    int row = -1, column = -1;
    ASSERT_TRUE(find.FindInRange(cells, row, column));
    EXPECT_EQ(QPoint(column, row), QPoint(2, 0));

    // Only the range's last cell matches: found at the end of the scan.
    find.SetFind(QStringLiteral("苹果汁"), true);
    ASSERT_TRUE(find.FindInRange(cells, row, column));
    EXPECT_EQ(QPoint(column, row), QPoint(2, 1));

    // Nothing matches: the cell stays; a missing cell never matches.
    find.SetFind(QStringLiteral("李"), false);
    row = column = 7;
    // Column 2 of rows 1 and 2: 李 stands in column 1, outside it, and row 2 ends before column 2.
    find.SetSearchRange(CFormSearchRange(2, 1, 2, 2));
    EXPECT_FALSE(find.FindInRange(cells, row, column));
    EXPECT_EQ(QPoint(column, row), QPoint(7, 7));
}

TEST(FormFindReplaceTest, FindNextWrapsSkipsTheStartAndNeedsAFindText)
{
    CFakeBodyCells cells(FruitTable());
    CFormFindReplace find;
    find.SetSearchRange(CFormSearchRange(0, 0, 2, 2));
    int row = 0, column = 0;
    EXPECT_FALSE(find.CanFindNext());
    EXPECT_FALSE(find.FindNext(cells, row, column));

    struct Case
    {
        QString text;
        bool whole;
        QPoint from, found; // (column, row); found == from: none
    } cases[] = {
        {QStringLiteral("苹果"), true, {0, 0}, {1, 1}},
        {QStringLiteral("苹果"), false, {0, 0}, {2, 0}},
        // Past the last cell on at the first; the start cell comes last and
        // is not taken.
        {QStringLiteral("苹果"), true, {0, 2}, {0, 0}},
        {QStringLiteral("苹果汁"), true, {2, 1}, {2, 1}},
        {QStringLiteral("李"), false, {0, 0}, {1, 2}},
    };
    // Traced for the first case: after (0, 0) come 梨, 青苹果, which merely contains the text, and 桃,
    // then the whole 苹果 at (1, 1).
    for (const Case& c : cases) {
        find.SetFind(c.text, c.whole);
        row = c.from.y();
        column = c.from.x();
        EXPECT_EQ(find.FindNext(cells, row, column), c.found != c.from) << c.text.toStdString();
        EXPECT_EQ(QPoint(column, row), c.found) << c.text.toStdString();
    }
}

TEST(FormFindReplaceTest, ReplaceTouchesOnlyEditableMatchingCellsAndCountsWhatWasStored)
{
    CFakeBodyCells cells(FruitTable());
    cells.readOnly = {QPoint(0, 0)};
    cells.refused = {QPoint(1, 1)};
    CFormFindReplace find;
    find.SetFind(QStringLiteral("梨"), false);
    find.SetReplace(QStringLiteral("苹果"), QStringLiteral("柿"), false);
    EXPECT_EQ(find.FindText(), QStringLiteral("梨"));
    // Cell (0, 0) is read-only and is not even tried. Cell (1, 1) is tried and so appears in
    // stored, but it refuses the text: four attempts count as 3 and its 苹果 stays.
    EXPECT_EQ(find.ReplaceIn(CFormSearchRange(0, 0, 2, 2), 0, 0, cells), 3);
    EXPECT_EQ(cells.stored, (QList<QPoint>{{2, 0}, {1, 1}, {2, 1}, {0, 2}}));
    EXPECT_EQ(cells.Rows(), (QList<QStringList>{{QStringLiteral("苹果"), QStringLiteral("梨"), QStringLiteral("青柿")},
                                                {QStringLiteral("桃"), QStringLiteral("苹果"), QStringLiteral("柿汁")},
                                                {QStringLiteral("柿"), QStringLiteral("李")}}));

    // Whole matching takes only cells that are the text, visiting from the
    // start cell; no replace-find text replaces nothing.
    CFakeBodyCells again(FruitTable());
    find.SetReplace(QStringLiteral("苹果"), QStringLiteral("柿"), true);
    EXPECT_TRUE(find.IsWholeMatch());
    // The start is passed as row 1, column 2. That cell holds 苹果汁, no whole match, so row 2 gives
    // the first hit and the scan wraps to rows 0 and 1 for the others.
    EXPECT_EQ(find.ReplaceIn(CFormSearchRange(0, 0, 2, 2), 1, 2, again), 3);
    EXPECT_EQ(again.stored, (QList<QPoint>{{0, 2}, {0, 0}, {1, 1}}));
    find.SetReplace(QString(), QStringLiteral("柿"), false);
    EXPECT_EQ(find.ReplaceIn(CFormSearchRange(0, 0, 2, 2), 0, 0, again), 0);
    EXPECT_EQ(again.stored.size(), 3);
}

} // namespace
