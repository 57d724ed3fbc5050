/*
 * Checks the totals row of a grid document, both as computed from scratch and as the document
 * keeps it between calls. CGridTotals::Compute reads the rows afresh for a range whose end is
 * exclusive, so it serves as the reference for GetTotals, which may answer from kept totals.
 * Changes made through the document must keep the two equal. Writing through MutableRows bypasses
 * that until InvalidateTotals is called, and some tests use this to see whether a kept result was
 * reused.
 */
#include "core/app/message_sink.h"
#include "forms/form_column.h"
#include "forms/grid_totals.h"
#include "grid_test_doc.h"
#include "qstring_printer.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
// Only the width is set, because the choice of the caption column compares widths.
GridTestColumn Text(int width)
{
    GridTestColumn c;
    c.width = width;
    return c;
}

// The total decides how the column is totalled, while kind and formula matter for computed
// columns. Both decimal limits are 2, so 1238 is displayed as 1,238.00.
GridTestColumn Number(int total, int kind = 0, const QString& formula = QString())
{
    GridTestColumn c;
    c.type = QStringLiteral("NUMBER");
    c.align = QStringLiteral("RIGHT");
    c.lessDecimals = 2;
    c.moreDecimals = 2;
    c.total = total;
    c.kind = kind;
    c.formula = formula;
    return c;
}
} // namespace

TEST(GridTotalsTest, SumsOverTheRangeAndFormulasOnTheSums)
{
    CRecordingSink sink;
    GridTestDoc doc;
    // Formulas count columns from 1, so #c2 and #c3 are the cells at indexes 1 and 2. The last
    // column has numbers but no total.
    doc.SetColumns({Text(8), Number(CFormColumn::TotalSum), Number(CFormColumn::TotalSum),
                    Number(CFormColumn::TotalFormula, CFormColumn::KindComputed, QStringLiteral("#c2+#c3")),
                    Number(CFormColumn::TotalNone)});
    doc.SetRows({{"a", "1", "10", "11", "5"}, {"b", "2.5", "20", "22.5", "5"}, {"c", "1234.5", "0", "1234.5", "5"}});

    // Column 1 adds 1 + 2.5 + 1234.5 = 1238 and column 2 adds 10 + 20 + 0 = 30. The formula on
    // these sums gives 1268.
    const QStringList all = CGridTotals::Compute(doc, 0, 3);
    EXPECT_EQ(all[1], "1238");
    EXPECT_EQ(all[2], "30");
    EXPECT_EQ(all[3], "1268");
    EXPECT_EQ(CGridTotals::Display(doc, 1, all[1]), "1,238.00");

    // One page of rows 1 .. 2 only; a range past the rows stops at the end.
    const QStringList page = CGridTotals::Compute(doc, 1, 9);
    // Rows 1 and 2 give 2.5 + 1234.5 = 1237, and with 20 from the next column the formula gives
    // 1257.
    EXPECT_EQ(page[1], "1237");
    EXPECT_EQ(page[3], "1257");
    EXPECT_TRUE(sink.Texts().isEmpty());
}

TEST(GridTotalsTest, TheDocumentKeepsItsTotalsUntilItsRowsChange)
{
    GridTestDoc doc;
    doc.SetColumns({Text(8), Number(CFormColumn::TotalSum)});
    doc.SetRows({{"a", "1"}, {"b", "2"}});
    EXPECT_EQ(doc.GetTotals(0, 2)[1], "3");

    // Kept while nothing goes through the document...
    doc.MutableRows().setCell(0, 1, QStringLiteral("5"));
    // Still 3 although the cells now add up to 5 + 2 = 7, which shows that the kept result was
    // returned.
    EXPECT_EQ(doc.GetTotals(0, 2)[1], "3");
    doc.InvalidateTotals();
    EXPECT_EQ(doc.GetTotals(0, 2)[1], "7");
    // ...and computed afresh for another range or after a change through it.
    EXPECT_EQ(doc.GetTotals(1, 2)[1], "2");
    doc.SetCellData(1, 1, QStringLiteral("TEXT"), QStringLiteral("10"));
    EXPECT_EQ(doc.GetTotals(1, 2)[1], "10");
    doc.AppendRows(1);
    doc.SetCellData(2, 1, QStringLiteral("TEXT"), QStringLiteral("1"));
    // All three rows count: 5 written directly, 10 set through the document and 1 in the appended
    // row.
    EXPECT_EQ(doc.GetTotals(0, 3)[1], "16");
}

