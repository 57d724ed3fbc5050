/*
 * Answers the log questions from the running application; without an application the switch is off
 * and there is no database.
 */
#include "admin/admin_ui_services.h"

#include "core/app/kv_app.h"
#include "core/log/kv_log.h"

bool IAdminUiServices::IsLogSwitchOn()
{
    return KvApp() && KvApp()->IsLogOn();
}

CDaoDatabase* IAdminUiServices::GetLogDatabase()
{
    return KvApp() ? KvApp()->GetLogDatabase() : nullptr;
}

void IAdminUiServices::CreateLogTables(CDaoDatabase* log)
{
    CKvLog::CreateLogTables(log);
}
