#include "forms/form_services.h"

#include "core/app/kv_app.h"
#include "core/db/dao_database.h"
#include "core/log/kv_log.h"

namespace {
IFormHost* g_host = nullptr;
IFormFrameFactory* g_defaultFrameFactory = nullptr;
CDaoDatabase* g_settings = nullptr;
FormServices::LogWriter g_logWriter;
} // namespace

namespace FormServices {

IFormHost* Host()
{
    return g_host;
}

void SetHost(IFormHost* host)
{
    g_host = host;
}

IFormFrameFactory* DefaultFrameFactory()
{
    return g_defaultFrameFactory;
}

void SetDefaultFrameFactory(IFormFrameFactory* factory)
{
    g_defaultFrameFactory = factory;
}

CDaoDatabase* SettingsDatabase()
{
    if (g_settings)
        return g_settings;
    CDaoDatabase* db = KvApp() ? KvApp()->GetSettingsDatabase() : nullptr;
    return db && db->IsOpen() ? db : nullptr;
}

void SetSettingsDatabase(CDaoDatabase* db)
{
    g_settings = db;
}

void WriteLog(int module, int operation, const QString& note)
{
    if (g_logWriter)
        g_logWriter(module, operation, note);
    else
        CKvLog(module, operation, note);
}

LogWriter SetLogWriter(LogWriter writer)
{
    LogWriter previous = std::move(g_logWriter);
    g_logWriter = std::move(writer);
    return previous;
}

} // namespace FormServices