TEST(GridTotalsTest, TheDocumentsRowOperationsKeepItsTotals)
{
    GridTestDoc doc;
    doc.SetColumns({Text(8), Number(CFormColumn::TotalSum)});
    // Each row can now hold two cells after its two shown ones. Row 0 starts with one of them and
    // row 1 with both.
    doc.MutableColumns().SetExtraCells(2);
    doc.SetRows({{"a", "1", "x"}, {"b", "2", "y", "z"}});
    EXPECT_EQ(doc.GetTotals(0, 2)[1], "3");

    // A shown cell written through the document moves the kept totals.
    doc.SetCellText(1, 1, QStringLiteral("12"));
    EXPECT_EQ(doc.GetTotals(0, 2)[1], "13");

    // Extra cells are in no total: writing them leaves the kept totals (a
    // change made behind the document shows that they were not computed
    // again) and the row's shown cells.
    doc.MutableRows().setCell(0, 1, QStringLiteral("100"));
    doc.SetCellText(1, 2, QStringLiteral("w"));
    doc.SetExtraCells(0, {QStringLiteral("u"), QStringLiteral("v")});
    doc.SetExtraCells(1, {QStringLiteral("t")});
    doc.SetExtraCells(5, {QStringLiteral("t")}); // outside the rows: nothing
    // A fresh computation would give 100 + 12 = 112, so 13 proves that the extra cells left the
    // kept totals alone.
    EXPECT_EQ(doc.GetTotals(0, 2)[1], "13");
    // Row 0 grows to take u and v. Row 1 was given a single extra cell, so t replaces w and the z
    // behind it stays.
    EXPECT_EQ(doc.Rows().toList(), (QList<QStringList>{{"a", "100", "u", "v"}, {"b", "12", "t", "z"}}));

    doc.SetRowMark(1, QStringLiteral("01"));
    doc.SetRowMark(2, QStringLiteral("11")); // outside the rows: nothing
    // Row 0 was never marked and reads as an empty string. The write to row 2 did not lengthen the
    // list.
    EXPECT_EQ(doc.Rows().marks(), (QStringList{QString(), "01"}));
}

// The formula opens a comment that never ends. The plain sum beside it must still come out, and no
// message may appear.
TEST(GridTotalsTest, FormulaErrorsAreNotReportedByTheTotalsRow)
{
    CRecordingSink sink;
    GridTestDoc doc;
    doc.SetColumns({Text(8), Number(CFormColumn::TotalSum),
                    Number(CFormColumn::TotalFormula, CFormColumn::KindComputed, QStringLiteral("/* open"))});
    doc.SetRows({{"a", "4", ""}});
    const QStringList totals = CGridTotals::Compute(doc, 0, 1);
    EXPECT_EQ(totals[1], "4");
    EXPECT_TRUE(sink.Texts().isEmpty());
}

TEST(GridTotalsTest, CaptionColumnAndText)
{
    GridTestDoc doc;
    // Total columns before any text column are passed over; the widest text
    // column before the next total column wins (first of equals).
    doc.SetColumns({Number(1), Text(6), Text(10), Text(10), Number(1), Text(30)});
    // The text column of width 30 stands after the next total column, at index 4, so it cannot win
    // over the first one of width 10.
    EXPECT_EQ(CGridTotals::CaptionColumn(doc), 2);
    doc.SetColumns({Number(1), Number(1)});
    EXPECT_EQ(CGridTotals::CaptionColumn(doc), -1);

    // The flag picks the word and the width sets the gap between its two characters: none at 6,
    // two spaces at 10, four at 16.
    EXPECT_EQ(CGridTotals::CaptionText(6, false), QStringLiteral("合计"));
    EXPECT_EQ(CGridTotals::CaptionText(6, true), QStringLiteral("累计"));
    EXPECT_EQ(CGridTotals::CaptionText(10, false), QStringLiteral("合  计"));
    EXPECT_EQ(CGridTotals::CaptionText(16, true), QStringLiteral("累    计"));
}

