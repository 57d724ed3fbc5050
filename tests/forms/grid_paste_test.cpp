/*
 * Checks how pasted text is split into lines and cells and where these land in a table body. The
 * first test takes the text grid functions as its reference. The other two start from a body
 * column and the body's column count, and check the cells to enter and the message about what
 * found no place.
 */
#include "forms/grid_paste.h"

#include "core/text/text_grid.h"

#include <QList>

#include <gtest/gtest.h>

namespace {

// Writes each piece as "column:text", so that one list comparison checks target, text and order of
// entry.
QStringList Pieces(const QList<CGridPaste::Piece>& pieces)
{
    QStringList out;
    for (const CGridPaste::Piece& p : pieces)
        out << QStringLiteral("%1:%2").arg(p.column).arg(p.text);
    return out;
}

} // namespace

TEST(GridPaste, CellsAreTheCellsOfTheTextGrid)
{
    // The text split once gives every cell the text grid reads from it.
    const char* texts[] = {"", "x", "x\n", "a\tb\nc\n", "a\t\tb\r\n\tc\t\n", "a\tb", "a\tb\nc\td\te", "\n\n", "a\t"};
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        const QString text = QString::fromUtf8(t);
        const CGridPaste paste(text);
        const TextGridSize size = CountTextGrid(text);
        EXPECT_EQ(paste.Lines(), size.rows);
        EXPECT_EQ(paste.Columns(), size.columns);
        // Both loops run to size + 1, so positions outside the grid must agree too, even for the
        // empty text.
        for (int line = 0; line <= size.rows + 1; ++line)
            for (int column = 0; column <= size.columns + 1; ++column)
                EXPECT_EQ(paste.Cell(line, column), GetTextGridCell(text, line, column)) << line << "," << column;
    }
    EXPECT_TRUE(CGridPaste(QStringLiteral("x")).IsOneCell());
    EXPECT_TRUE(CGridPaste(QStringLiteral("x\n")).IsOneCell());
    EXPECT_FALSE(CGridPaste(QStringLiteral("x\ny\n")).IsOneCell());
}

TEST(GridPaste, WhereLinesAndCellsGo)
{
    struct Case
    {
        const char* what;
        const char* text;
        int column;      // the current body column
        int columnCount; // the body's columns
        bool wholeRows;
        QStringList firstLine; // "column:text" in the order entered
    };
    // Cells to be emptied come before those with text: "p\t\tr" gives column 1, then 0 and 2. The
    // widest line sets the width, so the lone p of a three-column paste also empties columns 1 and
    // 2.
    const Case cases[] = {
        {"as wide as the body", "p\t\tr\n", 0, 3, true, {"1:", "0:p", "2:r"}},
        {"wider", "p\tq\tr\ts\n", 0, 3, true, {"0:p", "1:q", "2:r"}},
        {"narrower", "p\tq\n", 0, 3, false, {"0:p", "1:q"}},
        {"a short line clears the rest", "p\nq\tr\ts\n", 0, 3, true, {"1:", "2:", "0:p"}},
        {"from the second column, clipped", "\tq\tr\n", 1, 3, false, {"1:", "2:q"}},
        {"from the last column", "p\tq\n", 2, 3, false, {"2:p"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CGridPaste paste(QString::fromUtf8(c.text));
        EXPECT_EQ(paste.InsertsWholeRows(c.column, c.columnCount), c.wholeRows);
        EXPECT_EQ(Pieces(paste.LineCells(0, c.column, c.columnCount)), c.firstLine);
    }
}

TEST(GridPaste, WhatFindsNoPlaceIsNamed)
{
    struct Case
    {
        const char* what;
        const char* text;
        // Number of pasted lines that got a row. Text too far right in a later line is covered by
        // the line message alone.
        int placed;
        // Counted from 0 in the body, while messages count from 1 in the pasted text: "a\tb" at
        // column 2 of three loses its column 2.
        int column;
        const char* message;
    };
    // A body of three columns.
    const Case cases[] = {
        {"all placed", "a\tb\tc\n", 1, 0, ""},
        {"empty columns beyond", "a\tb\tc\t\t\n", 1, 0, ""},
        {"one column beyond", "a\tb\n", 1, 2, "粘贴内容的第2栏超出表格的最后一栏，没有粘贴！"},
        {"columns beyond up to the last holding text", "a\tb\tc\t\td\t\n\t\t\t\t\te\n", 2, 0,
         "粘贴内容的第4至6栏超出表格的最后一栏，没有粘贴！"},
        {"text beyond only in a line left out", "a\nb\tc\td\te\n", 1, 0,
         "粘贴内容的第2行超出表格的最后一行，没有粘贴！"},
        {"lines and columns", "a\tb\tc\n\n\n", 1, 1,
         "粘贴内容的第2至3行超出表格的最后一行，没有粘贴！\n粘贴内容的第3栏超出表格的最后一栏，没有粘贴！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CGridPaste(QString::fromUtf8(c.text)).LeftOut(c.placed, c.column, 3), QString::fromUtf8(c.message));
    }
}
