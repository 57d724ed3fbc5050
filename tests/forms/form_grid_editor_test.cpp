/*
 * Drives CFormGridEditor with key presses, typed text, pastes, deletions and undo, and checks the
 * cells, the cursor and the messages that result. EditorTestGrid owns both the cell texts and the
 * editor: tests send keys to the editor, and the editor reads and writes cells by calling back
 * into the grid. The two share one CGridLayout, whose bodyRows must match the number of rows in
 * body. A test that replaces the rows with SetBody reloads or moves the cursor before it goes on.
 */
#include "forms/form_grid_editor.h"

#include "core/app/message_sink.h"
#include "forms/form_grid_cells.h"
#include "forms/grid_layout.h"

#include <QList>
#include <QMap>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// A grid without a window: three body columns (a text, a number with two
// integer digits and two decimals, a text), one head row of two fields and
// one foot row of one field, five rows to a page. It records the changes
// the editor reports and the notes it shows.
class EditorTestGrid final : public IFormGridCells
{
public:
    // layout is declared before editor, so it exists when the editor is bound to it; body is
    // declared after and is not constructed yet at that point. The body is therefore filled here
    // first, and LoadCurrentCell comes last.
    EditorTestGrid() : editor(*this, layout)
    {
        layout.SetAreaCounts(3, 1, 0, 1, 1);
        layout.widths = {10, 10, 10};
        layout.SetAreaFields(QStringLiteral("HEAD"), 0, {{100, 4}, {500, 4}});
        layout.SetAreaFields(QStringLiteral("FOOT"), 0, {{100, 4}});
        body = QList<QStringList>(3, QStringList(3));
        editor.Cursor().editable = true;
        editor.LoadCurrentCell();
    }

    // Body texts come from body, head and foot texts from fields, both through value(), so a cell
    // that does not exist reads as empty. For the number column, limit and limit2 are the integer
    // digits and the decimals.
    void GetCellData(int row, int column, const QString& area, QString& text, QString& mask, int& limit, int& limit2,
                     bool) override
    {
        text = area == QLatin1String("TEXT") ? body.value(row).value(column) : fields.value(Key(area, row, column));
        const bool number = area == QLatin1String("TEXT") && column == 1;
        mask = number ? QStringLiteral("NUMBER") : QStringLiteral("STRING NOT");
        limit = number ? 2 : 6;
        limit2 = number ? 2 : 0;
    }
    // Indexes body directly, so unlike reading, writing needs the row to exist already; a field
    // outside the body is created on its first write.
    void SetCellData(int row, int column, const QString& area, const QString& text) override
    {
        if (area == QLatin1String("TEXT"))
            body[row][column] = text;
        else
            fields[Key(area, row, column)] = text;
    }
    // lockedColumn starts at -1, which equals no column, so nothing is locked until a test names a
    // body column. Head and foot fields stay editable.
    bool IsCellEditable(int row, int column, const QString& area) override
    {
        return !(area == QLatin1String("TEXT") && column == lockedColumn);
    }
    void OnCellChanged(const QString& text, int row, int column, const QString& area) override
    {
        changes << QStringLiteral("%1 %2,%3=%4").arg(area).arg(row).arg(column).arg(text);
    }
    void OnLeaveCell(int, int, const QString&) override {}
    void ShowCellInfo(int, int, const QString&) override {}
    void AppendRows(int n) override
    {
        if (n > 0)
            body.append(QList<QStringList>(n, QStringList(3)));
        else
            body.resize(body.size() + n);
    }
    void InsertDeleteRows(int position, int lastRow, int count) override
    {
        // For an insertion the rows move down starting with the last, so that none is overwritten
        // before it has been copied. The target rows must have been appended already: position 1,
        // lastRow 1 and count 2 copy row 1 to row 3, then blank rows 1 and 2.
        for (int r = lastRow; r >= position; --r)
            body[r + count] = body[r];
        for (int r = position; r < position + count; ++r)
            body[r] = QStringList(3);
    }
    void MoveRowHiddenData(int, int) override {}
    bool CanAutoAppendRow() override { return true; }
    void AutoAppendRow() override { editor.AutoAppendRow(); }

