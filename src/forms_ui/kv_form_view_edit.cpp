// The clipboard, delete, undo and calculator commands of the grid engine:
// the clipboard and the calculator here, the rules in CFormGridEditor.

#include "forms_ui/kv_form_view.h"

#include "forms_ui/form_view_commands.h"
#include "ui/dialog/calculator_runner.h"
#include "ui/frame/kv_command_table.h"
#include "ui/sys/clipboard_text.h"

void CKvFormView::AddCommands(CKvCommandTable& table)
{
    AddCommand(
        table, CommandId::EditCopy, [this] { CopySelection(); },
        [this] { return HasSelection() && IsSelectionInOneArea(); });
    AddCommand(
        table, CommandId::EditCut, [this] { CutSelection(); },
        [this] { return m_bEditable && HasSelection() && IsSelectionInOneArea(); });
    AddCommand(
        table, CommandId::EditPaste, [this] { PasteClipboard(); },
        [this] { return m_bEditable && ClipboardHasFormat(kClipFormatText); });
    AddCommand(
        table, CommandId::Delete, [this] { this->DeleteSelection(); },
        [this] { return m_bEditable && IsSelectionInOneArea(); });
    AddCommand(
        table, CommandId::EditUndo, [this] { this->Undo(); }, [this] { return m_bEditable && UndoStacks().CanUndo(); });
    AddCommand(
        table, CommandId::EditRedo, [this] { this->Redo(); }, [this] { return m_bEditable && UndoStacks().CanRedo(); });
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
    if (!m_bEditable)
        return;
    if (CopySelection())
        RunCommand(CommandId::Delete);
}

bool CKvFormView::ReadClipboardText(QString& text)
{
    if (!PasteTextFromClipboard(&text, kClipFormatText))
        return false;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return true;
}

void CKvFormView::PasteClipboard()
{
    if (!m_bEditable)
        return;
    QString text;
    if (!ReadClipboardText(text))
        return;
    m_grid.Paste(text);
}

// ---- Calculator --------------------------------------------------------------------

void CKvFormView::ShowCalculator()
{
    QString text, mask;
    int limit = 0, limit2 = 0;
    GetCellData(m_nCurRow, m_nCurCol, m_strCurArea, text, mask, limit, limit2, false);
    const bool canSend = m_bEditable && IsCellEditable(m_nCurRow, m_nCurCol, m_strCurArea) && RowFits() &&
                         mask.contains(QLatin1String("NUMBER"));
    const QString expression = CalculatorExpression();
    const CFormUndoRecord before = NoteUndo();
    QString result;
    if (!RunCalculator(canSend, expression, &result) || !canSend)
        return;
    m_nAnchorCaret = 0;
    SetCellData(m_nCurRow, m_nCurCol, m_strCurArea, result);
    MoveToCell(m_nCurRow, m_nCurCol, 0, m_strCurArea, 0, 0, false);
    EnsureCellVisible();
    m_bModified = true;
    PushUndo(before);
}
