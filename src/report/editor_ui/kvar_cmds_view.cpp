/*
 * Hangs the edit states, the variable table and the calculator on the report window. The handlers
 * test the document's rules themselves and pass the change on to KvarViewCommands.
 */
#include "report/editor_ui/kvar_cmds_view.h"

#include "core/session/command_ids.h"
#include "formula_ui/var_table_dlg.h"
#include "report/editor/kvar_command_rules.h"
#include "report/editor/kvar_typing.h"
#include "report/editor/kvar_view_commands.h"
#include "report/editor_ui/kvar_child_frm.h"
#include "report/editor_ui/kvar_view.h"
#include "report/engine/kvar_doc.h"
#include "report/engine/kvar_sheet_selection.h"
#include "ui/dialog/calculator_runner.h"
#include "ui/frame/kv_command_table.h"

#include <utility>

namespace KvarViewCmds {

void Register(CKvarChildFrm& frame)
{
    using namespace CommandId;
    namespace R = KvarCommandRules;
    namespace V = KvarViewCommands;
    CKvCommandTable& table = frame.Commands();
    CKvarDoc& doc = frame.Doc();
    CKvarEditor& editor = frame.Editor();
    const auto pane = [&frame] { return frame.FocusPane()->Geometry(); };

    for (const auto& [id, state] :
         {std::pair{ReportMotherState, 0}, {ReportFetchState, 1}, {ReportAuditState, 2}, {ReportChildState, 3}})
        table.Hang(id, [&editor, &doc, state = state] {
            // State 3 needs CanShowChildValues, state 0 is always allowed, and states 1 and 2 need
            // a report that is not empty.
            if (state == 3 ? R::CanShowChildValues(doc) : state == 0 || R::NotEmpty(doc))
                V::SetEditState(editor, state);
        });

    table.Hang(ReportVariables, [&frame, &doc] {
        if (!R::Editable(doc))
            return;
        CVarTableDlg dlg(doc.Sheet().vars, doc.Session().Database(), &frame);
        if (dlg.exec() == QDialog::Accepted)
            V::SetVariables(doc, dlg.Result());
    });

    // The calculator starts from the selected numbers; its result goes into
    // the current cell when the report may change.
    table.Hang(Calculator, [&editor, &doc, pane] {
        pane();
        // The selection is brought within the sheet before the calculator's expression is built
        // from it.
        KvarSheet::ClampSelection(doc.EditSheet());
        const bool canSend = R::Editable(doc);
        QString result;
        // The calculator opens even when the report may not change; canSend then keeps the result
        // out. The geometry is fetched again afterwards, which also returns the focus from the
        // calculator to the pane.
        if (RunCalculator(canSend, KvarTyping::GetCalculatorExpression(doc), &result) && canSend)
            V::SendCalculatorResult(editor, pane(), result);
    });
}

} // namespace KvarViewCmds
