/*
 * Exercises copy, paste, cut and the undo history on a small sheet whose cells hold their own
 * address. A test places the cursor or selection directly in the sheet, runs a command and reads
 * the result through Part0, or through SheetBytes where the whole sheet must match. Changes leave
 * records in the document's history, which UndoRedo plays back: true undoes, false redoes.
 * Messages to the user are collected by a CRecordingSink declared ahead of the fixture.
 */
#include "editor_fixture.h"

#include "core/app/message_sink.h"
#include "report/editor/kvar_edit_commands.h"
#include "report/editor/kvar_keyboard.h"
#include "report/editor/kvar_view_commands.h"
#include "report/engine/kvar_sheet_align.h"
#include "report/engine/kvar_sheet_lines.h"
#include "report/engine/kvar_sheet_sizes.h"

#include <QDataStream>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A 4 x 4 sheet whose cells hold their address ("A1" .. "D4").
struct EditFixture : EditorFixture
{
    // The base is built first, so the editor already exists when commands is made from it.
    EditFixture() : EditorFixture(Lettered(4, 4)), commands(*editor) {}
    // Static because it supplies the argument of the base constructor, before the fixture itself
    // exists. The letter is 'A' plus the column, which gives proper names up to 26 columns.
    static CKvarData Lettered(int rows, int columns)
    {
        CKvarData d = GridSheet(rows, columns);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                d.arText[d.CellIndex(c, r)] =
                    Cell({QString(QChar('A' + c)) + QString::number(r + 1), QString(), QString()});
        return d;
    }
    // Writes the state straight into the sheet, without the editor. The cursor goes to the top
    // left corner, and mode 2 is what makes the commands treat rectSel as a range.
    void SelectRange(int left, int top, int right, int bottom)
    {
        doc.EditSheet().ptCurCell = {left, top};
        doc.EditSheet().rectSel = {left, top, right, bottom};
        doc.EditSheet().nSelMode = 2;
    }
    // Places a bare cursor: mode 0, and both ends of the text selection on the caret, so nothing
    // left over from an earlier step counts as selected. The caret is stored as given, without a
    // check against the text.
    void At(int column, int row, int caret = 0)
    {
        doc.EditSheet().ptCurCell = {column, row};
        doc.EditSheet().rectSel = {column, row, column, row};
        doc.EditSheet().nSelMode = 0;
        doc.EditSheet().nCaret = doc.EditSheet().nTextSelStart = doc.EditSheet().nTextSelEnd = caret;
    }
    // The part comes back with its format codes, so expected values must include them, as in kEscG
    // followed by the text.
    QString Part0(int column, int row) const
    {
        return ReportCellText::GetPart(doc.Sheet().arText.at(doc.Sheet().CellIndex(column, row)), 0);
    }
    CKvarPaneGeometry P() { return Pane(); }

    CKvarEditCommands commands;
};

// Everything of a sheet that its records change, as bytes.
QByteArray SheetBytes(const CKvarData& d)
{
    // Cursor, selection, caret and scroll position are not written, so two sheets that differ only
    // in these give equal bytes. A test can therefore compare contents before and after an undo
    // although the cursor has moved.
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << d.nRowNum << d.nColNum << d.arText << d.arColWidth << d.arRowHeight;
    for (const QList<KvarPair>* list :
         {&d.arAlign, &d.arSpanStart, &d.arSpanEnd, &d.arLineStyle, &d.arLineColor, &d.arNumFormat})
        for (const KvarPair& p : *list)
            out << p.first << p.second;
    out << d.arBkColor;
    return bytes;
}

} // namespace

