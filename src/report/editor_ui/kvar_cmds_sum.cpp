/*
 * Runs the summary dialog on the document and, on OK, writes the form's target values into it.
 */
#include "report/editor_ui/kvar_cmds_sum.h"

#include "core/session/command_ids.h"
#include "report/editor_ui/kvar_child_frm.h"
#include "report/editor/kvar_command_rules.h"
#include "report/engine/bb_sum_form.h"
#include "report/engine/kvar_doc.h"
#include "report/engine_ui/bb_sum_dlg.h"
#include "ui/frame/kv_command_table.h"

void KvarRegisterSumCommands(CKvarChildFrm& frame)
{
    CKvarChildFrm* f = &frame;
    // One test serves twice, as the command's enable rule and as the handler's own check before
    // the dialog opens.
    const auto canRun = [f] { return KvarCommandRules::CanSummarise(f->Doc()); };
    frame.Commands().SetHandler(
        CommandId::ReportSummary,
        [f, canRun] {
            if (!canRun())
                return;
            CBbSumDlg dlg(f->Doc(), f);
            if (dlg.exec() == QDialog::Accepted)
                ApplySumResult(f->Doc(), dlg.Form().TargetValues());
            // This runs after a cancel as well, so the panes and format bar are refreshed either
            // way.
            f->RedrawAllPanes(false);
            f->UpdateFormatBar();
        },
        canRun);
}
