// The import of standard interface data: the input is the folder's
// description file "Format.int" (GBK text), imported by the command as the
// administrator runs it over the open year file. A refused or failed import
// leaves the year file's folder byte for byte as it was.
//
// Input: a switch byte (bit 0: the question answered No), then the file.
#include "fuzz_support.h"
#include "fuzz_year_file.h"

#include "admin/admin_ui_services.h"
#include "admin/interface_data.h"
#include "admin/system_commands.h"
#include "core/app/app_services.h"
#include "core/db/dao_database.h"

namespace {

// The main window's side of the command: the chosen folder, no log.
class FuzzHost final : public IAdminUiServices
{
public:
    FuzzHost()
    {
        AppServices::SetLogWriter([](int, int, const QString&) {});
    }
    bool IsLogSwitchOn() override { return false; }
    CDaoDatabase* GetLogDatabase() override { return nullptr; }
    void CreateLogTables(CDaoDatabase*) override {}
    QString BrowseFolder(const QString&) override { return folder; }
    void ShowWaitPopup(bool) override {}
    void Login() override { ++logins; }
    void ExitProgram(int code) override { KvFuzz::Fail(QStringLiteral("the import ended the program (%1)").arg(code)); }

    QString folder;
    int logins = 0;
};

CFuzzYearFile* g_year = nullptr;
FuzzHost* g_host = nullptr;

} // namespace

KV_FUZZ_SMALL_QUARANTINE()

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    KvFuzz::StartCoreApplication();
    CFuzzSink sink;
    g_year = new CFuzzYearFile(QStringLiteral("interface_import"));
    if (!g_year->Login())
        KvFuzz::Fail(QStringLiteral("no login: ") + sink.Last());
    g_host = new FuzzHost;
    KvUiServices<IAdminUiServices>::Install(g_host);
    g_host->folder = KvFuzz::FreshFolder(QStringLiteral("interface_import-data"));
    return 0;
}

KV_FUZZ_TARGET(data, size)
{
    KvFuzz::Input in{data, size};
    CFuzzSink sink(!(in.Byte() & 1));
    if (!KvFuzz::WriteFile(g_host->folder + u'/' + CInterfaceData::GetInterfaceFileName(), in.Rest()))
        KvFuzz::Fail(QStringLiteral("cannot write the input"));

    const QMap<QString, QByteArray> before = KvFuzz::Snapshot(g_year->Folder());
    const int logins = g_host->logins;
    CSystemCommands commands(g_year->App());
    KV_FUZZ_CHECK(commands.OnImportInterfaceData(), QStringLiteral("the command did not run"));
    KV_FUZZ_CHECK(g_year->Db()->IsOpen(), QString());
    if (g_host->logins != logins) {
        // Imported: the next input starts from the year file as made.
        g_year->StartOver();
        return;
    }
    const QMap<QString, QByteArray> after = KvFuzz::Snapshot(g_year->Folder());
    KV_FUZZ_CHECK(before == after, KvFuzz::Differences(before, after));
}
