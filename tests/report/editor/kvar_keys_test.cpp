// The keys of a report pane and typing into the current cell, without a
// window.
#include "editor_fixture.h"

#include "core/app/message_sink.h"
#include "report/editor/kvar_edit_commands.h"
#include "report/editor/kvar_format_commands.h"
#include "report/editor/kvar_keyboard.h"
#include "report/editor/kvar_typing.h"
#include "report/editor/kvar_view_commands.h"
#include "report/engine/report_cell_text.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

const QString E = QString(QChar(0x1b));

// A sheet with a cell part to type into and keys to press.
struct Keys : EditorFixture
{
    explicit Keys(CKvarData sheet = GridSheet(6, 6)) : EditorFixture(std::move(sheet)) {}
    // Makes a new keyboard for each key or text. Whatever has to last from one key to the next,
    // such as an open typing record, must therefore live in the editor or the document.
    CKvarKeyboard Board() { return CKvarKeyboard(*editor); }
    bool Key(int key, bool shift = false, bool ctrl = false) { return Board().KeyDown(Pane(), key, shift, ctrl); }
    KvarTypeResult Type(const QString& text) { return Board().Type(Pane(), text); }
    QString& Text(int column, int row) { return doc.EditSheet().arText[doc.Sheet().CellIndex(column, row)]; }
    QString Part(int column = -1, int row = -1)
    {
        // Without arguments the current cell is read. The part comes from the edit state, so the
        // result follows SetEditState.
        const KvarPair at = column < 0 ? doc.Sheet().ptCurCell : KvarPair{column, row};
        return doc.GetCellPartText(at.first, at.second, doc.EditState());
    }
    // Replaces the whole cell, so its other parts are emptied.
    void SetPart(int column, int row, const QString& part) { Text(column, row) = Cell({part, QString(), QString()}); }
    // Takes the newest typing or cell record back: the cell gets its text again.
    void UndoCell()
    {
        // The popped record holds the cell's whole earlier text. Just the text is put back here
        // and not the caret, so a test that goes on typing has to set nCaret itself.
        CKvarUndoEntry e;
        doc.PopUndoRecord(&e, true);
        Text(e.nColumn, e.nRow) = e.sText;
    }
    void SelectRange(KvarRect range)
    {
        doc.EditSheet().nSelMode = 2;
        doc.EditSheet().rectSel = range;
    }
};

} // namespace

TEST(KvarTyping, TypingRecordsAndCaretEdits)
{
    Keys k;
    // Two letters, one record; Right closes it and a third letter opens another.
    EXPECT_EQ(k.Type(QStringLiteral("a")), KvarTypeResult::Inserted);
    EXPECT_EQ(k.Type(QStringLiteral("b")), KvarTypeResult::Inserted);
    EXPECT_EQ(k.doc.History().UndoList().size(), 1);
    EXPECT_EQ(k.doc.History().UndoList().last().nKind, KvarUndoTyping);
    // After two letters the caret stands at 2, the end of the text. It is put back to 1 so that
    // Right has a character to pass inside the cell; it ends at 2 again, where the c then goes.
    k.doc.EditSheet().nCaret = 1;
    EXPECT_TRUE(k.Key(Qt::Key_Right));
    EXPECT_EQ(k.doc.Sheet().nCaret, 2);
    EXPECT_EQ(k.doc.History().UndoList().last().nKind, KvarUndoTypingClosed);
    k.Type(QStringLiteral("c"));
    EXPECT_EQ(k.Part(), QStringLiteral("abc"));
    ASSERT_EQ(k.doc.History().UndoList().size(), 2);
    k.UndoCell();
    EXPECT_EQ(k.Part(0, 0), QStringLiteral("ab"));
    k.UndoCell();
    EXPECT_EQ(k.Part(0, 0), QString());

    // An input method's commit: two characters, one step, GBK widths.
    k.doc.EditSheet().nCaret = 0;
    k.Key(Qt::Key_Home);
    EXPECT_EQ(k.Type(QStringLiteral("中文")), KvarTypeResult::Inserted);
    // The caret counts GBK widths, 2 for each of the two characters, though both came in one step.
    EXPECT_EQ(k.doc.Sheet().nCaret, 4);
    EXPECT_EQ(k.doc.History().UndoList().size(), 1);
    // Backspace removes a whole double-byte character.
    k.Key(Qt::Key_Backspace);
    EXPECT_EQ(k.Part(), QStringLiteral("中"));
    EXPECT_EQ(k.doc.Sheet().nCaret, 2);
    EXPECT_EQ(k.doc.History().UndoList().size(), 2);
    // Backspace at 0 and Delete at the end record nothing.
    k.Key(Qt::Key_Delete);
    k.Key(Qt::Key_Home);
    k.Key(Qt::Key_Backspace);
    EXPECT_EQ(k.Part(), QStringLiteral("中"));
    EXPECT_EQ(k.doc.History().UndoList().size(), 2);
    // Control characters are not typed.
    EXPECT_EQ(k.Type(QStringLiteral("\x01\x1b")), KvarTypeResult::Ignored);
}

