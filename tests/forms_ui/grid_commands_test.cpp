/*
 * Runs the grid's editing commands on a small document and checks cells, cursor, reports and
 * messages afterwards. Commands arrive either as key events sent to the view or through
 * RunCommand, and the view asks its overridable hooks, scripted here, whether a cell may change,
 * whether rows may be added and what to search for. The view writes into the document, and tests
 * read the result from there. Text passes through the system clipboard, so a test that pastes must
 * first put its own text there. Table-driven tests restore the grid before each case, since the
 * cases change it.
 */
#include "core/app/message_sink.h"
#include "forms_ui/form_view_commands.h"
#include "forms_ui/forth_view.h"
#include "grid_test_doc.h"
#include "qstring_printer.h"
#include "ui/dialog/calculator_runner.h"
#include "ui/frame/kv_command_table.h"
#include "ui/sys/clipboard_text.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPoint>

#include <functional>

#include <gtest/gtest.h>

namespace {
// Keeps one OnCellChanged call, so tests can check both how many cells were reported and with
// which text.
struct Change
{
    QString text;
    int row;
    int column;
};

// A view whose hooks answer from plain fields, so a test sets the conditions of a command by
// assigning to them. A new object starts with rows allowed, no fixed cells and no reports.
class CmdView final : public CForthView
{
public:
    explicit CmdView(CKvDoc* doc) : CForthView(doc) {}
    void OnCellChanged(const QString& text, int row, int column, const QString& area) override
    {
        changes.append({text, row, column});
    }
    bool IsCellEditable(int row, int column, const QString& area) override
    {
        // The point holds x = column and y = row, the reverse of the argument order: QPoint(1, 2)
        // fixes column 1 of row 2.
        return !fixedCells.contains(QPoint(column, row));
    }
    bool CanAutoAppendRow() override { return canAppend; }
    // Takes the place of the find dialog: it hands the scripted texts to the view's find state and
    // returns true, as if the user had pressed OK.
    bool AskFindTexts(bool replace) override
    {
        if (replace)
            FindReplace().SetReplace(find, with, whole);
        else
            FindReplace().SetFind(find, whole);
        return true;
    }
    // Selects a block by placing the anchor, then moving on with extending set. The flag must be
    // cleared again, or the next MoveToCell would stretch the block instead of starting afresh.
    // The cursor ends on the second cell, so the argument order decides which corner is current.
    void Select(int anchorRow, int anchorColumn, int row, int column)
    {
        MoveToCell(anchorRow, anchorColumn, 0, FormArea::kText, 0, 0, true);
        Cursor().extending = true;
        MoveToCell(row, column, 0, FormArea::kText, 0, 0, true);
        Cursor().extending = false;
    }

    QList<Change> changes;
    QList<QPoint> fixedCells;
    bool canAppend = true;
    QString find;
    QString with;
    bool whole = false;
};

// sendEvent delivers the press before it returns, so the effect can be checked on the next line.
void Key(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
}

// Three text columns over five rows; each row has one hidden cell and a
// mark of its own.
class GridCommandsTest : public ::testing::Test
{
protected:
    // Also called again by tests that loop over cases, so it must rebuild everything they change:
    // the rows are set anew and a new view replaces the old one, dropping its undo records,
    // reports and hook settings.
    void SetUp() override
    {
        GridTestColumn text;
        text.width = 8;
        doc.SetColumns({text, text, text});
        // The fourth text of each row below, h0 to h4, belongs to this extra cell. It shows
        // whether hidden data stays with its row when rows move.
        doc.MutableColumns().SetExtraCells(1);
        QList<QStringList> rows;
        for (int i = 0; i < 5; ++i)
            rows.append({QStringLiteral("a%1").arg(i), QStringLiteral("b%1").arg(i), QStringLiteral("c%1").arg(i),
                         QStringLiteral("h%1").arg(i)});
        doc.SetRows(rows);
        // Marks are kept beside the cells, so they are set once the rows exist.
        for (int i = 0; i < 5; ++i)
            doc.MutableRows().setMark(i, QStringLiteral("m%1").arg(i));
        doc.EditFormTemplate().nTopNum = 1;
        view = std::make_unique<CmdView>(&doc);
        view->resize(700, 500);
        view->InitView();
        view->show();
        view->setFocus();
        QApplication::processEvents();
    }

