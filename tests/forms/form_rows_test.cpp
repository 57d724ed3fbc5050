/*
 * Holds CFormRows against plain lists of strings. Rows may differ in length, each has a mark
 * string of its own, and both must survive inserting, removing and editing. Reads outside the rows
 * give null or empty results and writes there are ignored.
 */
#include "forms/form_rows.h"
#include "qstring_printer.h"

#include <gtest/gtest.h>

namespace {
// Takes two 16-bit units in a QString, so storage that counted characters instead of units would
// cut it.
const QString kPair = QString::fromUcs4(U"\U00020BB7"); // a character outside the 16-bit range

TEST(FormRowsTest, RowsKeepTheirCellsWhateverTheText)
{
    // A row without cells must stay distinct from a row with one empty cell. The tab, newline and
    // zero character would break storage that relied on a separator or terminator.
    const QList<QStringList> cases = {
        {},
        {QString()},
        {QStringLiteral("000123"), QStringLiteral("商品名称"), QString(), QStringLiteral("12.50")},
        {QString(), QString(), QStringLiteral("a\tb\nc")},
        {kPair, QStringLiteral("é") + kPair + QStringLiteral("x"), QString(QChar(0))},
        {QString(70000, QLatin1Char('x')), QStringLiteral("尾"), QString()}, // past 16-bit offsets
    };
    const CFormRows rows(cases);
    ASSERT_EQ(rows.size(), cases.size());
    EXPECT_EQ(rows.toList(), cases);
    for (int r = 0; r < cases.size(); ++r) {
        EXPECT_EQ(rows.cellCount(r), cases[r].size()) << r;
        for (int c = 0; c < cases[r].size(); ++c)
            EXPECT_EQ(rows.cell(r, c), cases[r][c]) << r << ',' << c;
    }
    // Outside the rows or a row's cells reads as nothing.
    EXPECT_TRUE(rows.cell(2, 4).isNull());
    EXPECT_TRUE(rows.cell(-1, 0).isNull());
    EXPECT_TRUE(rows.cell(cases.size(), 0).isNull());
    EXPECT_TRUE(rows.value(cases.size()).isEmpty());
    EXPECT_EQ(rows.cellCount(cases.size()), 0);
}

TEST(FormRowsTest, EditsTouchOnlyTheirCellOrRows)
{
    CFormRows rows{{"a", "b", "c"}, {"d", "e"}};
    rows.setCell(0, 1, QStringLiteral("长一些的文字"));
    rows.setCell(1, 0, QString());
    rows.setCell(1, 2, QStringLiteral("beyond")); // outside the row: ignored
    rows.setCell(5, 0, QStringLiteral("beyond"));
    // A null QString compares equal to "", so this does not tell whether the cleared cell reads
    // back as null or as empty.
    EXPECT_EQ(rows.toList(), (QList<QStringList>{{"a", "长一些的文字", "c"}, {"", "e"}}));

    rows.insert(1, {"x"});
    rows.append({"y", "z"});
    rows.setRow(0, {"p", "q"});
    EXPECT_EQ(rows.toList(), (QList<QStringList>{{"p", "q"}, {"x"}, {"", "e"}, {"y", "z"}}));
    // The arguments are the first row and a count, so {"x"} and {"", "e"} go.
    rows.remove(1, 2);
    EXPECT_EQ(rows.toList(), (QList<QStringList>{{"p", "q"}, {"y", "z"}}));
    QList<QStringList> seen;
    for (const QStringList& row : rows)
        seen.append(row);
    EXPECT_EQ(seen, rows.toList());
    rows.clear();
    EXPECT_TRUE(rows.isEmpty());
}

TEST(FormRowsTest, EachRowKeepsItsMarkAsRowsComeAndGo)
{
    CFormRows rows;
    rows.append({"a"}, QStringLiteral("10"));
    rows.append({"b"}); // no mark given: an empty one
    rows.insert(1, 2, {"x"}, QStringLiteral("00"));
    rows.insert(0, {"p"}, QStringLiteral("01"));
    // The rows are now p, a, x, x, b: the counted insert gave both copies of x the mark 00, and
    // the later insert at 0 shifted the others along with their marks.
    EXPECT_EQ(rows.marks(), (QStringList{"01", "10", "00", "00", ""}));

    rows.remove(1, 2); // "a" and the first "x" go with their marks
    // Replacing a row's cells, here even by a different number of them, leaves its mark 01 alone.
    rows.setRow(0, {"q", "r"});
    rows.setCell(1, 0, QStringLiteral("y"));
    rows.setMark(2, QStringLiteral("11"));
    rows.setMark(3, QStringLiteral("11")); // outside the rows: ignored
    EXPECT_EQ(rows.toList(), (QList<QStringList>{{"q", "r"}, {"y"}, {"b"}}));
    EXPECT_EQ(rows.marks(), (QStringList{"01", "00", "11"}));
    EXPECT_EQ(rows.mark(0), QStringLiteral("01"));
    EXPECT_TRUE(rows.mark(3).isNull());
    EXPECT_TRUE(rows.mark(-1).isNull());

    // Rows made from lists of cells have empty marks, one per row.
    const CFormRows made{{"a"}, {"b"}};
    EXPECT_EQ(made.marks(), (QStringList{QString(), QString()}));
    rows.clear();
    EXPECT_TRUE(rows.marks().isEmpty());
}
} // namespace