TEST(KvarTyping, TypedTextTakesTheFormatAtTheCaret)
{
    Keys k;
    // Caret positions count visible text, so 0 could mean before or behind the leading code. The
    // letter has to go behind it.
    k.SetPart(0, 0, E + QStringLiteral("Gab"));
    k.doc.EditSheet().nCaret = 0;
    k.Type(QStringLiteral("x"));
    EXPECT_EQ(k.Part(), E + QStringLiteral("Gxab")) << "typing at 0 after a bold code stays bold";

    // Bold at the caret: what is typed there is bold, the rest unchanged.
    k.SetPart(1, 0, QStringLiteral("ab"));
    k.doc.EditSheet().ptCurCell = {1, 0};
    k.doc.EditSheet().nCaret = 1;
    // Without a selection the toggle puts G and H together at the caret. Typed letters go between
    // them, and y has to find its place behind x and still before H.
    KvarFormatCommands::ToggleBold(*k.editor, k.Pane());
    EXPECT_EQ(k.Part(), QStringLiteral("a") + E + "G" + E + "Hb");
    k.Type(QStringLiteral("x"));
    k.Type(QStringLiteral("y"));
    EXPECT_EQ(k.Part(), QStringLiteral("a") + E + "Gxy" + E + "Hb");

    // Deleting the last visible character drops the codes behind it.
    k.SetPart(2, 0, QStringLiteral("a") + E + "Gb" + E + "H");
    k.doc.EditSheet().ptCurCell = {2, 0};
    k.Key(Qt::Key_End);
    // b was the last character. The G before it and the H after it have no text left to act on, so
    // both go.
    k.Key(Qt::Key_Backspace);
    EXPECT_EQ(k.Part(), QStringLiteral("a"));
}

TEST(KvarTyping, ThePartLimitBeeps)
{
    Keys k;
    // One short of the 250 characters a part holds: b still fits, c is refused and the text stays
    // as it was.
    k.SetPart(0, 0, QString(249, QLatin1Char('a')));
    k.Key(Qt::Key_End);
    EXPECT_EQ(k.Type(QStringLiteral("b")), KvarTypeResult::Inserted);
    const QString full = k.Text(0, 0);
    EXPECT_EQ(k.Type(QStringLiteral("c")), KvarTypeResult::TooLong); // the 251st character
    EXPECT_EQ(k.Text(0, 0), full);
    EXPECT_EQ(ReportCellText::TooLongMessage(1, 2), QStringLiteral("单元格B3的内容太长！"));
}

