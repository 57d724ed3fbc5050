/*
 * Lets the report window's new and open buttons work through the main window's command table.
 * Running a button executes the same id there, and its enabled state is asked there too.
 */
#include "report/editor_ui/kvar_cmds_main.h"

#include "core/session/command_ids.h"
#include "report/editor_ui/kvar_child_frm.h"
#include "ui/frame/kv_command_table.h"
#include "ui/frame/kv_main_frm.h"
#include "ui/frame/main_window_ref.h"

namespace {

// Looked up afresh at each use. The cast gives null when there is no main window or it is of
// another type; the buttons are then disabled.
CKvCommandTable* MainCommands()
{
    auto* main = qobject_cast<CKvMainFrm*>(KvMainWindow());
    return main ? &main->Commands() : nullptr;
}

} // namespace

void KvarRegisterMainCommands(CKvarChildFrm& frame)
{
    // Their rules read the main window's (the template box shown or not):
    // the buttons follow each refresh there.
    if (CKvCommandTable* main = MainCommands())
        QObject::connect(main, &CKvCommandTable::Refreshed, &frame.Commands(), &CKvCommandTable::Refresh);
    for (int id : {CommandId::FileNew, CommandId::FileOpen})
        frame.Commands().SetHandler(
            id,
            [id] {
                if (CKvCommandTable* main = MainCommands())
                    main->Execute(id);
            },
            [id] {
                const CKvCommandTable* main = MainCommands();
                return main && main->IsEnabled(id);
            });
}
