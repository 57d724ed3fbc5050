/*
 * Ties the report window's dialog commands to their handlers. Registration pairs a command id with
 * a rule and a function; when the command runs, the rule is tested on the document, and the
 * function then fills a modal dialog from the sheet and hands an accepted answer to
 * KvarDialogCommands. Cancelling a dialog applies nothing. The handlers keep no state between
 * runs, and those that change what the cells show or where they lie ask the frame to repaint.
 */
#include "report/editor_ui/kvar_cmds_dialogs.h"
#include "report/engine/kvar_sheet_align.h"
#include "report/engine/kvar_sheet_lines.h"
#include "report/engine/kvar_sheet_sizes.h"

#include "core/session/command_ids.h"
#include "report/editor/kvar_command_rules.h"
#include "report/editor/kvar_dialog_commands.h"
#include "report/editor/kvar_selection_format.h"
#include "report/editor_ui/bb_align_dlg.h"
#include "report/editor_ui/bb_line_dlg.h"
#include "report/editor_ui/bb_num_format_dlg.h"
#include "report/editor_ui/bb_page_setup_dlg.h"
#include "report/editor_ui/bb_password_dlg.h"
#include "report/editor_ui/bb_row_col_dlg.h"
#include "report/editor_ui/bb_size_dlg.h"
#include "report/editor_ui/kvar_child_frm.h"
#include "report/editor_ui/kvar_view.h"
#include "report/engine/kvar_doc.h"
#include "ui/frame/kv_command_table.h"

namespace {
namespace R = KvarCommandRules;

void OnPageSetup(CKvarChildFrm& frame)
{
    // The dialog starts from a set-up loaded from the sheet. The sheet is written only on OK, from
    // the dialog's own set-up and not from the local one.
    CKvarDoc& doc = frame.Doc();
    CBbPageSetup setup;
    setup.Load(doc.Sheet());
    CBbPageSetupDlg dlg(setup, &frame);
    if (dlg.exec() == QDialog::Accepted)
        KvarDialogCommands::ApplyPageSetup(doc, dlg.Setup());
}

void OnLines(CKvarChildFrm& frame)
{
    CKvarDoc& doc = frame.Doc();
    KvarSelectionLines lines;
    // When the selection's lines can't be read, the command ends before a dialog opens.
    if (!KvarSheet::GetSelectionLines(doc.Sheet(), &lines))
        return;
    CBbLineDlg dlg(lines, &frame);
    if (dlg.exec() != QDialog::Accepted)
        return;
    KvarDialogCommands::ApplyLines(doc, dlg.GetResult());
    frame.RedrawAllPanes(false);
}

void OnCellLayout(CKvarChildFrm& frame)
{
    CKvarDoc& doc = frame.Doc();
    CBbAlignDlg dlg(KvarSheet::GetSelectionAlignment(doc.Sheet()), &frame);
    if (dlg.exec() != QDialog::Accepted)
        return;
    const CBbAlignChoice::Result r = dlg.GetResult();
    // Each direction travels with its own set flag beside its value. The panes are redrawn only
    // when ApplyAlignment returns true.
    if (KvarDialogCommands::ApplyAlignment(doc, r.horizontal, r.vertical, r.setHorizontal, r.setVertical))
        frame.RedrawAllPanes(false);
}

void OnRowsColumns(CKvarChildFrm& frame, bool insert)
{
    CKvarDoc& doc = frame.Doc();
    // The current cell goes in second member first, so that it follows the row-then-column order
    // of the two counts before it.
    CBbRowColDlg dlg(insert, doc.Sheet().nRowNum, doc.Sheet().nColNum, doc.Sheet().ptCurCell.second,
                     doc.Sheet().ptCurCell.first, &frame);
    if (dlg.exec() != QDialog::Accepted)
        return;
    const CBbRowColChoice& c = dlg.Choice();
    // Inserting or deleting changes the sheet's extent, so this redraw resets the scroll position,
    // while the line and alignment handlers keep it.
    if (KvarDialogCommands::ApplyRowsColumns(doc, insert, c.startRow, c.startColumn, c.rows, c.columns))
        frame.RedrawAllPanes(true);
}

void OnSizes(CKvarChildFrm& frame)
{
    CKvarDoc& doc = frame.Doc();
    CBbSizeDlg dlg(KvarSheet::GetSelectionSizes(doc.Sheet()), doc.Sheet().arRowHeight, doc.Sheet().arColWidth,
                   doc.Sheet().nRowNum, doc.Sheet().nColNum, &frame);
    if (dlg.exec() != QDialog::Accepted)
        return;
    const CBbSizeChoice& c = dlg.Choice();
    KvarDialogCommands::ApplySizes(doc, c.result, c.setWidths, c.setHeights);
    frame.RedrawAllPanes(true);
    // This has to come after the redraw: the reset scroll may have left the current cell out of
    // view. With no active pane there is nothing to scroll.
    if (CKvarView* pane = frame.ActivePane())
        frame.Editor().EnsureCellVisible(pane->Geometry(), true);
}

void OnNumberFormat(CKvarChildFrm& frame)
{
    CKvarDoc& doc = frame.Doc();
    bool uniform = true;
    const KvarPair current = KvarSelectionFormat::GetSelectionNumberFormat(doc, &uniform);
    CBbNumFormatDlg dlg(current.first, current.second, uniform, &frame);
    if (dlg.exec() != QDialog::Accepted)
        return;
    bool keep = false;
    // GetResult reports through keep that the cells should stay as they are; the format it returns
    // is then ignored.
    const KvarPair format = dlg.GetResult(&keep);
    if (!keep && KvarDialogCommands::ApplyNumberFormat(doc, format))
        frame.RedrawAllPanes(false);
}

void OnPasswords(CKvarChildFrm& frame)
{
    CKvarDoc& doc = frame.Doc();
    CBbPasswordDlg dlg(doc.FilePath(), doc.Sheet().sReadPsd, doc.Sheet().sWritePsd, &frame);
    if (dlg.exec() != QDialog::Accepted)
        return;
    QString write, read;
    // Mind the order: the dialog is built with the read password first, but Result and
    // ApplyPasswords take the write password first. Both are strings, so the compiler would not
    // notice a swap.
    if (dlg.Result(&write, &read))
        KvarDialogCommands::ApplyPasswords(doc, write, read);
}
} // namespace

