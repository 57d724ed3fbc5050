/*
 * Drives CFormCellFill against an in-memory table: one test decides which clipboard texts count as
 * a single cell, the others fill a rectangle and a column with one value. After a fill they
 * compare both the log of attempted stores and the resulting texts, so a store tried on a skipped
 * cell would show even if it changed nothing.
 */
#include "fake_body_cells.h"
#include "forms/form_cell_fill.h"
#include "qstring_printer.h"

#include <gtest/gtest.h>

namespace {

TEST(FormCellFillTest, OnlyAClipboardTextOfOneCellFillsCells)
{
    // One trailing line break ends the row and adds no cell, while a tab makes a second cell even
    // when nothing follows it. An empty text passes as one empty cell.
    const struct
    {
        QString clipboard;
        bool single;
        QString value;
    } cases[] = {
        {QStringLiteral("甲\n"), true, QStringLiteral("甲")}, {QStringLiteral("甲\t\n"), false, QString()},
        {QStringLiteral("甲"), true, QStringLiteral("甲")},   {QString(), true, QString()},
        {QStringLiteral("甲\t乙\n"), false, QString()},       {QStringLiteral("甲\n乙\n"), false, QString()},
        {QStringLiteral("甲\t乙"), false, QString()},
    };
    for (const auto& c : cases) {
        // The marker shows that a rejected text leaves the caller's value untouched.
        QString value = QStringLiteral("-");
        EXPECT_EQ(CFormCellFill::SingleClipboardCell(c.clipboard, value), c.single) << c.clipboard.toStdString();
        EXPECT_EQ(value, c.single ? c.value : QStringLiteral("-")) << c.clipboard.toStdString();
    }
}

TEST(FormCellFillTest, FillRectSkipsMissingAndReadOnlyCells)
{
    CFakeBodyCells cells({{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
                          {QStringLiteral("d")},
                          {QStringLiteral("e"), QStringLiteral("f"), QStringLiteral("g")}});
    cells.readOnly = {QPoint(2, 2)};
    // Rows 0 to 2, columns 1 to 2. Row 1 has just column 0, and (2, 2) is read-only, so three of
    // six cells are stored, row by row.
    CFormCellFill::FillRect(cells, 0, 1, 2, 2, QStringLiteral("x"));
    EXPECT_EQ(cells.stored, (QList<QPoint>{{1, 0}, {2, 0}, {1, 2}}));
    EXPECT_EQ(cells.Rows()[2], (QStringList{QStringLiteral("e"), QStringLiteral("x"), QStringLiteral("g")}));
}

TEST(FormCellFillTest, FillColumnSkipsEmptyAndReadOnlyRows)
{
    // Row 1 is empty, row 3 holds text only outside the filled column, row
    // 4 is read-only in the column, row 5 lies beyond the body rows.
    CFakeBodyCells cells({{QStringLiteral("源"), QString()},
                          {QString(), QString()},
                          {QString(), QStringLiteral("旧")},
                          {QString(), QStringLiteral("有")},
                          {QString(), QStringLiteral("有")},
                          {QString(), QStringLiteral("外")}});
    cells.readOnly = {QPoint(0, 4)};
    // Column 0 of a body of 5 rows and 2 columns. Row 0 is stored again although it already holds
    // the value.
    CFormCellFill::FillColumn(cells, 0, 5, 2, QStringLiteral("源"));
    EXPECT_EQ(cells.stored, (QList<QPoint>{{0, 0}, {0, 2}, {0, 3}}));
    QStringList column;
    for (const QStringList& row : cells.Rows())
        column << row[0];
    EXPECT_EQ(column, (QStringList{QStringLiteral("源"), QString(), QStringLiteral("源"), QStringLiteral("源"),
                                   QString(), QString()}));
}

} // namespace