    QStringList Column(int c) const
    {
        QStringList out;
        // value() gives an empty string where a row is too short, so a missing cell reads as empty
        // instead of failing.
        for (const QStringList& row : doc.Rows())
            out.append(row.value(c));
        return out;
    }
    static QString Clipboard()
    {
        QString text;
        PasteTextFromClipboard(&text, kClipFormatText);
        return text;
    }

    // Declared before the view, which holds a pointer to it, so that the view is destroyed first.
    GridTestDoc doc;
    std::unique_ptr<CmdView> view;
};
} // namespace

TEST_F(GridCommandsTest, CopyOfABlockAndOfSelectedText)
{
    doc.SetRows({{"a", "b", "c", ""}, {"d", "e", "f", ""}});
    view->InitView();
    // Selected backwards, from the bottom right corner to the top left; the copied text must still
    // run from top left to bottom right. The hidden fourth cell is not part of it.
    view->Select(1, 2, 0, 0);
    EXPECT_TRUE(view->RunCommand(CommandId::EditCopy));
    EXPECT_EQ(Clipboard(), QStringLiteral("a\tb\tc\nd\te\tf\n"));

    // Text selected inside a cell: the selected characters only.
    view->MoveToCell(0, 0, 0, FormArea::kText, 0, 0, true);
    // A bare caret selects nothing, so there is nothing to copy.
    EXPECT_FALSE(view->Commands().IsEnabled(CommandId::EditCopy));
    doc.MutableRows().setCell(0, 0, QStringLiteral("xyz"));
    // The third argument is the caret and the last one tells whether the selection starts anew:
    // caret 1 with true, then caret 3 with false, selects "yz" of "xyz".
    view->MoveToCell(0, 0, 1, FormArea::kText, 0, 0, true);
    view->MoveToCell(0, 0, 3, FormArea::kText, 0, 0, false);
    Key(view.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), QStringLiteral("yz"));
}

TEST_F(GridCommandsTest, PasteInsertsRowsAtColumnZeroAndOverwritesElsewhere)
{
    // Whole rows at column 0: inserted at the current row; CR LF counts as LF.
    CopyTextToClipboard(QStringLiteral("p\tq\tr\r\ns\tt\tu\r\n"), kClipFormatText);
    view->MoveToCell(1, 0, 0, FormArea::kText, 0, 0, true);
    Key(view.get(), Qt::Key_V, Qt::ControlModifier);
    // The two lines become rows 1 and 2, the old row 1 moves to 3, and the cursor goes with it.
    EXPECT_EQ(Column(0), QStringList({"a0", "p", "s", "a1", "a2", "a3", "a4"}));
    EXPECT_EQ(Column(2), QStringList({"c0", "r", "u", "c1", "c2", "c3", "c4"}));
    EXPECT_EQ(view->Layout().bodyRows, 7);
    EXPECT_EQ(view->CurrentRow(), 3);
    EXPECT_TRUE(view->IsModified());

    // From column 1: overwritten, clipped at the last column; the line
    // below the last row gets a row added at the end.
    view->MoveToCell(6, 1, 0, FormArea::kText, 0, 0, true);
    view->RunCommand(CommandId::EditPaste);
    EXPECT_EQ(doc.Rows().row(6), QStringList({"a4", "p", "q", "h4"}));
    EXPECT_EQ(doc.Rows().row(7), QStringList({"", "s", "t", ""}));
    EXPECT_EQ(view->Layout().bodyRows, 8);

    // A single value goes in at the caret, replacing selected text.
    CopyTextToClipboard(QStringLiteral("Z"), kClipFormatText);
    // Selects the first character of "a0", so pasting "Z" gives "Z0" with the caret behind the new
    // text.
    view->MoveToCell(0, 0, 0, FormArea::kText, 0, 0, true);
    view->MoveToCell(0, 0, 1, FormArea::kText, 0, 0, false);
    view->RunCommand(CommandId::EditPaste);
    EXPECT_EQ(doc.Rows().cell(0, 0), QStringLiteral("Z0"));
    EXPECT_EQ(view->CurrentCaret(), 1);

    // TABs without a line feed are no row: nothing is pasted.
    CopyTextToClipboard(QStringLiteral("x\ty"), kClipFormatText);
    // Row 2 is the pasted line "s t u", so its column 1 must still read "t".
    view->MoveToCell(2, 1, 0, FormArea::kText, 0, 0, true);
    view->RunCommand(CommandId::EditPaste);
    EXPECT_EQ(doc.Rows().cell(2, 1), QStringLiteral("t"));
}