TEST(KvarTyping, AValueEnteredBesideAMotherTextIsRefusedAndTheKeptValueStays)
{
    CRecordingSink sink;
    struct Case
    {
        const char* name;
        std::function<void(Keys&)> enter;
    };
    // nSelMode 1 is a selection inside the cell's text, here the 1 of 12.
    const auto select = [](Keys& k) {
        k.doc.EditSheet().nSelMode = 1;
        k.doc.EditSheet().nTextSelStart = 0;
        k.doc.EditSheet().nTextSelEnd = 1;
    };
    const Case cases[] = {
        {"typing", [](Keys& k) { k.Type(QStringLiteral("5")); }},
        {"typing over a selected piece",
         [&](Keys& k) {
             select(k);
             k.Type(QStringLiteral("5"));
         }},
        {"Backspace", [](Keys& k) { k.Key(Qt::Key_Backspace); }},
        {"Backspace over a selected piece",
         [&](Keys& k) {
             select(k);
             k.Key(Qt::Key_Backspace);
         }},
        {"cutting a selected piece",
         [&](Keys& k) {
             select(k);
             CKvarEditCommands(*k.editor).DeleteSelection(k.Pane());
         }},
        {"pasting",
         [](Keys& k) {
             QString buffer;
             CKvarEditCommands(*k.editor).Paste(k.Pane(), QStringLiteral("5"), buffer);
         }},
        {"the calculator's result",
         [](Keys& k) { KvarViewCommands::SendCalculatorResult(*k.editor, k.Pane(), QStringLiteral("5")); }},
    };
    // A sub-table's cell A1 with the mother text "项目" and the value 12
    // kept beside it; B1 without a mother text.
    const auto make = [] {
        auto k = std::make_unique<Keys>();
        // In this state the cell's fourth part is edited, while the mother text is its first.
        // Caret 2 stands at the end of 12, so Backspace has a character it could remove.
        k->doc.SetEditState(ReportCellText::ChildValue);
        k->Text(0, 0) = Cell({QStringLiteral("项目"), QString(), QString(), QStringLiteral("12")});
        k->Text(1, 0) = Cell({QString(), QString(), QString(), QStringLiteral("12")});
        k->doc.EditSheet().nCaret = 2;
        return k;
    };
    // The cases below drop the result of their call, so the Refused code is checked here once.
    EXPECT_EQ(make()->Type(QStringLiteral("5")), KvarTypeResult::Refused);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<Keys> made = make();
        Keys& k = *made;
        const QString kept = k.Text(0, 0);
        // Cleared right before the entry, so that the list holds this entry's messages alone;
        // exactly one is expected.
        sink.Clear();
        c.enter(k);
        EXPECT_EQ(k.Text(0, 0), kept);
        EXPECT_EQ(sink.Texts(), QStringList{QStringLiteral("单元格A1有母表正文，不能输入子表数值！")});
        EXPECT_TRUE(k.doc.History().UndoList().isEmpty());

        // The cell beside takes the same entry.
        k.doc.EditSheet().ptCurCell = {1, 0};
        k.doc.EditSheet().nCaret = 2;
        sink.Clear();
        c.enter(k);
        // What is left differs from entry to entry, 1 after a plain Backspace for example, so the
        // check just asks that the cell changed. It shows that the refusal comes from the mother
        // text and not from the edit state or the kind of entry.
        EXPECT_NE(k.Text(1, 0), Cell({QString(), QString(), QString(), QStringLiteral("12")}));
        EXPECT_TRUE(sink.Texts().isEmpty()) << sink.Last().toStdString();
    }
}