    int GridRowsPerPage() const override { return 5; }
    int GridScrollRow() const override { return scrollRow; }
    // With five rows to a page, eight rows allow a top row from 0 to 3. The inner max keeps the
    // upper bound at 0 for a short body, because std::clamp needs its bounds in order.
    void GridScrollTo(int row) override { scrollRow = std::clamp(row, 0, std::max(0, layout.bodyRows - 5)); }
    void GridScrollToCorner(bool home) override { GridScrollTo(home ? 0 : layout.bodyRows); }
    void GridShowCurrentCell() override {}
    void GridRepaintRow(int, const QString&) override {}
    void GridRepaint() override {}
    void GridRowCountChanged(bool) override {}
    void GridSelectionMoved() override {}
    // The editor asks here whether a move extends the selection, so tests set shift by hand; the
    // modifiers passed to Press are a separate matter.
    bool GridExtendsSelection() const override { return shift; }
    int GridClickedCaret(const QString&, int, int, const QString&, int, int) override { return 0; }
    void GridRefusedKey(const QString& note) override { notes << note; }

    // Keys pressed one after the other (a text key types its character).
    void Press(const QList<int>& keys, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        for (int key : keys)
            editor.PressKey(key, modifiers, QString());
    }
    void Type(const QString& text)
    {
        for (QChar ch : text)
            editor.PressKey(0, Qt::NoModifier, QString(ch));
    }
    QString Where() const
    {
        const CFormGridEditor::CursorState& c = editor.Cursor();
        return QStringLiteral("%1 %2,%3^%4").arg(c.area).arg(c.row).arg(c.column).arg(c.caret);
    }
    void SetBody(const QList<QStringList>& rows)
    {
        // Keeps the row count of the layout in step with body; the cell the editor has loaded is
        // not refreshed here.
        body = rows;
        layout.bodyRows = int(rows.size());
    }

    static QString Key(const QString& area, int row, int column)
    {
        return QStringLiteral("%1 %2,%3").arg(area).arg(row).arg(column);
    }

    CGridLayout layout;
    CFormGridEditor editor;
    QList<QStringList> body;
    QMap<QString, QString> fields;
    QStringList changes;
    QStringList notes;
    int scrollRow = 0;
    int lockedColumn = -1;
    bool shift = false;
};

} // namespace

TEST(FormGridEditor, KeysMoveBetweenCellsAndAreas)
{
    EditorTestGrid grid;
    grid.body[0] = {QStringLiteral("ab"), QString(), QString()};
    struct Step
    {
        const char* what;
        QList<int> keys;
        Qt::KeyboardModifiers modifiers;
        const char* where;
    };
    const Step steps[] = {
        {"Right walks the caret through the text", {Qt::Key_Right, Qt::Key_Right}, Qt::NoModifier, "TEXT 0,0^2"},
        {"then to the next cell", {Qt::Key_Right}, Qt::NoModifier, "TEXT 0,1^0"},
        {"End of an empty cell", {Qt::Key_End}, Qt::NoModifier, "TEXT 0,1^0"},
        {"Tab to the last column, then no further", {Qt::Key_Tab, Qt::Key_Tab}, Qt::NoModifier, "TEXT 0,2^0"},
        {"Shift+Tab goes back", {Qt::Key_Tab}, Qt::ShiftModifier, "TEXT 0,1^0"},
        {"Left at caret 0 goes back", {Qt::Key_Left}, Qt::NoModifier, "TEXT 0,0^0"},
        {"End puts the caret after the text", {Qt::Key_End}, Qt::NoModifier, "TEXT 0,0^2"},
        {"Up from the first row enters the head", {Qt::Key_Up}, Qt::NoModifier, "HEAD 0,0^0"},
        {"Down from the head comes back to the first shown row", {Qt::Key_Down}, Qt::NoModifier, "TEXT 0,0^0"},
        {"Enter in the last column starts the next row",
         {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return},
         Qt::NoModifier,
         "TEXT 1,0^0"},
        {"Ctrl+End: the last cell", {Qt::Key_End}, Qt::ControlModifier, "TEXT 2,2^0"},
        {"Down from the last, blank row enters the foot", {Qt::Key_Down}, Qt::NoModifier, "FOOT 0,0^0"},
        {"Up from the foot: the last shown row", {Qt::Key_Up}, Qt::NoModifier, "TEXT 2,0^0"},
        {"Ctrl+Home: the first cell", {Qt::Key_Home}, Qt::ControlModifier, "TEXT 0,0^0"},
        {"PageDown stops at the last row", {Qt::Key_PageDown}, Qt::NoModifier, "TEXT 2,0^0"},
    };
    // The steps share one grid, and each starts where the one before it ended, so inserting or
    // reordering a step changes what the later ones must expect.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        grid.Press(s.keys, s.modifiers);
        EXPECT_EQ(grid.Where(), QString::fromUtf8(s.where));
    }
    EXPECT_EQ(grid.layout.bodyRows, 3) << "blank rows add no row";

    // A used last row gets a row after it when Down leaves it.
    grid.body[2][0] = QStringLiteral("x");
    // Row 2 is current after PageDown. While it was blank, Down went on to the foot; now that it
    // holds text, the same key adds row 3 and enters it.
    grid.Press({Qt::Key_Down});
    EXPECT_EQ(grid.layout.bodyRows, 4);
    EXPECT_EQ(grid.body.size(), 4);
    EXPECT_EQ(grid.Where(), QStringLiteral("TEXT 3,0^0"));

    // A view that is not edited moves Home and End between cells.
    grid.editor.Cursor().editable = false;
    grid.Press({Qt::Key_End});
    EXPECT_EQ(grid.Where(), QStringLiteral("TEXT 3,2^0"));
    grid.Press({Qt::Key_Home});
    EXPECT_EQ(grid.Where(), QStringLiteral("TEXT 3,0^0"));
}

