#include "report/editor_ui/kvar_cmds_calc.h"

#include "core/session/command_ids.h"
#include "report/editor_ui/bb_audit_dlg.h"
#include "report/editor_ui/bb_calc_dlg.h"
#include "report/editor_ui/kvar_child_frm.h"
#include "report/engine/kvar_doc.h"
#include "ui/frame/kv_command_table.h"

namespace {

// Runs the dialog; on OK the run's results go into the sheet.
void RunDialog(CKvarChildFrm& frame, CKvarStepDlg& dlg)
{
    if (dlg.exec() != QDialog::Accepted || !dlg.StepRun().Confirm())
        return;
    frame.RedrawAllPanes(false);
    frame.Commands().Refresh();
}

} // namespace

void KvarAddCalcCommands(CKvarChildFrm& frame)
{
    CKvCommandTable& commands = frame.Commands();
    // The menus gave the commands their rules; the table runs a handler
    // only while its rule holds.
    commands.Hang(CommandId::ReportCalculate, [&frame] {
        CBbCalcDlg dlg(frame.Doc(), &frame);
        RunDialog(frame, dlg);
    });
    commands.Hang(CommandId::ReportAudit, [&frame] {
        CBbAuditDlg dlg(frame.Doc(), &frame);
        RunDialog(frame, dlg);
    });
}
