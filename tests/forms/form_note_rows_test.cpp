/*
 * Pins down how CFormNoteRows, which holds positions, texts and marks row by row, answers indexes
 * outside its rows and fields, and how a row's mark string grows. The cases build their rows with
 * AppendRow and then read and write by row and field.
 */
#include "forms/form_note_rows.h"
#include "qstring_printer.h"

#include <gtest/gtest.h>

namespace {

// Two note rows: fields at layout positions 4 and 7, then one at 2.
CFormNoteRows TwoNoteRows()
{
    CFormNoteRows rows;
    rows.AppendRow({4, 7}, {QStringLiteral("甲"), QStringLiteral("乙")}, QStringLiteral("00"));
    rows.AppendRow({2}, {QString()}, QStringLiteral("0"));
    return rows;
}

TEST(FormNoteRowsTest, ReadsOutsideTheFieldsGiveNothingAndWritesThereChangeNothing)
{
    CFormNoteRows rows = TwoNoteRows();
    EXPECT_EQ(rows.RowCount(), 2);
    EXPECT_EQ(rows.FieldCount(0), 2);
    EXPECT_EQ(rows.Position(0, 1), 7);
    EXPECT_EQ(rows.Text(0, 1), QStringLiteral("乙"));
    // The copy is the yardstick for the writes below: one that landed in a neighbouring cell would
    // make the two differ.
    const CFormNoteRows before = rows;
    const struct
    {
        int row;
        int field;
    } outside[] = {{-1, 0}, {2, 0}, {0, -1}, {0, 2}, {1, 1}};
    EXPECT_EQ(rows.FieldCount(2), 0);
    for (const auto& o : outside) {
        EXPECT_EQ(rows.Position(o.row, o.field), -1) << o.row << ',' << o.field;
        EXPECT_TRUE(rows.Text(o.row, o.field).isNull()) << o.row << ',' << o.field;
        rows.SetText(o.row, o.field, QStringLiteral("x"));
    }
    EXPECT_EQ(rows, before);
    rows.SetText(1, 0, QStringLiteral("丙"));
    EXPECT_EQ(rows.Text(1, 0), QStringLiteral("丙"));
    EXPECT_EQ(rows.Text(0, 0), QStringLiteral("甲"));
}

TEST(FormNoteRowsTest, AMarkPadsTheRowsMarksUpToItsField)
{
    CFormNoteRows rows;
    rows.AppendRow({0, 1, 2}, {QString(), QString(), QString()}); // no marks yet
    // The row's mark string is empty, so fields 0 and 1 are filled with 0 first.
    rows.SetMark(0, 2, true);
    EXPECT_EQ(rows.Marks(0), QStringLiteral("001"));
    rows.SetMark(0, 0, true);
    // Clearing writes 0 in place and does not shorten the string: 001, then 101, then 100.
    rows.SetMark(0, 2, false);
    EXPECT_EQ(rows.Marks(0), QStringLiteral("100"));
    rows.SetMark(1, 0, true); // no such row
    rows.SetMark(0, -1, true);
    EXPECT_EQ(rows.RowCount(), 1);
    EXPECT_EQ(rows.Marks(0), QStringLiteral("100"));
    EXPECT_TRUE(rows.Marks(1).isEmpty());
}

} // namespace
