/*
 * Process-wide overrides come first here, with the application object's settings database and
 * CKvLog as the fallback. The installed database is a bare pointer that is not deleted here, so
 * its owner must uninstall it with null before destroying it.
 */
#include "core/app/app_services.h"

#include "core/app/kv_app.h"
#include "core/db/dao_database.h"
#include "core/log/kv_log.h"

namespace {
CDaoDatabase* g_installedSettings = nullptr;
AppServices::LogWriter g_installedLogWriter;
} // namespace

namespace AppServices {

CDaoDatabase* SettingsDatabase()
{
    if (g_installedSettings)
        return g_installedSettings;
    CDaoDatabase* db = KvApp() ? KvApp()->GetSettingsDatabase() : nullptr;
    return db && db->IsOpen() ? db : nullptr;
}

void SetSettingsDatabase(CDaoDatabase* db)
{
    g_installedSettings = db;
}

void WriteLog(int module, int operation, const QString& note, const QString& op)
{
    // Without an installed writer the code is packed: module 3, operation 7 gives 307.
    if (g_installedLogWriter)
        g_installedLogWriter(module, operation, note);
    else
        CKvLog::Write(module * 100 + operation, note, op);
}

LogWriter SetLogWriter(LogWriter writer)
{
    LogWriter previous = std::move(g_installedLogWriter);
    g_installedLogWriter = std::move(writer);
    return previous;
}

} // namespace AppServices