TEST(GridTotalsTest, EditsKeepTheTotalsEqualToAFullComputation)
{
    // The edits below capture this string by reference, so it has to outlive them.
    const QString text = QStringLiteral("TEXT");
    struct Edit
    {
        const char* what;
        std::function<void(GridTestDoc&)> apply;
    };
    // The order matters, since every edit works on what the earlier ones left: a cell is emptied
    // before it is filled again, and a value is set before it is repeated.
    const Edit edits[] = {
        {"a number", [&](GridTestDoc& d) { d.SetCellData(0, 1, text, QStringLiteral("7.75")); }},
        {"a number in another column", [&](GridTestDoc& d) { d.SetCellData(2, 2, text, QStringLiteral("0.3")); }},
        {"emptied", [&](GridTestDoc& d) { d.SetCellData(1, 1, text, QString()); }},
        {"an empty cell filled", [&](GridTestDoc& d) { d.SetCellData(1, 1, text, QStringLiteral("12")); }},
        {"a text in a number column", [&](GridTestDoc& d) { d.SetCellData(3, 2, text, QStringLiteral("abc")); }},
        {"a number with separators", [&](GridTestDoc& d) { d.SetCellData(3, 2, text, QStringLiteral("1,234.5")); }},
        {"the same value again", [&](GridTestDoc& d) { d.SetCellData(3, 2, text, QStringLiteral("1,234.5")); }},
        {"a text column", [&](GridTestDoc& d) { d.SetCellData(0, 0, text, QStringLiteral("zz")); }},
        {"a column without total", [&](GridTestDoc& d) { d.SetCellData(0, 4, text, QStringLiteral("99")); }},
        {"a computed cell", [&](GridTestDoc& d) { d.SetCellData(2, 3, text, QStringLiteral("8")); }},
        {"rows inserted", [&](GridTestDoc& d) { d.InsertDeleteRows(2, -1, -2); }},
        {"a new row filled", [&](GridTestDoc& d) { d.SetCellData(0, 1, text, QStringLiteral("0.01")); }},
        {"rows deleted", [&](GridTestDoc& d) { d.InsertDeleteRows(0, 0, 1); }},
        {"rows appended and filled",
         [&](GridTestDoc& d) {
             // The value goes into the last of the new rows, so the next edit, which drops one row
             // from the end, has to take -0.7 out of the sum again.
             d.AppendRows(2);
             d.SetCellData(d.GetRowCount() - 1, 2, text, QStringLiteral("-0.7"));
         }},
        {"rows dropped from the end", [&](GridTestDoc& d) { d.AppendRows(-1); }},
        {"a head note", [&](GridTestDoc& d) { d.SetCellData(0, 0, QStringLiteral("HEAD"), QStringLiteral("x")); }},
        {"a cell outside the page", [&](GridTestDoc& d) { d.SetCellData(0, 2, text, QStringLiteral("4.5")); }},
    };
    // The whole form, and one page of it.
    const std::pair<int, int> ranges[] = {{0, 1000}, {1, 3}};
    // The first range ends far past the rows and so takes in appended ones. The second leaves out
    // row 0, where the last edit writes.
    for (const auto& [first, end] : ranges) {
        GridTestDoc doc;
        // The computed cells start empty, so their total has to come from the sums: 4.75 * 2 +
        // 30.3 = 39.8 before any edit.
        doc.SetColumns({Text(8), Number(CFormColumn::TotalSum), Number(CFormColumn::TotalSum),
                        Number(CFormColumn::TotalFormula, CFormColumn::KindComputed, QStringLiteral("#c2*2+#c3")),
                        Number(CFormColumn::TotalNone)});
        doc.SetRows({{"a", "1.25", "10", "", "5"}, {"b", "2.5", "20", "", "5"}, {"c", "-3", "0.1", "", "5"},
                     {"d", "4", "0.2", "", "5"}});
        doc.SetNotes(GridTestNotes({}, {{QString()}}), CFormNoteRows());
        // Fills the kept totals before the first edit. Without this call that edit would have
        // nothing to bring up to date.
        doc.GetTotals(first, end);
        for (const Edit& e : edits) {
            SCOPED_TRACE(e.what);
            e.apply(doc);
            const QStringList kept = doc.GetTotals(first, end);
            // The whole lists are compared, so the formula total and the columns without a total
            // must match as well.
            EXPECT_EQ(kept, CGridTotals::Compute(doc, first, end)) << first << ".." << end;
        }
    }
}

