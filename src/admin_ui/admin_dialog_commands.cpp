/*
 * Connects command ids to the administration dialogs. Each handler goes through Install, which
 * wraps it in the rule check, and builds its dialog on the stack as a modal child of the main
 * window, so no dialog outlives its command. The handlers keep references to app and frame, and
 * both must live as long as the command table can call them.
 */
#include "admin_ui/admin_dialog_commands.h"

#include "admin/admin_ui_services.h"
#include "admin_ui/backup_dlg.h"
#include "admin_ui/business_month_dlg.h"
#include "admin_ui/operator_dlg.h"
#include "admin_ui/operator_password_dlg.h"
#include "admin_ui/sql_tool_dlg.h"
#include "admin_ui/year_end_dlg.h"
#include "admin_ui/year_file_info_dlg.h"
#include "core/app/kv_app.h"
#include "core/session/command_ids.h"
#include "core/session/command_rules.h"
#include "ui/frame/kv_command_table.h"
#include "ui/frame/kv_main_frm.h"

namespace {

// Installs a handler that runs only while the command's rule holds.
void Install(CKvCommandTable& table, int id, std::function<void()> run)
{
    // The id and the function are held by value because the handler outlives this call. The rule
    // is evaluated at each invocation, not at installation.
    table.SetHandler(id, [id, run = std::move(run)] {
        if (CommandRules::IsEnabledNow(id))
            run();
    });
}

} // namespace

void InstallAdminDialogCommands(CKvApp& app, CKvMainFrm& frame)
{
    using namespace CommandId;
    CKvCommandTable& table = frame.Commands();
    Install(table, Operators, [&app, &frame] {
        COperatorDlg dlg(app, &frame);
        dlg.exec();
    });
    Install(table, Password, [&app, &frame] {
        COperatorPasswordDlg dlg(app, &frame);
        dlg.exec();
    });
    Install(table, Backup, [&app, &frame] {
        CBackupDlg dlg(app, CBackupRestore::BackupMode, &frame);
        dlg.exec();
    });
    Install(table, Restore, [&app, &frame] {
        CBackupDlg dlg(app, CBackupRestore::RestoreMode, &frame);
        // The restore dialog is accepted only after a restore, and the session must then be opened
        // again on the restored file.
        if (dlg.exec() == QDialog::Accepted)
            AdminUi().Login();
    });
    Install(table, YearFileInfo, [&app, &frame] {
        CYearFileInfoDlg dlg(app, &frame);
        dlg.exec();
        // Done whatever the dialog returned; after a cancel it merely repeats the title.
        frame.OnUpdateFrameTitle();
    });
    Install(table, YearEnd, [&app, &frame] {
        CYearEndDlg dlg(app, &frame);
        // When Prepare returns false the dialog is never shown.
        if (dlg.Prepare())
            dlg.exec();
    });
    Install(table, BusinessMonth, [&app, &frame] {
        // Database and year are fetched when the command runs, so they belong to the session open
        // then.
        CKvEnv& env = app.GetEnv();
        CBusinessMonthDlg dlg(app, env.GetDatabase(), env.GetYear(), &frame);
        dlg.exec();
    });
    Install(table, SqlTool, [&app, &frame] {
        CSqlToolDlg dlg(app, &frame);
        dlg.exec();
    });
}