TEST(FormGridEditor, ShiftExtendsTheSelectionFromTheAnchor)
{
    EditorTestGrid grid;
    grid.SetBody({{"a", "1", "b"}, {"c", "2", "d"}, {"e", "3", "f"}});
    grid.editor.LoadCurrentCell();
    grid.shift = true;
    // From (0, 0), Down and Tab reach (1, 1) while the anchor stays behind. GetSelectedRect gives
    // top, left, bottom, right with both ends included. The copy thus holds two rows of two cells,
    // with a tab between cells and a newline after each row, the last one too.
    grid.Press({Qt::Key_Down, Qt::Key_Tab});
    grid.shift = false;
    int r0, c0, r1, c1;
    grid.editor.GetSelectedRect(r0, c0, r1, c1);
    EXPECT_EQ(QList<int>({r0, c0, r1, c1}), QList<int>({0, 0, 1, 1}));
    QString copied;
    ASSERT_TRUE(grid.editor.CopyText(copied));
    EXPECT_EQ(copied, QStringLiteral("a\t1\nc\t2\n"));

    // A plain move drops the selection: nothing to copy.
    grid.Press({Qt::Key_Tab});
    EXPECT_FALSE(grid.editor.HasSelection());
    EXPECT_FALSE(grid.editor.CopyText(copied));
}

TEST(FormGridEditor, TypingFollowsTheCellsMaskAndReportsOnLeaving)
{
    EditorTestGrid grid;
    grid.Press({Qt::Key_Tab});
    // The number column: two integer digits, two decimals; the Chinese full
    // stop types a decimal point.
    grid.Type(QStringLiteral("12。5x3"));
    EXPECT_EQ(grid.body[0][1], QStringLiteral("12.53"));
    ASSERT_EQ(grid.notes.size(), 1) << "the letter was refused with a note";
    grid.Type(QStringLiteral("4"));
    EXPECT_EQ(grid.body[0][1], QStringLiteral("12.53")) << "no third decimal";
    EXPECT_EQ(grid.notes.size(), 2);
    EXPECT_TRUE(grid.changes.isEmpty()) << "nothing is reported while the cell is entered";

    // Backspace at the end leaves 12.5, Home puts the caret at 0, and Delete takes the 1 after it,
    // which gives 2.5.
    grid.Press({Qt::Key_Backspace, Qt::Key_Home, Qt::Key_Delete});
    EXPECT_EQ(grid.body[0][1], QStringLiteral("2.5"));
    EXPECT_EQ(grid.Where(), QStringLiteral("TEXT 0,1^0"));

    // Ctrl or Alt with a text key types nothing.
    grid.editor.PressKey(Qt::Key_C, Qt::ControlModifier, QStringLiteral("c"));
    EXPECT_EQ(grid.body[0][1], QStringLiteral("2.5"));

    grid.Press({Qt::Key_Tab});
    EXPECT_EQ(grid.changes, QStringList{QStringLiteral("TEXT 0,1=2.5")});
    // Left goes back into the number cell and Tab leaves it again with the text it had on entry,
    // so the list of changes stays at one.
    grid.Press({Qt::Key_Left, Qt::Key_Tab});
    EXPECT_EQ(grid.changes.size(), 1) << "a cell left unchanged is not reported";

    // A locked cell takes no keys.
    grid.lockedColumn = 2;
    grid.Type(QStringLiteral("z"));
    EXPECT_EQ(grid.body[0][2], QString());
}