TEST(GridTotalsTest, RunningTotalsPageAfterPageEqualAFullComputation)
{
    GridTestDoc doc;
    doc.SetColumns({Text(8), Number(CFormColumn::TotalSum),
                    Number(CFormColumn::TotalFormula, CFormColumn::KindComputed, QStringLiteral("#c2*3"))});
    QList<QStringList> rows;
    // The 23 values rise from -2.00 to 6.14, so the sums take in both signs and the fifth page is
    // only partly filled.
    for (int r = 0; r < 23; ++r)
        rows.append({QStringLiteral("r"), QString::number(r * 0.37 - 2, 'f', 2), QString()});
    doc.SetRows(rows);
    // Pages of 5 rows, then past the end, then an earlier page again.
    for (int end : {5, 10, 15, 20, 25, 30, 10}) {
        SCOPED_TRACE(end);
        // Ends 25 and 30 both cover the same 23 rows, and the final 10 asks for less than was
        // summed before.
        EXPECT_EQ(doc.GetTotals(0, end), CGridTotals::Compute(doc, 0, end));
    }
    // Row 3 lies inside the range asked for last, 0 to 10. Its change from -0.89 to 100 must still
    // be counted when the range then grows to 15.
    doc.SetCellData(3, 1, QStringLiteral("TEXT"), QStringLiteral("100"));
    EXPECT_EQ(doc.GetTotals(0, 15), CGridTotals::Compute(doc, 0, 15));
}

// Opening a form computes its column formulas and formats its numbers, each
// a pass over every row that keeps the totals it read; the totals row then
// equals a full computation over the rows as they are after each pass (the
// formatting rounds 1.239 to 1.24 and reads 1,000, so the sums change).
TEST(GridTotalsTest, TheTotalsKeptByTheOpeningPassesEqualAFullComputation)
{
    struct Case
    {
        const char* what;
        bool formulas;
        bool format;
    };
    const Case cases[] = {
        {"formulas computed", true, false},
        {"numbers formatted", false, true},
        {"both, as a form opens", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GridTestDoc doc;
        // Unlike the formula totals above, the computed column is summed from its cells, so its
        // total depends on the formula pass having filled them.
        doc.SetColumns({Text(8), Number(CFormColumn::TotalSum), Number(CFormColumn::TotalSum),
                        Number(CFormColumn::TotalSum, CFormColumn::KindComputed, QStringLiteral("#c2*3+#c3")),
                        Number(CFormColumn::TotalNone)});
        // The number columns mix empty cells, a text and a number with a separator, so the passes
        // meet more than plain numbers.
        doc.SetRows({{"a", "1.239", "10", "", "5"},
                     {"b", "2.5", "", "", "5"},
                     {"c", "-2", "0.1", "", "x"},
                     {"d", "abc", "1,000", "", "5"}});
        const QStringList before = CGridTotals::Compute(doc, 0, 4);
        if (c.formulas)
            doc.ComputeFormulas();
        if (c.format)
            doc.FormatNumberColumns();
        const QStringList computed = CGridTotals::Compute(doc, 0, 4);
        // Makes sure the passes changed a total. Otherwise totals kept from before them would pass
        // the checks below as well.
        EXPECT_NE(computed, before);
        // An end past the last row is the last row.
        EXPECT_EQ(doc.GetTotals(0, 4), computed);
        EXPECT_EQ(doc.GetTotals(0, 5), computed);
        // Another range than the one just read, covering only rows b and c.
        EXPECT_EQ(doc.GetTotals(1, 3), CGridTotals::Compute(doc, 1, 3));
    }
}