void RegisterDialogCommands(CKvarChildFrm& frame)
{
    CKvCommandTable& commands = frame.Commands();
    const CKvarDoc& doc = frame.Doc();
    using Rule = bool (*)(const CKvarDoc&);
    // The array is gone once registration returns, so the lambda below copies rule and run out of
    // the entry. It holds frame and doc by reference, and both must outlive the commands.
    const struct
    {
        int id;
        Rule rule;
        void (*run)(CKvarChildFrm&);
    } entries[] = {
        {CommandId::FilePageSetup, R::NotEmpty, OnPageSetup},
        {CommandId::ReportLines, R::CanSetLines, OnLines},
        {CommandId::ReportCellLayout, R::Editable, OnCellLayout},
        {CommandId::ReportInsertRowsCols, R::CanInsertRowsColumns, [](CKvarChildFrm& f) { OnRowsColumns(f, true); }},
        {CommandId::ReportDeleteRowsCols, R::Editable, [](CKvarChildFrm& f) { OnRowsColumns(f, false); }},
        {CommandId::ReportRowColSizes, R::NotEmpty, OnSizes},
        {CommandId::ReportNumberFormat, R::Editable, OnNumberFormat},
        {CommandId::ReportPasswords, R::Editable, OnPasswords},
    };
    // The menus give each command its text and enable rule; the handler
    // checks the rule again itself.
    for (const auto& e : entries)
        commands.Hang(e.id, [&frame, &doc, rule = e.rule, run = e.run] {
            if (rule(doc))
                run(frame);
        });
}