// Each case runs on a fresh fixture, so no text, selection or history passes from one to the next.
TEST(KvarClipboard, Table)
{
    CRecordingSink sink;
    struct Case
    {
        const char* name;
        // The cases return void because the ASSERT macros leave the enclosing function with a
        // plain return; a failed one ends its own case and the loop goes on.
        std::function<void(EditFixture&)> run;
    };
    const Case cases[] = {
        {"a 2 x 3 range copies row by row, codes kept in the buffer",
         [](EditFixture& f) {
             // One cell carries a code, so the two copied strings differ just there: text goes
             // without it and withCodes keeps it.
             f.doc.EditSheet().arText[f.doc.Sheet().CellIndex(0, 0)] =
                 Cell({kEscG + QStringLiteral("A1"), QString(), QString()});
             f.SelectRange(0, 0, 2, 1);
             CKvarEditCommands::Copied copied;
             ASSERT_TRUE(f.commands.Copy(&copied));
             EXPECT_EQ(copied.text, QStringLiteral("A1\tB1\tC1\nA2\tB2\tC2\n"));
             EXPECT_EQ(copied.withCodes, kEscG + QStringLiteral("A1\tB1\tC1\nA2\tB2\tC2\n"));
             // Over several areas nothing is copied.
             f.doc.EditSheet().arSelAreas.append(KvarRect{3, 3, 3, 3});
             EXPECT_FALSE(f.commands.Copy(&copied));
         }},
        {"a text selection copies its visible text only",
         [](EditFixture& f) {
             f.doc.EditSheet().arText[0] =
                 Cell({QStringLiteral("ab") + kEscG + QStringLiteral("中cd"), QString(), QString()});
             f.At(0, 0);
             f.doc.EditSheet().nSelMode = 1;
             // Positions skip codes and count a Chinese character as two. In the visible text b
             // covers 1 to 2, 中 covers 2 to 4 and c covers 4 to 5, so 1 to 5 yields three
             // characters.
             f.doc.EditSheet().nTextSelStart = 1;
             f.doc.EditSheet().nTextSelEnd = 5;
             CKvarEditCommands::Copied copied;
             ASSERT_TRUE(f.commands.Copy(&copied));
             EXPECT_EQ(copied.text, QStringLiteral("b中c"));
             EXPECT_FALSE(copied.range);
         }},
        {"a single cell pastes at the caret; undo brings the whole cell back",
         [](EditFixture& f) {
             f.doc.EditSheet().arText[0] = Cell({QStringLiteral("abc"), QStringLiteral("f"), QStringLiteral("g")});
             const QString before = f.doc.Sheet().arText[0];
             f.At(0, 0, 1);
             QString buffer;
             // The closing line break marks the end of a row and is not inserted. The caret moves
             // from 1 behind the two new characters, to 3.
             ASSERT_TRUE(f.commands.Paste(f.P(), QStringLiteral("XY\n"), buffer));
             EXPECT_EQ(f.Part0(0, 0), QStringLiteral("aXYbc"));
             EXPECT_EQ(f.doc.Sheet().nCaret, 3);
             ASSERT_TRUE(f.commands.UndoRedo(f.P(), true));
             // The whole stored cell is compared, so the second and third parts must survive the
             // paste and its undo as well.
             EXPECT_EQ(f.doc.Sheet().arText[0], before);
         }},
        {"typing position 0 after a leading code stays inside it",
         [](EditFixture& f) {
             f.doc.EditSheet().arText[0] = Cell({kEscG + QStringLiteral("b"), QString(), QString()});
             // Caret 0 counts visible text, so the new letter lands behind the leading code and
             // not in front of it.
             f.At(0, 0, 0);
             QString buffer;
             f.commands.Paste(f.P(), QStringLiteral("a"), buffer);
             EXPECT_EQ(f.Part0(0, 0), kEscG + QStringLiteral("ab"));
         }},
        {"a 3 x 3 block at the last row writes one row and can be undone",
         [](EditFixture& f) {
             // Column 1 leaves exactly three columns, B to D, but row 3 is the last, so only p, q
             // and r find a place. B3 is checked to show that the row above is untouched.
             f.At(1, 3);
             QString buffer;
             ASSERT_TRUE(f.commands.Paste(f.P(), QStringLiteral("p\tq\tr\ns\tt\tu\nv\tw\tx\n"), buffer));
             EXPECT_EQ(f.Part0(1, 3), QStringLiteral("p"));
             EXPECT_EQ(f.Part0(3, 3), QStringLiteral("r"));
             EXPECT_EQ(f.Part0(1, 2), QStringLiteral("B3"));
             ASSERT_EQ(f.doc.History().UndoList().size(), 1);
             EXPECT_EQ(f.doc.History().UndoList()[0].nKind, int(KvarUndoTexts));
             f.commands.UndoRedo(f.P(), true);
             EXPECT_EQ(f.Part0(1, 3), QStringLiteral("B4"));
         }},
        {"paste over a range only collapses it",
         [](EditFixture& f) {
             f.SelectRange(0, 0, 1, 1);
             QString buffer;
             // False means that nothing was written and no record was taken, although the
             // selection mode has changed.
             EXPECT_FALSE(f.commands.Paste(f.P(), QStringLiteral("z\n"), buffer));
             EXPECT_EQ(f.doc.Sheet().nSelMode, 0);
             EXPECT_EQ(f.Part0(0, 0), QStringLiteral("A1"));
             EXPECT_TRUE(f.doc.History().UndoList().isEmpty());
         }},
        {"foreign text is cleaned: CR LF ends a row, codes and controls go",
         [](EditFixture& f) {
             f.At(0, 0);
             QString buffer = QStringLiteral("kept");
             // Of the pasted ESC G only the ESC character goes; the G stays as an ordinary letter,
             // hence yzG. The buffer does not match the pasted text and is emptied.
             ASSERT_TRUE(f.commands.Paste(f.P(), QStringLiteral("x\r\ny\x01z\x1bG"), buffer));
             EXPECT_EQ(f.Part0(0, 0), QStringLiteral("x"));
             EXPECT_EQ(f.Part0(0, 1), QStringLiteral("yzG"));
             EXPECT_TRUE(buffer.isEmpty());
         }},
        {"our own copy pastes with its codes; another text empties the buffer",
         [](EditFixture& f) {
             // The buffer counts as the same copy when its text without codes equals what is
             // pasted. The first paste matches and takes the coded form; the second has c in place
             // of b, so the plain text is used.
             QString buffer = kEscG + QStringLiteral("a\tb\n");
             f.At(2, 2);
             ASSERT_TRUE(f.commands.Paste(f.P(), QStringLiteral("a\tb\n"), buffer));
             EXPECT_EQ(f.Part0(2, 2), kEscG + QStringLiteral("a"));
             f.At(0, 0);
             ASSERT_TRUE(f.commands.Paste(f.P(), QStringLiteral("a\tc\n"), buffer));
             EXPECT_EQ(f.Part0(0, 0), QStringLiteral("a"));
             EXPECT_TRUE(buffer.isEmpty());
         }},
        {"an overlong paste is refused and the sheet stays",
         [](EditFixture& f) {
             f.At(0, 0);
             const QByteArray before = SheetBytes(f.doc.Sheet());
             QString buffer;
             // The first field would fit, but the 251 characters of the second refuse the paste as
             // a whole: no cell changes and no record is left.
             EXPECT_FALSE(f.commands.Paste(
                 f.P(), QStringLiteral("ok\t") + QString(251, QLatin1Char('x')) + QStringLiteral("\n"), buffer));
             EXPECT_EQ(SheetBytes(f.doc.Sheet()), before);
             EXPECT_TRUE(f.doc.History().UndoList().isEmpty());
         }},
        {"cut of a text selection leaves the caret at its start; undo puts it back",
         [](EditFixture& f) {
             // The caret starts at 0, so the 1 found after the deletion comes from the start of
             // the selection.
             f.At(0, 0, 0);
             f.doc.EditSheet().nSelMode = 1;
             f.doc.EditSheet().nTextSelStart = 1;
             f.doc.EditSheet().nTextSelEnd = 2;
             f.commands.DeleteSelection(f.P());
             EXPECT_EQ(f.Part0(0, 0), QStringLiteral("A"));
             EXPECT_EQ(f.doc.Sheet().nCaret, 1);
             f.commands.UndoRedo(f.P(), true);
             EXPECT_EQ(f.Part0(0, 0), QStringLiteral("A1"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sink.Clear();
        EditFixture f;
        c.run(f);
    }
}

TEST(KvarClipboard, TooLongNamesTheFirstCell)
{
    CRecordingSink sink;
    EditFixture f;
    f.At(0, 0);
    QString buffer;
    f.commands.Paste(f.P(), QStringLiteral("a\t") + QString(251, QLatin1Char('y')) + QStringLiteral("\n"), buffer);
    // The paste starts at A1 and the overlong text is the second field, so the message must name
    // B1.
    EXPECT_EQ(sink.Last(), QStringLiteral("单元格B1的内容太长！"));
}

// Covers pastes that succeed in part. Fields that have no place or hit a protected cell are left
// out, the others are written, and one message tells what was skipped.
TEST(KvarClipboard, ABlockKeepsWhatFitsAndNamesWhatItLeavesOut)
{
    CRecordingSink sink;
    // The numbers run row by row, so a value tells its place in the block: 6 is the second field
    // of the second row and lands on D4 when the paste starts at C3.
    const QString block4 = QStringLiteral("1\t2\t3\t4\n5\t6\t7\t8\n9\t10\t11\t12\n13\t14\t15\t16\n");
    struct Case
    {
        const char* name;
        // The state is used twice: as the edit state during the paste, and as the part that is
        // read back from the cells.
        int column, row, state;
        QString text;
        QStringList written; // cell=part after the paste
        QString message;     // empty: none
    };
    const Case cases[] = {
        {"beyond the last row and column: the fitting quarter is written",
         2,
         2,
         0,
         block4,
         {"C3=1", "D3=2", "C4=5", "D4=6", "B3=B3"},
         "粘贴内容的第3至4行超出表格的最后一行，没有粘贴！\n粘贴内容的第3至4列超出表格的最后一列，没有粘贴！"},
        {"one row beyond, blank cells beyond the last column unnamed",
         0,
         3,
         0,
         QStringLiteral("a\tb\t\t\t\t\nc\n"),
         {"A4=a", "B4=b", "C4=", "D4="},
         "粘贴内容的第2行超出表格的最后一行，没有粘贴！"},
        {"values over mother texts: those cells keep their values, the others take theirs",
         0,
         0,
         ReportCellText::ChildValue,
         block4,
         {"A1=7", "B1=", "D1=4", "D4=16", "A2="},
         "单元格A1、B1、C1、A2、B2、C2、A3、B3、C3、A4等12个单元格有母表正文，不能输入子表数值，没有粘贴！"},
        {"a block that fits says nothing", 1, 1, 0, QStringLiteral("x\ty\n"), {"B2=x", "C2=y"}, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sink.Clear();
        EditFixture f;
        CKvarData& d = f.doc.EditSheet();
        // Column D shows no mother text; A1 keeps a stored value.
        for (int r = 0; r < 4; ++r)
            d.arText[d.CellIndex(3, r)] = Cell({QString(), QString(), QString()});
        // A1 now has both a mother text and a stored value. In the child value case 7 must survive
        // there, while the empty column D takes 4, 8, 12 and 16; the other three columns by four
        // rows make the twelve cells in the message.
        ReportCellText::SetStoredValue(d.arText[0], QStringLiteral("7"));
        f.doc.SetEditState(c.state);
        f.At(c.column, c.row);
        QString buffer;
        // A partial paste still reports success, since something was written.
        EXPECT_TRUE(f.commands.Paste(f.P(), c.text, buffer));
        QStringList written;
        // Each entry is split at the equals sign: C3=1 gives column 2 and row 2. The list is
        // rebuilt with the text actually found, so a mismatch shows the cell names along with the
        // values.
        for (const QString& w : c.written) {
            const QString name = w.section(u'=', 0, 0);
            const int column = name.at(0).unicode() - 'A', row = name.mid(1).toInt() - 1;
            written << name + u'=' + ReportCellText::GetPart(d.arText.at(d.CellIndex(column, row)), c.state);
        }
        EXPECT_EQ(written, c.written);
        // Rows and columns left out together must arrive as one message with two lines, not as two
        // messages.
        EXPECT_EQ(sink.Texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        // One undo takes the whole paste back.
        ASSERT_TRUE(f.commands.UndoRedo(f.P(), true));
        EXPECT_TRUE(f.doc.History().UndoList().isEmpty());
    }
}

// Every change that moves or replaces cells takes its own record, so undo
// walks back in order and each record lands on the cell it was taken in.
TEST(KvarUndo, RecordsBeforeARowChangeOrABlockPasteStayWithTheirCells)
{
    CRecordingSink sink;
    struct Case
    {
        const char* name;
        std::function<void(EditFixture&)> change;
        QString typedCellAfter; // where the typed cell is after the change
    };
    // The numbers after the insert flag are start column, start row, column count and row count.
    // Two rows put in at row 0 push B3 down to B5, deleting row 1 pulls it up to B2, and the block
    // covers A1 to B2 only, so B3 stays.
    const Case cases[] = {
        {"two rows inserted above",
         [](EditFixture& f) { KvarViewCommands::ChangeRowsColumns(*f.editor, true, 0, 0, 0, 2); }, "B5"},
        {"the row above deleted",
         [](EditFixture& f) { KvarViewCommands::ChangeRowsColumns(*f.editor, false, 0, 1, 0, 1); }, "B2"},
        {"a block pasted over other rows",
         [](EditFixture& f) {
             f.At(0, 0);
             QString buffer;
             f.commands.Paste(f.P(), QStringLiteral("p\tq\nr\ts\n"), buffer);
         },
         "B3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditFixture f;
        const QByteArray original = SheetBytes(f.doc.Sheet());
        f.At(1, 2, 2); // B3, behind its text
        // The caret stands at 2, behind both characters, so typing 9 turns B3 into B39.
        CKvarKeyboard(*f.editor).Type(f.P(), QStringLiteral("9"));
        c.change(f);
        const int column = c.typedCellAfter.at(0).unicode() - 'A', row = c.typedCellAfter.mid(1).toInt() - 1;
        EXPECT_EQ(f.Part0(column, row), QStringLiteral("B39"));
        // The first undo takes the change back, the typed text still there.
        ASSERT_TRUE(f.commands.UndoRedo(f.P(), true));
        EXPECT_EQ(f.Part0(1, 2), QStringLiteral("B39"));
        // The second undo takes the typing back. After the block paste the cursor was moved to A1,
        // so this also shows that the record finds its own cell and does not rely on the cursor.
        ASSERT_TRUE(f.commands.UndoRedo(f.P(), true));
        EXPECT_EQ(SheetBytes(f.doc.Sheet()), original);
    }
}

// Takes each change through undo, redo and undo again, comparing the sheet's bytes at each stop. A
// change must leave exactly one record of the expected kind; inserting and deleting rows or
// columns share one kind and are tried separately.
TEST(KvarUndo, EveryKindUndoesRedoesAndUndoesAgain)
{
    CRecordingSink sink;
    struct Case
    {
        int kind;
        std::function<void(EditFixture&)> change;
    };
    const Case cases[] = {
        {KvarUndoTypingClosed,
         [](EditFixture& f) {
             // One field pasted into one cell is recorded as closed typing, whereas the calculator
             // result in the next case must give the plain typing kind.
             QString buffer;
             f.At(1, 1, 1);
             f.commands.Paste(f.P(), QStringLiteral("x"), buffer);
         }},
        {KvarUndoTyping,
         [](EditFixture& f) {
             f.At(2, 1);
             KvarViewCommands::SendCalculatorResult(*f.editor, f.P(), QStringLiteral("42"));
         }},
        {KvarUndoTexts,
         [](EditFixture& f) {
             QString buffer;
             f.At(1, 1);
             f.commands.Paste(f.P(), QStringLiteral("1\t2\n3\t4\n"), buffer);
         }},
        {KvarUndoSizes,
         [](EditFixture& f) {
             // The old sizes are copied before the change because the record is made afterwards
             // from them. Reading them later would give the new sizes, and there would be nothing
             // to put back.
             const QList<qint32> widths = f.doc.Sheet().arColWidth, heights = f.doc.Sheet().arRowHeight;
             KvarSheet::SetRangeSizes(f.doc.EditSheet(), KvarRect{1, 1, 2, 2}, 400, 120, true, true);
             CKvarUndoEntry e;
             ASSERT_TRUE(f.doc.MakeSizeUndoText(widths, heights, &e));
             f.doc.AddUndoRecord(e, true, true, true);
         }},
        {KvarUndoAlign,
         [](EditFixture& f) {
             // A copy of the whole sheet, since alignment also changes the spans and the record
             // needs the old state of all three lists.
             const CKvarData before(f.doc.Sheet());
             f.SelectRange(0, 0, 2, 1);
             ASSERT_TRUE(KvarSheet::SetSelectionAlignment(f.doc.EditSheet(), 6, 0, true, false));
             CKvarUndoEntry e;
             ASSERT_TRUE(f.doc.MakeAlignUndoText(before.arAlign, before.arSpanStart, before.arSpanEnd, &e));
             f.doc.AddUndoRecord(e, true, true, true);
         }},
        {KvarUndoLines,
         [](EditFixture& f) {
             const CKvarData before(f.doc.Sheet());
             f.SelectRange(1, 1, 2, 2);
             KvarSelectionLines lines;
             lines.edgeStyle.fill(2);
             // Styles and background each come with a flag that says they are given; both are set
             // here, so the record has to cover lines and fill together.
             lines.edgeStyleGiven.fill(true);
             lines.background = 0xFF;
             lines.backgroundGiven = true;
             ASSERT_TRUE(KvarSheet::SetSelectionLines(f.doc.EditSheet(), lines));
             CKvarUndoEntry e;
             ASSERT_TRUE(f.doc.MakeLineUndoText(before.arLineStyle, before.arLineColor, before.arBkColor, &e));
             f.doc.AddUndoRecord(e, true, true, true);
         }},
        {KvarUndoNumFormats,
         [](EditFixture& f) {
             CKvarUndoEntry e;
             e.nKind = KvarUndoNumFormats;
             // Written by hand in the form column, row and the pair to restore. Cells (1,1) and
             // (2,3) therefore both go back to 2 2, which must be the format they had before the
             // two assignments below.
             e.sText = QStringLiteral("1 1 2 2\n2 3 2 2\n");
             f.doc.EditSheet().arNumFormat[f.doc.Sheet().CellIndex(1, 1)] = {0, 4};
             f.doc.EditSheet().arNumFormat[f.doc.Sheet().CellIndex(2, 3)] = {-1, 0};
             f.doc.AddUndoRecord(e, true, true, true);
         }},
        {KvarUndoRowsColumns, [](EditFixture& f) { KvarViewCommands::ChangeRowsColumns(*f.editor, true, 1, 2, 1, 2); }},
        {KvarUndoRowsColumns,
         [](EditFixture& f) { KvarViewCommands::ChangeRowsColumns(*f.editor, false, 2, 0, 2, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EditFixture f;
        const QByteArray original = SheetBytes(f.doc.Sheet());
        c.change(f);
        ASSERT_EQ(f.doc.History().UndoList().size(), 1);
        EXPECT_EQ(f.doc.History().UndoList()[0].nKind, c.kind);
        const QByteArray changed = SheetBytes(f.doc.Sheet());
        // Guards the comparisons that follow: if the change did nothing, an undo that did nothing
        // would pass too.
        ASSERT_NE(changed, original);
        ASSERT_TRUE(f.commands.UndoRedo(f.P(), true));
        EXPECT_EQ(SheetBytes(f.doc.Sheet()), original);
        EXPECT_TRUE(f.doc.History().UndoList().isEmpty());
        ASSERT_TRUE(f.commands.UndoRedo(f.P(), false));
        EXPECT_EQ(SheetBytes(f.doc.Sheet()), changed);
        // The second undo shows that the redo has put a usable record back on the undo list.
        ASSERT_TRUE(f.commands.UndoRedo(f.P(), true));
        EXPECT_EQ(SheetBytes(f.doc.Sheet()), original);
        EXPECT_FALSE(f.commands.UndoRedo(f.P(), true)); // nothing left
    }
    // The sink is not cleared between the cases, so this one check covers them all: none of the
    // changes, undos or redos may show a message.
    EXPECT_TRUE(sink.Texts().isEmpty());
}

TEST(KvarUndo, TheTwentyFirstRecordDropsTheOldest)
{
    EditFixture f;
    QString buffer;
    for (int i = 0; i < 21; ++i) {
        // The caret goes back to 0 before each paste, so the letters pile up in front of A1, and
        // each paste takes a record of its own.
        f.At(0, 0, 0);
        f.commands.Paste(f.P(), QStringLiteral("x"), buffer);
    }
    EXPECT_EQ(f.doc.History().UndoList().size(), CKvarHistory::kUndoLimit);
    // Runs until UndoRedo returns false. Of the 21 pastes 20 can be taken back; the record of the
    // first is gone, so its x remains.
    while (f.commands.UndoRedo(f.P(), true)) {
    }
    EXPECT_EQ(f.Part0(0, 0), QStringLiteral("xA1")); // the first paste stays
}

// An undo must restore the cells without touching settings changed since, and must keep the list
// of pending row and column changes in step with the sheet. What that list should hold depends on
// whether it was emptied after the insertion, so both ways are run.
TEST(KvarUndo, RowsAndColumnsKeepThePendingChangesAndTheReportsSettings)
{
    struct Case
    {
        const char* name;
        bool savedBefore;
    };
    for (const Case& c : {Case{"not saved", false}, Case{"saved before", true}}) {
        SCOPED_TRACE(c.name);
        EditFixture f;
        ASSERT_TRUE(KvarViewCommands::ChangeRowsColumns(*f.editor, true, 0, 1, 0, 2));
        EXPECT_EQ(f.doc.History().UndoList().last().sText, QStringLiteral("0 1 0 2 "));
        if (c.savedBefore)
            f.doc.SetRowColChanges({}); // what a save leaves
        // Reads the document anew at each call and gives start column, start row, column change
        // and row change for each entry, with a semicolon between entries.
        const auto pending = [&f] {
            QStringList out;
            for (const KvarRowColChange& x : f.doc.RowColChanges())
                out << QStringLiteral("%1 %2 %3 %4")
                           .arg(x.nStartCol)
                           .arg(x.nStartRow)
                           .arg(x.nColChange)
                           .arg(x.nRowChange);
            return out.join(QLatin1Char(';'));
        };
        const QString before = pending();
        // Passwords, names and page settings made after the insertion stay.
        f.doc.EditSheet().sWritePsd = QStringLiteral("digest");
        f.doc.EditSheet().rectBound = KvarRect{10, 20, 30, 40};
        f.doc.EditSheet().nScrFact = 150;
        ASSERT_TRUE(f.commands.UndoRedo(f.P(), true));
        EXPECT_EQ(f.doc.Sheet().nRowNum, 4);
        // Without a save the undo cancels the waiting insertion and the list is empty. After a
        // save that insertion is no longer in the list, so the removal of the two rows has to wait
        // there as a change of its own, with -2.
        EXPECT_EQ(pending(), c.savedBefore ? QStringLiteral("0 1 0 -2") : QString());
        EXPECT_EQ(f.doc.Sheet().sWritePsd, QStringLiteral("digest"));
        EXPECT_EQ(f.doc.Sheet().rectBound, (KvarRect{10, 20, 30, 40}));
        EXPECT_EQ(f.doc.Sheet().nScrFact, 150);
        ASSERT_TRUE(f.commands.UndoRedo(f.P(), false));
        EXPECT_EQ(f.doc.Sheet().nRowNum, 6);
        // Redo is the mirror image: the unsaved case gets its entry 0 1 0 2 back, and in the saved
        // case the new insertion cancels the -2, which leaves the list empty again.
        EXPECT_EQ(pending(), before);
    }
    // Deleting two columns from C records the negated counts.
    EditFixture f;
    ASSERT_TRUE(KvarViewCommands::ChangeRowsColumns(*f.editor, false, 2, 0, 2, 0));
    EXPECT_EQ(f.doc.History().UndoList().last().sText, QStringLiteral("2 0 -2 0 "));
}