TEST(KvarKeys, MovesSkipHiddenRowsAndColumns)
{
    CKvarData sheet = GridSheet(6, 6);
    sheet.arRowHeight[1] = 0;
    sheet.arRowHeight[5] = 0;
    sheet.arColWidth[0] = 0;
    Keys k(sheet);
    k.doc.EditSheet().ptCurCell = {1, 0};
    k.SetPart(1, 0, QStringLiteral("abc"));
    // Not 0, so that it can be seen when Return sets it to 0.
    k.doc.EditSheet().nCaret = 2;
    struct Step
    {
        int key;
        bool shift;
        bool ctrl;
        KvarPair cell;
    };
    // The steps run on from one another, each starting in the cell the one before reached. Column
    // 0 is hidden, so Ctrl+Home ends in column 1 and Left finds no column to go to from there.
    const Step steps[] = {
        {Qt::Key_Return, false, false, {1, 2}}, // row 1 hidden
        {Qt::Key_Down, false, true, {1, 4}},    // the last row shown
        {Qt::Key_Right, false, true, {5, 4}},
        {Qt::Key_Home, false, true, {1, 0}}, // first row and first column shown
        {Qt::Key_Up, false, false, {1, 0}},  // no target: nothing
        {Qt::Key_Left, false, false, {1, 0}},
    };
    for (const Step& s : steps) {
        k.Key(s.key, s.shift, s.ctrl);
        EXPECT_EQ(k.doc.Sheet().ptCurCell, s.cell) << s.key;
        if (s.key == Qt::Key_Return) {
            EXPECT_EQ(k.doc.Sheet().nCaret, 0);
        }
    }
}

TEST(KvarKeys, RangesExtendCollapseAndEmpty)
{
    Keys k;
    k.doc.EditSheet().ptCurCell = {1, 1};
    // Shift+Tab arrives as Backtab: it extends one column right.
    k.Key(Qt::Key_Backtab, true);
    EXPECT_EQ(k.doc.Sheet().nSelMode, 2);
    EXPECT_EQ(k.doc.Sheet().rectSel, (KvarRect{1, 1, 2, 1}));
    // The range grows away from the current cell, which stays where it was.
    EXPECT_EQ(k.doc.Sheet().ptCurCell, (KvarPair{1, 1}));
    k.Key(Qt::Key_Down, true);
    EXPECT_EQ(k.doc.Sheet().rectSel, (KvarRect{1, 1, 2, 2}));
    // Esc collapses.
    k.Key(Qt::Key_Escape);
    EXPECT_EQ(k.doc.Sheet().nSelMode, 0);
    EXPECT_EQ(k.doc.Sheet().rectSel, (KvarRect{1, 1, 1, 1}));

    // Typing over a range only collapses it.
    k.SelectRange({1, 1, 2, 2});
    EXPECT_EQ(k.Type(QStringLiteral("x")), KvarTypeResult::Ignored);
    EXPECT_EQ(k.doc.Sheet().nSelMode, 0);
    EXPECT_EQ(k.Part(1, 1), QString());
    EXPECT_TRUE(k.doc.History().UndoList().isEmpty());

    // Delete on a range empties the current range, not the Ctrl areas.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            k.SetPart(c, r, QStringLiteral("%1%2").arg(c).arg(r));
    k.doc.EditSheet().ptCurCell = {2, 2};
    k.doc.EditSheet().arSelAreas = {KvarRect{0, 0, 0, 0}};
    // The corners are given the wrong way round, bottom right first. The same cells as for {2, 2,
    // 3, 3} have to be emptied, and the record and the current cell still start from the top left.
    k.SelectRange({3, 3, 2, 2});
    k.Key(Qt::Key_Delete);
    for (KvarPair cell : {KvarPair{2, 2}, KvarPair{3, 2}, KvarPair{2, 3}, KvarPair{3, 3}})
        EXPECT_EQ(k.Part(cell.first, cell.second), QString());
    EXPECT_EQ(k.Part(0, 0), QStringLiteral("00"));
    EXPECT_EQ(k.Part(1, 2), QStringLiteral("12"));
    EXPECT_EQ(k.doc.Sheet().ptCurCell, (KvarPair{2, 2}));
    EXPECT_EQ(k.doc.Sheet().nSelMode, 0);
    ASSERT_EQ(k.doc.History().UndoList().size(), 1);
    EXPECT_EQ(k.doc.History().UndoList().last().nKind, KvarUndoTexts);
    EXPECT_EQ(k.doc.History().UndoList().last().sText, Cell({"22", "", ""}) + "\t" + Cell({"32", "", ""}) + "\n"
                                                           + Cell({"23", "", ""}) + "\t" + Cell({"33", "", ""}) + "\n");
}

