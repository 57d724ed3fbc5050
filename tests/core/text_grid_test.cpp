#include "core/text/text_grid.h"

#include "qstring_printer.h"

#include <gtest/gtest.h>

namespace {

TEST(TextGrid, RowsAndColumns)
{
    struct Case
    {
        const char* text;
        int rows;
        int columns;
    } cases[] = {
        {"", 1, 1},
        {"abc", 1, 1},
        {"a\n", 1, 1},
        {"a\tb\tc\nd\te\tf\n", 2, 3},
        {"a\tb", 0, 2},             // TABs and no line feed: no row
        {"a\t", 0, 1},              // a TAB at the very end does not count
        {"a\tb\t\n", 1, 3},         // before the line feed it does
        {"a\nb\tc\td\ne", 2, 3},    // the widest line decides
        {"\n\n", 2, 1},
    };
    for (const Case& c : cases) {
        const TextGridSize size = CountTextGrid(QString::fromUtf8(c.text));
        EXPECT_EQ(size.rows, c.rows) << c.text;
        EXPECT_EQ(size.columns, c.columns) << c.text;
    }
}

TEST(TextGrid, CellsKeepCarriageReturns)
{
    const QString text = QStringLiteral("a\tb\r\nc\t\td\n");
    EXPECT_EQ(GetTextGridCell(text, 0, 0), QStringLiteral("a"));
    EXPECT_EQ(GetTextGridCell(text, 0, 1), QStringLiteral("b\r"));
    EXPECT_EQ(GetTextGridCell(text, 0, 2), QString());
    EXPECT_EQ(GetTextGridCell(text, 1, 1), QString());
    EXPECT_EQ(GetTextGridCell(text, 1, 2), QStringLiteral("d"));
    EXPECT_EQ(GetTextGridCell(text, 2, 0), QString());
    EXPECT_EQ(GetTextGridCell(QStringLiteral("x"), 0, 0), QStringLiteral("x"));
}
} // namespace
