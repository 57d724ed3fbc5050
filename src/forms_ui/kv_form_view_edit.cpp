// The clipboard, delete, undo and calculator commands of the grid engine:
// the clipboard and the calculator here, the rules in CFormGridEditor.

#include "forms_ui/kv_form_view.h"

#include "forms_ui/form_view_commands.h"
#include "ui/dialog/calculator_runner.h"
#include "ui/frame/kv_command_table.h"
#include "ui/sys/clipboard_text.h"

// Each command is registered with its action and an enable test that reads the state at the time
// it is called. Copy needs only a selection within one area; the commands that change cells also
// need an editable cursor, and the calculator is enabled even on a read-only view.
void CKvFormView::AddCommands(CKvCommandTable& table)
{
    AddCommand(
        table, CommandId::EditCopy, [this] { CopySelection(); },
        [this] { return HasSelection() && IsSelectionInOneArea(); });
    AddCommand(
        table, CommandId::EditCut, [this] { CutSelection(); },
        [this] { return Cursor().editable && HasSelection() && IsSelectionInOneArea(); });
    AddCommand(
        table, CommandId::EditPaste, [this] { PasteClipboard(); },
        [this] { return Cursor().editable && ClipboardHasFormat(kClipFormatText); });
    AddCommand(
        table, CommandId::Delete, [this] { this->DeleteSelection(); },
        [this] { return Cursor().editable && IsSelectionInOneArea(); });
    AddCommand(
        table, CommandId::EditUndo, [this] { this->Undo(); },
        [this] { return Cursor().editable && UndoStacks().CanUndo(); });
    AddCommand(
        table, CommandId::EditRedo, [this] { this->Redo(); },
        [this] { return Cursor().editable && UndoStacks().CanRedo(); });
    AddCommand(
        table, CommandId::Calculator, [this] { ShowCalculator(); }, [] { return true; });
}

// ---- Clipboard ------------------------------------------------------------------

bool CKvFormView::CopySelection()
{
    QString out;
    if (!m_grid.CopyText(out))
        return false;
    return CopyTextToClipboard(out, kClipFormatText);
}

void CKvFormView::CutSelection()
{
    if (!Cursor().editable)
        return;
    // The cells are deleted only after the copy has succeeded, so a failed clipboard write does
    // not lose their contents.
    if (CopySelection())
        RunCommand(CommandId::Delete);
}

bool CKvFormView::ReadClipboardText(QString& text)
{
    if (!PasteTextFromClipboard(&text, kClipFormatText))
        return false;
    // Paste works on lines ended by a single \n: "a\r\nb" becomes "a\nb", while a lone \r stays as
    // it is.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return true;
}

void CKvFormView::PasteClipboard()
{
    if (!Cursor().editable)
        return;
    QString text;
    if (!ReadClipboardText(text))
        return;
    m_grid.Paste(text);
}

// ---- Calculator --------------------------------------------------------------------

void CKvFormView::ShowCalculator()
{
    CFormGridEditor::CursorState& cur = Cursor();
    QString text, mask;
    int limit = 0, limit2 = 0;
    GetCellData(cur.row, cur.column, cur.area, text, mask, limit, limit2, false);
    // The result may go back only into an editable cell whose mask contains NUMBER and while
    // RowFits() holds.
    const bool canSend = cur.editable && IsCellEditable(cur.row, cur.column, cur.area) && RowFits()
                         && mask.contains(QLatin1String("NUMBER"));
    const QString expression = CalculatorExpression();
    // The undo record is taken before the cell changes and pushed only after the write, so a
    // cancelled calculation adds no undo step.
    const CFormUndoRecord before = NoteUndo();
    QString result;
    // When canSend is false the calculator still opens for plain use, but its result is dropped.
    if (!RunCalculator(canSend, expression, &result) || !canSend)
        return;
    cur.anchorCaret = 0;
    SetCellData(cur.row, cur.column, cur.area, result);
    MoveToCell(cur.row, cur.column, 0, cur.area, 0, 0, false);
    EnsureCellVisible();
    cur.modified = true;
    PushUndo(before);
}