TEST(KvarKeys, TextSelectionByShiftAndItsDeletion)
{
    Keys k;
    k.SetPart(0, 0, QStringLiteral("a中b"));
    k.Key(Qt::Key_Right, true);
    k.Key(Qt::Key_Right, true);
    EXPECT_EQ(k.doc.Sheet().nSelMode, 1);
    // The end counts GBK widths: 1 for a and 2 for 中.
    EXPECT_EQ(k.doc.Sheet().nTextSelEnd, 3);
    k.Type(QStringLiteral("z")); // replaces the selection
    EXPECT_EQ(k.Part(), QStringLiteral("zb"));
    EXPECT_EQ(k.doc.Sheet().nCaret, 1);
    // Read-only: no typing, no deleting, moves still work.
    k.doc.SetReadOnly(true);
    EXPECT_EQ(k.Type(QStringLiteral("q")), KvarTypeResult::Ignored);
    k.Key(Qt::Key_Backspace);
    EXPECT_EQ(k.Part(), QStringLiteral("zb"));
    k.Key(Qt::Key_Down);
    EXPECT_EQ(k.doc.Sheet().ptCurCell, (KvarPair{0, 1}));
}

TEST(KvarKeys, CalculatorExpressionOfTheSelection)
{
    Keys k;
    k.SetPart(0, 0, QStringLiteral("12.5"));
    k.SetPart(1, 0, E + QStringLiteral("G3"));
    k.SetPart(2, 0, QStringLiteral("合计"));
    k.SetPart(0, 1, QStringLiteral(" - 4 "));
    k.SetPart(1, 1, QStringLiteral("  "));
    EXPECT_EQ(KvarTyping::GetCalculatorExpression(k.doc), QString()); // no selection
    k.doc.EditSheet().arSelAreas = {KvarRect{0, 0, 1, 0}};            // overlaps the range: counted once
    k.SelectRange({0, 0, 2, 1});
    // Cells are taken row by row and joined with +. The format code before 3 is left out, 合计 and
    // the blank and empty cells are passed over, and " - 4 " loses its blanks to become -4, which
    // gives the +- near the end.
    EXPECT_EQ(KvarTyping::GetCalculatorExpression(k.doc), QStringLiteral("12.5+3+-4"));
}

TEST(KvarKeys, PageKeysMoveAndScrollByAScreen)
{
    Keys k(GridSheet(60, 4));
    // The number of whole rows that fit in the pane. The checks allow a page one row more or less
    // than this, so its exact length is left open.
    const int shown = k.Pane().VisibleHeight() / k.Pane().Rows().Size(0);
    k.Key(Qt::Key_PageUp); // at the top: nothing
    EXPECT_EQ(k.doc.Sheet().ptCurCell, (KvarPair{0, 0}));
    k.Key(Qt::Key_PageDown);
    const int row = k.doc.Sheet().ptCurCell.second;
    EXPECT_GE(row, shown - 1);
    EXPECT_LE(row, shown + 1);
    EXPECT_GT(k.Pane().FirstRow(), 0);
    k.Key(Qt::Key_PageDown, true); // Shift: the range's end goes down
    EXPECT_EQ(k.doc.Sheet().nSelMode, 2);
    EXPECT_EQ(k.doc.Sheet().ptCurCell.second, row);
    EXPECT_GT(k.doc.Sheet().rectSel.bottom, row);
    // Without Shift the range collapses, and the current cell ends above the row it kept while the
    // range was extended.
    k.Key(Qt::Key_PageUp);
    EXPECT_EQ(k.doc.Sheet().nSelMode, 0);
    EXPECT_LT(k.doc.Sheet().ptCurCell.second, row);
}