TEST(FormGridEditor, UndoAndRedoGoBackAndForthOverKeystrokes)
{
    EditorTestGrid grid;
    grid.Type(QStringLiteral("ab"));
    grid.Press({Qt::Key_Tab});
    grid.Type(QStringLiteral("7"));
    // One record for each typed character, a, b and 7; the Tab between them adds none.
    EXPECT_EQ(grid.editor.UndoStacks().UndoStack().size(), 3);

    grid.editor.Undo();
    EXPECT_EQ(grid.body[0][1], QString());
    // The second undo crosses back into the first cell: it takes b away and leaves a, with the
    // caret behind it.
    grid.editor.Undo();
    EXPECT_EQ(grid.body[0][0], QStringLiteral("a"));
    EXPECT_EQ(grid.Where(), QStringLiteral("TEXT 0,0^1")) << "the undone cell becomes current, caret as it was";
    grid.editor.Redo();
    EXPECT_EQ(grid.body[0][0], QStringLiteral("ab"));
    grid.editor.Redo();
    EXPECT_EQ(grid.body[0][1], QStringLiteral("7"));
    EXPECT_FALSE(grid.editor.UndoStacks().CanRedo());

    // A new keystroke empties the redo stack.
    grid.editor.Undo();
    EXPECT_TRUE(grid.editor.UndoStacks().CanRedo());
    grid.Type(QStringLiteral("8"));
    EXPECT_FALSE(grid.editor.UndoStacks().CanRedo());

    // Not editable: undo does nothing.
    grid.editor.Cursor().editable = false;
    grid.editor.Undo();
    EXPECT_EQ(grid.body[0][1], QStringLiteral("8"));
}

