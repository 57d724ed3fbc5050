#include "admin_ui/admin_dialog_commands.h"

#include "admin/admin_host.h"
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
    table.SetHandler(id, [id, run = std::move(run)] {
        if (CommandRules::IsEnabledNow(id))
            run();
    });
}

} // namespace

void InstallAdminDialogCommands(CKvApp& app, CKvMainFrm& frame, IAdminHost& host)
{
    using namespace CommandId;
    CKvCommandTable& table = frame.Commands();
    Install(table, Operators, [&app, &frame, &host] {
        COperatorDlg dlg(app, host, &frame);
        dlg.exec();
    });
    Install(table, Password, [&app, &frame, &host] {
        COperatorPasswordDlg dlg(app, host, &frame);
        dlg.exec();
    });
    Install(table, Backup, [&app, &frame, &host] {
        CBackupDlg dlg(app, host, CBackupRestore::BackupMode, &frame);
        dlg.exec();
    });
    Install(table, Restore, [&app, &frame, &host] {
        CBackupDlg dlg(app, host, CBackupRestore::RestoreMode, &frame);
        if (dlg.exec() == QDialog::Accepted)
            host.Login();
    });
    Install(table, YearFileInfo, [&app, &frame, &host] {
        CYearFileInfoDlg dlg(app, host, &frame);
        dlg.exec();
        frame.OnUpdateFrameTitle();
    });
    Install(table, YearEnd, [&app, &frame, &host] {
        CYearEndDlg dlg(app, host, &frame);
        if (dlg.Prepare())
            dlg.exec();
    });
    Install(table, BusinessMonth, [&app, &frame, &host] {
        CKvEnv& env = app.GetEnv();
        CBusinessMonthDlg dlg(app, host, env.GetDatabase(), env.GetYear(), &frame);
        dlg.exec();
    });
    Install(table, SqlTool, [&app, &frame, &host] {
        CSqlToolDlg dlg(app, host, &frame);
        dlg.exec();
    });
}
