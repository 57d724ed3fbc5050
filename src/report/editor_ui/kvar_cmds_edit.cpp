/*
 * Hangs the clipboard and undo commands on the report window's command table. The handlers share
 * one CKvarEditCommands object; each first gives the focus back to a pane, then tests its rule and
 * acts. A copied range leaves the program by two ways, as plain text on the system clipboard and
 * in the static copy buffer, and paste hands both to the editor.
 */
#include "report/editor_ui/kvar_cmds_edit.h"

#include "core/session/command_ids.h"
#include "report/editor/kvar_command_rules.h"
#include "report/editor/kvar_edit_commands.h"
#include "report/editor_ui/kvar_child_frm.h"
#include "report/editor_ui/kvar_view.h"
#include "report/engine/bb_data_type.h"
#include "report/engine/kvar_doc.h"
#include "ui/frame/kv_command_table.h"

#include <QApplication>
#include <QClipboard>

#include <memory>

namespace KvarEditCmds {

void Register(CKvarChildFrm& frame)
{
    // The handlers outlive this function, so each holds a share of the object and it lasts as long
    // as the last of them.
    auto commands = std::make_shared<CKvarEditCommands>(frame.Editor());
    CKvCommandTable& table = frame.Commands();
    CKvarDoc& doc = frame.Doc();
    const auto pane = [&frame] { return frame.FocusPane()->Geometry(); };
    // Copying gives true when the clipboard got the text.
    const auto copy = [commands, &doc] {
        if (!KvarCommandRules::CanCopy(doc))
            return false;
        CKvarEditCommands::Copied copied;
        if (!commands->Copy(&copied))
            return false;
        // Only a range replaces the buffer; another kind of copy leaves it as it was.
        if (copied.range)
            CBbDataType::sCopyBuffer = copied.withCodes;
        QApplication::clipboard()->setText(copied.text);
        return true;
    };
    table.Hang(CommandId::EditCopy, [copy, pane] {
        // Called only for its effect of giving the focus back; the geometry is not needed here.
        pane();
        copy();
    });
    table.Hang(CommandId::EditCut, [copy, commands, pane, &doc] {
        const CKvarPaneGeometry g = pane();
        // The deletion waits for copy to return true, so a copy that fails leaves the cells in
        // place.
        if (KvarCommandRules::CanCut(doc) && copy())
            commands->DeleteSelection(g);
    });
    table.Hang(CommandId::EditPaste, [commands, pane, &doc] {
        const CKvarPaneGeometry g = pane();
        const QString text = QApplication::clipboard()->text();
        if (KvarCommandRules::CanPaste(doc, !text.isEmpty()))
            commands->Paste(g, text, CBbDataType::sCopyBuffer);
    });
    table.Hang(CommandId::EditUndo, [commands, pane, &doc] {
        const CKvarPaneGeometry g = pane();
        if (KvarCommandRules::CanUndo(doc))
            commands->UndoRedo(g, true);
    });
    table.Hang(CommandId::EditRedo, [commands, pane, &doc] {
        const CKvarPaneGeometry g = pane();
        if (KvarCommandRules::CanRedo(doc))
            commands->UndoRedo(g, false);
    });
    // Paste follows what the clipboard holds.
    QObject::connect(QApplication::clipboard(), &QClipboard::dataChanged, &table, [&table] { table.Refresh(); });
}

} // namespace KvarEditCmds