TEST_F(GridCommandsTest, PastedLinesThatFindNoRowAreNamed)
{
    // A grid that adds no rows: the lines below its last row are left out
    // and named; whole lines are refused.
    view->canAppend = false;
    struct Case
    {
        const char* text;
        int column;
        QStringList lastRow;
        const char* message;
    };
    const Case cases[] = {
        {"x\ty\n", 2, {"a4", "b4", "x", "h4"}, "粘贴内容的第2栏超出表格的最后一栏，没有粘贴！"},
        {"x\ty\nz\n", 1, {"a4", "x", "y", "h4"}, "粘贴内容的第2行超出表格的最后一行，没有粘贴！"},
        {"x\nu\nv\n", 2, {"a4", "b4", "x", "h4"}, "粘贴内容的第2至3行超出表格的最后一行，没有粘贴！"},
        {"x\ty\tz\n", 0, {"a4", "b4", "c4", "h4"}, "此表格不能增加行，粘贴的1行没有粘贴！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The cases write into columns 1 and 2 of the last row, so these two cells are put back;
        // column 0 keeps "a4" throughout because the paste there is refused.
        doc.MutableRows().setCell(4, 1, QStringLiteral("b4"));
        doc.MutableRows().setCell(4, 2, QStringLiteral("c4"));
        CopyTextToClipboard(QString::fromUtf8(c.text), kClipFormatText);
        view->MoveToCell(4, c.column, 0, FormArea::kText, 0, 0, true);
        // Made anew for each case, so it holds the messages of this paste alone.
        CRecordingSink sink;
        view->RunCommand(CommandId::EditPaste);
        EXPECT_EQ(doc.GetRowCount(), 5);
        EXPECT_EQ(doc.Rows().row(4), c.lastRow);
        EXPECT_EQ(sink.Texts(), c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList());
    }
}

TEST_F(GridCommandsTest, ClipboardColumnsBeyondTheLastAreNamed)
{
    // Whole lines wider than the grid, and a block from the second column:
    // the columns beyond the last that hold text are named after the
    // paste, with the lines that found no row; empty ones say nothing.
    struct Case
    {
        const char* text;
        int column;
        bool canAppend;
        QStringList row4;
        const char* message;
    };
    // At column 0 a row is inserted, so its hidden cell is empty; from column 1 the old row is
    // overwritten and keeps "h4". The first case has a fourth cell too, but an empty one, so
    // nothing is lost and no message is due. In the last case both losses share one message, lines
    // before columns.
    const Case cases[] = {
        {"p\tq\tr\t\n", 0, true, {"p", "q", "r", ""}, nullptr},
        {"p\tq\tr\ts\tt\n", 0, true, {"p", "q", "r", ""}, "粘贴内容的第4至5栏超出表格的最后一栏，没有粘贴！"},
        {"x\ty\tz\n", 1, true, {"a4", "x", "y", "h4"}, "粘贴内容的第3栏超出表格的最后一栏，没有粘贴！"},
        {"x\ty\tz\nu\n",
         1,
         false,
         {"a4", "x", "y", "h4"},
         "粘贴内容的第2行超出表格的最后一行，没有粘贴！\n粘贴内容的第3栏超出表格的最后一栏，没有粘贴！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Builds a new view, which allows added rows again, so canAppend has to be set after this
        // call.
        SetUp();
        view->canAppend = c.canAppend;
        CopyTextToClipboard(QString::fromUtf8(c.text), kClipFormatText);
        view->MoveToCell(4, c.column, 0, FormArea::kText, 0, 0, true);
        CRecordingSink sink;
        Key(view.get(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(doc.Rows().row(4), c.row4);
        EXPECT_EQ(sink.Texts(), c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList());
        // Without a message the list is empty and last() must not be called on it.
        if (c.message) {
            EXPECT_EQ(sink.Messages().last().icon, MsgIcon::Warning);
        }
    }
}

TEST_F(GridCommandsTest, CellsAPasteCouldNotTakeWholeAreNamedOnce)
{
    // Column 2 holds numbers, the others 8 characters. A text the mask
    // refuses leaves its cell as it was, a long text is cut to fit; the
    // other cells are pasted and one message after the paste names those
    // cells, the first five of them.
    GridTestColumn text;
    text.width = 8;
    doc.SetColumns({text, text, GridTestColumn::SummedNumber()});
    // key picks the command, Ctrl+V for a block from one cell or Ctrl+B for one text into all
    // selected cells; anchor and end are equal where a single cell is meant.
    struct Case
    {
        const char* what;
        const char* text;
        int key;
        int anchorRow, anchorColumn, row, column;
        bool canAppend;
        QStringList column1, column2;
        const char* message;
    };
    // Refused cells keep their old number. In the second case row 4 shows 4 because "3q" was
    // refused there, not because of the pasted 4, whose line found no row. In the third, 5 rows by
    // 2 columns make 10 faulty cells: the text of 9 characters is cut to 8 in column 1 and refused
    // at "z" in column 2; five are listed and the other five counted.
    const Case cases[] = {
        {"block from a cell",
         "x\t1y\nabcdefghijk\t7\n",
         Qt::Key_V,
         3,
         1,
         3,
         1,
         true,
         {"b0", "b1", "b2", "x", "abcdefgh"},
         {"0", "1", "2", "3", "7"},
         "粘贴内容中有2个单元格没有照原样粘贴：\n\n"
         "第4行第3栏：粘贴的“1y”在“y”处不合本栏的输入格式，没有粘贴！\n"
         "第5行第2栏：粘贴的文字有11个字，本栏放不下，只粘贴了前8个字！"},
        {"lines left out too",
         "z\t2\n\t3q\n\t4\n",
         Qt::Key_V,
         3,
         1,
         3,
         1,
         false,
         {"b0", "b1", "b2", "z", ""},
         {"0", "1", "2", "2", "4"},
         "粘贴内容的第3行超出表格的最后一行，没有粘贴！\n\n"
         "粘贴内容中有1个单元格没有照原样粘贴：\n\n"
         "第5行第3栏：粘贴的“3q”在“q”处不合本栏的输入格式，没有粘贴！"},
        {"into several cells",
         "1234567z9\n",
         Qt::Key_B,
         0,
         1,
         4,
         2,
         true,
         {"1234567z", "1234567z", "1234567z", "1234567z", "1234567z"},
         {"0", "1", "2", "3", "4"},
         "粘贴内容中有10个单元格没有照原样粘贴：\n\n"
         "第1行第2栏：粘贴的文字有9个字，本栏放不下，只粘贴了前8个字！\n"
         "第1行第3栏：粘贴的“1234567z9”在“z”处不合本栏的输入格式，没有粘贴！\n"
         "第2行第2栏：粘贴的文字有9个字，本栏放不下，只粘贴了前8个字！\n"
         "第2行第3栏：粘贴的“1234567z9”在“z”处不合本栏的输入格式，没有粘贴！\n"
         "第3行第2栏：粘贴的文字有9个字，本栏放不下，只粘贴了前8个字！\n"
         "另有5个单元格未列出。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QList<QStringList> rows;
        // Column 2 gets the plain row number, since it takes numbers here; this also undoes what
        // the previous case wrote.
        for (int i = 0; i < 5; ++i)
            rows.append({QStringLiteral("a%1").arg(i), QStringLiteral("b%1").arg(i), QString::number(i), QString()});
        doc.SetRows(rows);
        view->InitView();
        view->canAppend = c.canAppend;
        CopyTextToClipboard(QString::fromUtf8(c.text), kClipFormatText);
        view->Select(c.anchorRow, c.anchorColumn, c.row, c.column);
        CRecordingSink sink;
        Key(view.get(), c.key, Qt::ControlModifier);
        EXPECT_EQ(Column(1), c.column1);
        EXPECT_EQ(Column(2), c.column2);
        // Comparing the whole list also proves that there is one message per paste, not one per
        // cell.
        EXPECT_EQ(sink.Texts(), QStringList{QString::fromUtf8(c.message)});
    }
}

TEST_F(GridCommandsTest, WholeRowDeleteMovesHiddenCellsWithTheirRows)
{
    // Covers all three visible columns of rows 2 and 3, which is what makes Delete remove rows
    // instead of clearing cells. Old row 4 moves up to 2 and brings "h4" and "m4" along.
    view->Select(2, 2, 3, 0);
    Key(view.get(), Qt::Key_Delete);
    ASSERT_EQ(doc.GetRowCount(), 3);
    EXPECT_EQ(view->Layout().bodyRows, 3);
    EXPECT_EQ(doc.Rows().row(2), QStringList({"a4", "b4", "c4", "h4"}));
    EXPECT_EQ(doc.Rows().marks(), QStringList({"m0", "m1", "m4"}));
    EXPECT_EQ(view->CurrentRow(), 2);
    // Cleared cells and moved cells are reported.
    bool movedReported = false;
    // The row that moved up must be reported at its new place: "b4" now stands in row 2.
    for (const Change& c : view->changes)
        movedReported |= c.text == QLatin1String("b4") && c.row == 2 && c.column == 1;
    EXPECT_TRUE(movedReported);
    // Six reports for the cleared cells, two rows of three, and three for the cells of the one row
    // that moved up.
    EXPECT_EQ(view->changes.size(), 6 + 3);
}

TEST_F(GridCommandsTest, WholeRowDeleteKeepsARowWithAReadOnlyCell)
{
    // Column 1 of row 2. That row can't go, so its other visible cells are cleared and "b2" and
    // "h2" stay, while row 3 is deleted as usual.
    view->fixedCells.append(QPoint(1, 2));
    view->Select(2, 0, 3, 2);
    view->RunCommand(CommandId::Delete);
    ASSERT_EQ(doc.GetRowCount(), 4);
    EXPECT_EQ(doc.Rows().row(2), QStringList({"", "b2", "", "h2"}));
    EXPECT_EQ(doc.Rows().row(3), QStringList({"a4", "b4", "c4", "h4"}));
    EXPECT_EQ(doc.Rows().marks(), QStringList({"m0", "m1", "m2", "m4"}));

    // A rectangle short of the whole width only clears its cells.
    view->Select(0, 1, 1, 2);
    view->RunCommand(CommandId::Delete);
    EXPECT_EQ(doc.Rows().row(1), QStringList({"a1", "", "", "h1"}));
    EXPECT_EQ(doc.GetRowCount(), 4);
    EXPECT_EQ(view->CurrentRow(), 0);
    EXPECT_EQ(view->CurrentColumn(), 1);
}

TEST_F(GridCommandsTest, UndoRedoAndANewEditClearsRedo)
{
    // The caret stands behind "a1", so typing gives "a1x"; undo has to bring back both the text
    // and this caret position.
    view->MoveToCell(1, 0, 2, FormArea::kText, 0, 0, true);
    view->TypeText(QStringLiteral("x"));
    EXPECT_EQ(doc.Rows().cell(1, 0), QStringLiteral("a1x"));
    view->MoveToCell(3, 2, 0, FormArea::kText, 0, 0, true);
    // Drops the reports of typing and of leaving the cell, so that the one counted below comes
    // from the undo.
    view->changes.clear();

    Key(view.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(doc.Rows().cell(1, 0), QStringLiteral("a1"));
    EXPECT_EQ(view->CurrentRow(), 1);
    EXPECT_EQ(view->CurrentCaret(), 2);
    EXPECT_FALSE(view->Commands().IsEnabled(CommandId::EditUndo));
    // Leaving the cell reports the text it went back to.
    view->MoveToCell(0, 0, 0, FormArea::kText, 0, 0, true);
    ASSERT_EQ(view->changes.size(), 1);
    EXPECT_EQ(view->changes[0].text, QStringLiteral("a1"));

    Key(view.get(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(doc.Rows().cell(1, 0), QStringLiteral("a1x"));
    view->RunCommand(CommandId::EditUndo);
    EXPECT_TRUE(view->Commands().IsEnabled(CommandId::EditRedo));
    // After the second undo the cell reads "a1" again. Backspace at its end is a new edit, which
    // leaves "a" and must discard the redo step that was still on offer.
    Key(view.get(), Qt::Key_End);
    Key(view.get(), Qt::Key_Backspace);
    EXPECT_EQ(doc.Rows().cell(1, 0), QStringLiteral("a"));
    EXPECT_FALSE(view->Commands().IsEnabled(CommandId::EditRedo));
    view->RunCommand(CommandId::EditUndo);
    EXPECT_EQ(doc.Rows().cell(1, 0), QStringLiteral("a1"));
}

TEST_F(GridCommandsTest, AnEditOfSeveralCellsEmptiesTheUndoList)
{
    // A keystroke in row 1 takes an undo record; each edit below changes
    // cells of other rows without records of its own (and may move row 1).
    // Undo afterwards writes nowhere: not the keystroke's row, nor the row
    // now at its place.
    struct Case
    {
        const char* what;
        // Gets the view as an argument because SetUp replaces it for each case, after this table
        // was built.
        std::function<void(CmdView&)> edit;
    };
    const Case cases[] = {
        {"whole lines pasted above",
         [](CmdView& v) {
             CopyTextToClipboard(QStringLiteral("p\tq\tr\ns\tt\tu\n"), kClipFormatText);
             v.MoveToCell(1, 0, 0, FormArea::kText, 0, 0, true);
             Key(&v, Qt::Key_V, Qt::ControlModifier);
         }},
        {"a block pasted in another row",
         [](CmdView& v) {
             CopyTextToClipboard(QStringLiteral("x\ty\n"), kClipFormatText);
             v.MoveToCell(3, 1, 0, FormArea::kText, 0, 0, true);
             Key(&v, Qt::Key_V, Qt::ControlModifier);
         }},
        {"a row inserted above",
         [](CmdView& v) {
             v.MoveToCell(0, 1, 0, FormArea::kText, 0, 0, true);
             Key(&v, Qt::Key_Return, Qt::ShiftModifier);
         }},
        {"a row deleted above",
         [](CmdView& v) {
             v.Select(0, 0, 0, 2);
             Key(&v, Qt::Key_Delete);
         }},
        {"cells cleared",
         [](CmdView& v) {
             v.Select(2, 1, 3, 2);
             Key(&v, Qt::Key_Delete);
         }},
        {"several cells pasted into",
         [](CmdView& v) {
             CopyTextToClipboard(QStringLiteral("v\n"), kClipFormatText);
             v.Select(2, 1, 3, 2);
             Key(&v, Qt::Key_B, Qt::ControlModifier);
         }},
        {"a column filled",
         [](CmdView& v) {
             v.MoveToCell(4, 0, 0, FormArea::kText, 0, 0, true);
             Key(&v, Qt::Key_L, Qt::ControlModifier);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        view->MoveToCell(1, 0, 2, FormArea::kText, 0, 0, true);
        view->TypeText(QStringLiteral("x"));
        // Without a record to begin with, the checks after the edit would pass for the wrong
        // reason, so the case stops here.
        ASSERT_TRUE(view->Commands().IsEnabled(CommandId::EditUndo));
        c.edit(*view);
        // Taken after the edit and before Ctrl+Z: undo must leave the rows exactly like this.
        const QList<QStringList> after = doc.Rows().toList();
        Key(view.get(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(doc.Rows().toList(), after);
        EXPECT_FALSE(view->Commands().IsEnabled(CommandId::EditUndo));
    }
}

TEST_F(GridCommandsTest, FindWrapsAndSkipsTheCurrentCell)
{
    doc.MutableRows().setCell(1, 2, QStringLiteral("key"));
    doc.MutableRows().setCell(3, 0, QStringLiteral("a key"));
    view->find = QStringLiteral("key");
    // The search runs forward row by row: from row 3, column 1 it passes the end, wraps to the top
    // and meets row 1, column 2 first. "a key" in row 3, column 0 lies behind the start and comes
    // next.
    view->MoveToCell(3, 1, 0, FormArea::kText, 0, 0, true);
    view->RunCommand(CommandId::EditFind);
    EXPECT_EQ(view->CurrentRow(), 1);
    EXPECT_EQ(view->CurrentColumn(), 2);
    Key(view.get(), Qt::Key_F3);
    EXPECT_EQ(view->CurrentRow(), 3);
    EXPECT_EQ(view->CurrentColumn(), 0);

    // The whole cell must match: only row 1 remains; from there nothing else.
    view->whole = true;
    view->RunCommand(CommandId::EditFind);
    EXPECT_EQ(view->CurrentRow(), 1);
    view->RunCommand(CommandId::EditFindNext);
    EXPECT_EQ(view->CurrentRow(), 1);
    EXPECT_EQ(view->CurrentColumn(), 2);

    // A selection of several cells is searched from its first cell to its
    // last one, the last included.
    view->whole = false;
    // The cursor is on row 2 and the anchor on row 3, so the match sits in the last cell of the
    // block.
    view->Select(3, 0, 2, 0);
    view->RunCommand(CommandId::EditFind);
    EXPECT_EQ(view->CurrentRow(), 3);
    EXPECT_EQ(view->CurrentColumn(), 0);
}

TEST_F(GridCommandsTest, ReplaceWholeCellsOnlyAndSkipsReadOnlyCells)
{
    doc.SetRows({{"ab", "abc", "ab", ""}, {"xab", "ab", "", ""}});
    view->InitView();
    // Column 2 of row 0 holds "ab" too and must keep it. That leaves two whole-cell matches, hence
    // two reports.
    view->fixedCells.append(QPoint(2, 0));
    view->find = QStringLiteral("ab");
    view->with = QStringLiteral("z");
    view->whole = true;
    view->RunCommand(CommandId::EditReplace);
    EXPECT_EQ(doc.Rows().row(0), QStringList({"z", "abc", "ab", ""}));
    EXPECT_EQ(doc.Rows().row(1), QStringList({"xab", "z", "", ""}));
    EXPECT_EQ(view->changes.size(), 2);

    // Parts of a cell count now: "abc" becomes "zc" and "xab" becomes "xz".
    view->whole = false;
    view->RunCommand(CommandId::EditReplace);
    EXPECT_EQ(doc.Rows().cell(0, 1), QStringLiteral("zc"));
    EXPECT_EQ(doc.Rows().cell(1, 0), QStringLiteral("xz"));
}

TEST_F(GridCommandsTest, CalculatorStartsFromTheSelectionAndSendsBack)
{
    GridTestColumn text;
    GridTestColumn number;
    number.type = QStringLiteral("NUMBER");
    doc.SetColumns({text, number});
    doc.SetRows({{"", "1,000"}, {"", "2"}, {"", "abc"}});
    view->InitView();
    QString expression;
    bool canSend = false;
    // Stands in for the calculator window: it notes what it was given and answers 1002. It
    // captures locals by reference, so the previous runner has to be put back before the test
    // ends.
    const CalculatorRunner previous = SetCalculatorRunner([&](bool send, const QString& e, QString* result) {
        canSend = send;
        expression = e;
        *result = QStringLiteral("1002");
        return true;
    });
    // The block runs from row 2 up to row 0, yet the sum is built from the top: "1,000" loses its
    // comma, "2" is added and "abc" is left out. The result goes into the current cell, row 0, as
    // a step that undo can take back.
    view->Select(2, 1, 0, 1);
    Key(view.get(), Qt::Key_F12);
    EXPECT_EQ(expression, QStringLiteral("1000+2"));
    EXPECT_TRUE(canSend);
    EXPECT_EQ(doc.Rows().cell(0, 1), QStringLiteral("1002"));
    view->RunCommand(CommandId::EditUndo);
    EXPECT_EQ(doc.Rows().cell(0, 1), QStringLiteral("1,000"));

    // A text cell only shows the result.
    view->MoveToCell(1, 0, 0, FormArea::kText, 0, 0, true);
    view->RunCommand(CommandId::Calculator);
    EXPECT_FALSE(canSend);
    EXPECT_EQ(expression, QString());
    EXPECT_EQ(doc.Rows().cell(1, 0), QString());
    SetCalculatorRunner(previous);
}

TEST_F(GridCommandsTest, RowCommandsAndPasteIntoSeveralCells)
{
    // Shift+Return inserts above the current row and Ctrl+Return below it; in both cases the
    // cursor ends on the new row, first 1, then 2.
    view->MoveToCell(1, 1, 0, FormArea::kText, 0, 0, true);
    Key(view.get(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(Column(0), QStringList({"a0", "", "a1", "a2", "a3", "a4"}));
    EXPECT_EQ(view->CurrentRow(), 1);
    Key(view.get(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(Column(0), QStringList({"a0", "", "", "a1", "a2", "a3", "a4"}));
    EXPECT_EQ(view->CurrentRow(), 2);

    // Fill the column with a cell's text: empty rows are skipped.
    view->MoveToCell(0, 1, 0, FormArea::kText, 0, 0, true);
    Key(view.get(), Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(Column(1), QStringList({"b0", "", "", "b0", "b0", "b0", "b0"}));

    CopyTextToClipboard(QStringLiteral("v\n"), kClipFormatText);
    // After the two insertions rows 3 and 4 are the old rows 1 and 2, so "h1" and "h2" must remain
    // while all six visible cells take "v".
    view->Select(3, 0, 4, 2);
    Key(view.get(), Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(doc.Rows().row(3), QStringList({"v", "v", "v", "h1"}));
    EXPECT_EQ(doc.Rows().row(4), QStringList({"v", "v", "v", "h2"}));
}

TEST_F(GridCommandsTest, ReadOnlyViewCopiesAndSelectsButDoesNotEdit)
{
    doc.readOnly = true;
    // Run again after the document became read-only, before IsEditable is checked.
    view->InitView();
    ASSERT_FALSE(view->IsEditable());
    Key(view.get(), Qt::Key_A, Qt::ControlModifier);
    // Select all puts the anchor on the last row and leaves the cursor on row 0.
    EXPECT_EQ(view->AnchorRow(), 4);
    EXPECT_EQ(view->CurrentRow(), 0);
    Key(view.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(Clipboard().startsWith(QStringLiteral("a0\tb0\tc0\n")));
    Key(view.get(), Qt::Key_Delete);
    // All rows are selected, so in an editable view this Delete would have removed them.
    EXPECT_EQ(doc.GetRowCount(), 5);

    // The context menu greys what the view cannot do.
    view->UpdateContextMenu();
    QStringList enabled;
    // Collects the enabled entries, leaving out separators and the two page commands, and cuts off
    // the shortcut that follows the TAB in the text. Copy is among them because the selection made
    // above still stands.
    for (QAction* a : view->ContextMenu()->actions())
        if (!a->isSeparator() && a->isEnabled() && a->data().toInt() != CommandId::OddPages &&
            a->data().toInt() != CommandId::EvenPages)
            enabled.append(a->text().section(u'\t', 0, 0));
    EXPECT_EQ(enabled, QStringList({"复制(&C)", "全选(&L)", "查找(&F)..."}));
}