TEST(FormGridEditor, EditsWithoutRecordsEmptyBothStacks)
{
    // Each edit that changes cells without an undo record of its own leaves
    // nothing to undo or redo.
    struct Case
    {
        const char* what;
        std::function<void(EditorTestGrid&)> edit;
    };
    const Case cases[] = {
        {"a block pasted", [](EditorTestGrid& g) { g.editor.Paste(QStringLiteral("p\t1\nq\t2\n")); }},
        {"whole lines pasted", [](EditorTestGrid& g) { g.editor.Paste(QStringLiteral("p\t1\tr\n")); }},
        {"several cells cleared",
         [](EditorTestGrid& g) {
             // This move is made without shift and sets the anchor; the Tab with shift then
             // selects columns 0 and 1 of row 0.
             g.editor.MoveTo(0, 0, 0, QStringLiteral("TEXT"), 0, 0, true);
             g.shift = true;
             g.Press({Qt::Key_Tab});
             g.shift = false;
             g.editor.DeleteSelection();
         }},
        {"a command's own edit", [](EditorTestGrid& g) { g.editor.CellsChangedWithoutUndo(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditorTestGrid grid;
        CRecordingSink sink;
        // Two keystrokes and one undo put one record on each stack, so the checks at the end
        // cannot pass on stacks that were empty from the start.
        grid.Type(QStringLiteral("ab"));
        grid.editor.Undo();
        ASSERT_TRUE(grid.editor.UndoStacks().CanUndo());
        ASSERT_TRUE(grid.editor.UndoStacks().CanRedo());
        grid.editor.MoveTo(1, 0, 0, QStringLiteral("TEXT"), 0, 0, true);
        c.edit(grid);
        EXPECT_FALSE(grid.editor.UndoStacks().CanUndo());
        EXPECT_FALSE(grid.editor.UndoStacks().CanRedo());
    }
}

TEST(FormGridEditor, PasteOfManyLines)
{
    // A block narrower than the body overwrites from the current cell; lines
    // below the last row get rows; a number the mask refuses stays out and
    // is named in the one message.
    {
        EditorTestGrid grid;
        // The sink is not handed to the editor; constructing it is enough for the editor's
        // messages to reach it. Each block has its own, so its message count starts at zero.
        CRecordingSink sink;
        grid.SetBody({{"a", "1", "b"}, {"c", "2", "d"}, {"e", "3", "f"}});
        grid.editor.MoveTo(1, 1, 0, QStringLiteral("TEXT"), 0, 0, true);
        // Starts in row 1, column 1. Line one writes 5 and x. Line two loses zz, so the 3 stays,
        // but its empty second field still clears f. Line three needs a new row 3, whose first
        // cell stays blank.
        grid.editor.Paste(QStringLiteral("5\tx\nzz\t\n7\ty\n"));
        EXPECT_EQ(grid.body, QList<QStringList>({{"a", "1", "b"}, {"c", "5", "x"}, {"e", "3", ""}, {"", "7", "y"}}));
        EXPECT_EQ(grid.layout.bodyRows, 4);
        ASSERT_EQ(sink.Messages().size(), 1);
        EXPECT_EQ(sink.Messages()[0].icon, MsgIcon::Warning);
        EXPECT_TRUE(sink.Last().contains(QStringLiteral("zz"))) << sink.Last().toStdString();
        // The cells of the pasted lines were reported as typed ones are.
        EXPECT_TRUE(grid.changes.contains(QStringLiteral("TEXT 1,1=5")));
        EXPECT_TRUE(grid.changes.contains(QStringLiteral("TEXT 2,2=")));
    }
    // Lines as wide as the body, pasted in its first column, are inserted
    // as rows at the current row; the row after them becomes current.
    {
        EditorTestGrid grid;
        CRecordingSink sink;
        grid.SetBody({{"a", "1", "b"}, {"c", "2", "d"}});
        grid.editor.MoveTo(1, 0, 0, QStringLiteral("TEXT"), 0, 0, true);
        // The second line has a fourth field, one more than the body has columns. That field is
        // dropped, and the line is still inserted as a row with its first three.
        grid.editor.Paste(QStringLiteral("p\t3\tq\nr\t4\ts\tleft out\n"));
        EXPECT_EQ(grid.body, QList<QStringList>({{"a", "1", "b"}, {"p", "3", "q"}, {"r", "4", "s"}, {"c", "2", "d"}}));
        EXPECT_EQ(grid.Where(), QStringLiteral("TEXT 3,0^0"));
        ASSERT_EQ(sink.Messages().size(), 1) << "the column beyond the body is named";
    }
    // One value is typed in at the caret; the rest of the cell stays.
    {
        EditorTestGrid grid;
        CRecordingSink sink;
        grid.body[0][0] = QStringLiteral("ad");
        grid.editor.MoveTo(0, 0, 1, QStringLiteral("TEXT"), 0, 0, true);
        // The closing newline does not make a second line, so this counts as one value: b and c go
        // in between a and d, and the caret moves from 1 to 3.
        grid.editor.Paste(QStringLiteral("bc\n"));
        EXPECT_EQ(grid.body[0][0], QStringLiteral("abcd"));
        EXPECT_EQ(grid.Where(), QStringLiteral("TEXT 0,0^3"));
        EXPECT_TRUE(sink.Messages().isEmpty());
        grid.editor.Undo();
        EXPECT_EQ(grid.body[0][0], QStringLiteral("ad")) << "one value pasted is one undo step";
    }
}

TEST(FormGridEditor, DeleteOfWholeRowsClosesTheGap)
{
    EditorTestGrid grid;
    grid.SetBody({{"a", "1", "b"}, {"c", "2", "d"}, {"e", "3", "f"}, {"g", "4", "h"}});
    // The selection runs backwards, from column 2 of row 1 to column 0 of row 2, and still spans
    // all three columns. Rows 1 and 2 are therefore removed as a whole and the last row moves up
    // to row 1.
    grid.editor.MoveTo(1, 2, 0, QStringLiteral("TEXT"), 0, 0, true);
    grid.shift = true;
    grid.editor.MoveTo(2, 0, 0, QStringLiteral("TEXT"), 0, 0, true);
    grid.shift = false;
    grid.editor.DeleteSelection();
    EXPECT_EQ(grid.body, QList<QStringList>({{"a", "1", "b"}, {"g", "4", "h"}}));
    EXPECT_EQ(grid.layout.bodyRows, 2);
    EXPECT_EQ(grid.Where(), QStringLiteral("TEXT 1,0^0"));

    // A row with a locked cell stays, cleared of what could be cleared.
    grid.lockedColumn = 1;
    grid.editor.MoveTo(0, 0, 0, QStringLiteral("TEXT"), 0, 0, true);
    grid.shift = true;
    // Row 0 is selected whole, but its middle cell cannot be emptied, so a and b go, 1 stays and
    // the row below does not move up.
    grid.editor.MoveTo(0, 2, 0, QStringLiteral("TEXT"), 0, 0, true);
    grid.shift = false;
    grid.editor.DeleteSelection();
    EXPECT_EQ(grid.body, QList<QStringList>({{"", "1", ""}, {"g", "4", "h"}}));
}
