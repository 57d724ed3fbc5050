/*
 * Runs one table of document states through the fifteen command rules and compares the answers as
 * a string of ones and zeros. Each case starts from its own document with a blank 4 x 4 sheet,
 * lets setUp change it and then has Flags ask the rules. Since a whole string is compared, a case
 * also proves that the rules it does not aim at keep their answer.
 */
#include "editor_fixture.h"

#include "report/editor/kvar_command_rules.h"

#include <gtest/gtest.h>

#include <functional>

namespace R = KvarCommandRules;

namespace {

struct RuleCase
{
    const char* name;
    std::function<void(CKvarDoc&)> setUp;
    // NotEmpty, Editable, insert, lines, span centre, left, F3, F5, F7, F8, copy, cut, paste, undo, redo
    const char* expected;
};

QString Flags(const CKvarDoc& d)
{
    // The order here must match the expected strings, so a rule added in the middle shifts the
    // digits of each case. Alignment is asked twice because its answers can part: with Ctrl areas
    // 6 is refused and 0 is still allowed.
    const bool rules[] = {R::NotEmpty(d),           R::Editable(d),     R::CanInsertRowsColumns(d),
                          R::CanSetLines(d),        R::CanAlign(d, 6),  R::CanAlign(d, 0),
                          R::CanShowChildValues(d), R::CanCalculate(d), R::CanAudit(d),
                          R::CanSummarise(d),       R::CanCopy(d),      R::CanCut(d),
                          R::CanPaste(d, true),     R::CanUndo(d),      R::CanRedo(d)};
    QString out;
    for (bool b : rules)
        out += b ? QLatin1Char('1') : QLatin1Char('0');
    return out;
}

// The common start of the sub-table cases. Those that need another state call it first and then
// override single settings, so a digit that differs from the plain sub-table row comes from that
// override.
void SubTable(CKvarDoc& d)
{
    d.SetSubTable(true);
    d.SetNumber(3);
    d.SetSubNumber(QStringLiteral("1"));
}

// A record that moves no change counter: the rules see the lists only.
CKvarUndoEntry UncountedEntry()
{
    CKvarUndoEntry e;
    e.nKind = KvarUndoRowsColumns;
    return e;
}

} // namespace

TEST(KvarCommandRules, EnableTable)
{
    const RuleCase cases[] = {
        {"plain sheet", [](CKvarDoc&) {}, "111111000000100"},
        {"empty sheet: only insert", [](CKvarDoc& d) { d.EditSheet() = BlankSheet(0, 0); }, "001011000000000"},
        {"900 rows", [](CKvarDoc& d) { d.EditSheet() = BlankSheet(900, 3); }, "110111000000100"},
        {"60 columns", [](CKvarDoc& d) { d.EditSheet() = BlankSheet(3, 60); }, "110111000000100"},
        {"read-only", [](CKvarDoc& d) { d.SetReadOnly(true); }, "100011000000000"},
        {"sub-table", SubTable, "111111111100100"},
        {"sub-table, fetch formulas: no audit",
         [](CKvarDoc& d) {
             SubTable(d);
             d.SetEditState(1);
         },
         "111111110100100"},
        {"sub-table, audit formulas: no calculation",
         [](CKvarDoc& d) {
             SubTable(d);
             d.SetEditState(2);
         },
         "111111101100100"},
        {"sub-table not yet stored",
         [](CKvarDoc& d) {
             SubTable(d);
             // Without the sub-number the F5, F7 and F8 digits drop to 0, while F3 stays on.
             d.SetSubNumber(QString());
         },
         "111111100000100"},
        {"sub-table of report files",
         [](CKvarDoc& d) {
             SubTable(d);
             d.SetNumber(-1);
             d.SetDatabaseFormat(false);
         },
         "111111111100100"},
        {"a range selected", [](CKvarDoc& d) { d.EditSheet().nSelMode = 2; }, "111111000011100"},
        {"Ctrl areas: no lines, no spans, no copy",
         [](CKvarDoc& d) {
             // Compared with the single range above, the extra area clears the digits for lines,
             // span centre, copy and cut; paste stays on.
             d.EditSheet().nSelMode = 2;
             d.EditSheet().arSelAreas.append(KvarRect{0, 0, 1, 1});
         },
         "111001000000100"},
        {"undo and redo records",
         [](CKvarDoc& d) {
             // The two records differ in the third argument: true puts the first on the undo side,
             // false the second on the redo side, so both last digits become 1.
             d.AddUndoRecord(UncountedEntry(), false, true, false);
             d.AddUndoRecord(UncountedEntry(), false, false, false);
         },
         "111111000000111"},
        {"read-only keeps its records",
         [](CKvarDoc& d) {
             d.AddUndoRecord(UncountedEntry(), false, true, false);
             d.AddUndoRecord(UncountedEntry(), false, false, false);
             // Set after the records are added, so the two zeros at the end come from the
             // read-only state and not from empty lists.
             d.SetReadOnly(true);
         },
         "100011000000000"},
    };
    for (const RuleCase& c : cases) {
        CKvarDoc doc;
        doc.EditSheet() = BlankSheet(4, 4);
        c.setUp(doc);
        EXPECT_EQ(Flags(doc), QString::fromLatin1(c.expected)) << c.name;
    }
    // A document that was given no sheet refuses a paste even with the second argument true.
    EXPECT_FALSE(R::CanPaste(CKvarDoc(), true));
}
