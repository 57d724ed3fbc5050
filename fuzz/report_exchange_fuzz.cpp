// The report exchange file (*.bbdata): opened as the exchange dialog opens
// it in load mode and, when it opens, its rows loaded into the open year
// file, which holds report 1 with its sub-table "1" already. A file that
// does not open, and a load with nothing to load, leave the year file's
// folder byte for byte as it was; every report a load writes reads back.
//
// Input: a switch byte (bits 0-1 the targets: 0 as the file names them, 1
// each node under its own number, 2 each report into report 1 and each
// sub-table into report 1's, 3 each node under a number of its own past
// report 1; bit 2 the modify password asked is given), then the file.
#include "fuzz_report.h"
#include "fuzz_support.h"
#include "fuzz_year_file.h"

#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "report/engine/bb_catalog_entry.h"
#include "report/engine/report_exchange.h"
#include "report/engine/report_ui_services.h"

namespace {

// The password dialog answers as the input says.
class FuzzReportUi final : public IReportUiServices
{
public:
    bool CheckPassword(const QString&, const QString&) override { return passwordGiven; }
    bool passwordGiven = false;
};

CFuzzYearFile* g_year = nullptr;
FuzzReportUi* g_ui = nullptr;
QString g_inputFolder;
QByteArray g_withReport; // the year file holding report 1

void PutYearFileBack()
{
    CFuzzSink sink;
    g_year->PutFile(g_withReport);
    if (!g_year->Login())
        KvFuzz::Fail(QStringLiteral("no login on the year file with its report: ") + sink.Last());
}

QString TargetOf(const CBbExchange::Row& row, int choice, int index)
{
    int nNo = -1;
    QString sub;
    CBbCatalogEntry::ParsePath(row.source, &nNo, &sub);
    switch (choice) {
    case 1: return row.source;
    case 2: return sub.isEmpty() ? QStringLiteral("1") : QStringLiteral("1\\") + sub;
    case 3: return QString::number(2 + index) + (sub.isEmpty() ? QString() : QStringLiteral("\\1"));
    default: return row.target;
    }
}

} // namespace

KV_FUZZ_SMALL_QUARANTINE()

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    KvFuzz::StartCoreApplication();
    CFuzzSink sink;
    g_year = new CFuzzYearFile(QStringLiteral("report_exchange"));
    g_ui = new FuzzReportUi;
    KvUiServices<IReportUiServices>::Install(g_ui);
    if (!g_year->Login())
        KvFuzz::Fail(QStringLiteral("no login: ") + sink.Last());
    CKvarData sheet = KvFuzz::SampleReport();
    QString error;
    if (!sheet.SaveAllToDatabase(1, QStringLiteral("1"), false, g_year->Db(), &error))
        KvFuzz::Fail(QStringLiteral("no report saved: ") + error);
    g_year->App().GetEnv().Close();
    g_withReport = KvFuzz::ReadFile(g_year->Path());
    PutYearFileBack();
    g_inputFolder = KvFuzz::FreshFolder(QStringLiteral("report_exchange-input"));
    return 0;
}

KV_FUZZ_TARGET(data, size)
{
    KvFuzz::Input in{data, size};
    const uint8_t switches = in.Byte();
    CFuzzSink sink;
    g_ui->passwordGiven = switches & 4;
    const QString path = g_inputFolder + QStringLiteral("/input.bbdata");
    if (!KvFuzz::WriteFile(path, in.Rest()))
        KvFuzz::Fail(QStringLiteral("cannot write ") + path);

    CDaoDatabase* db = g_year->Db();
    const QMap<QString, QByteArray> before = KvFuzz::Snapshot(g_year->Folder());
    CBbExchange exchange(CBbExchange::Load, db);
    if (!exchange.OpenFile(path)) {
        KV_FUZZ_CHECK(exchange.ExchangeDatabasePath().isEmpty(), QStringLiteral("a refused file left its database"));
        KV_FUZZ_CHECK(exchange.rows.isEmpty(), QString());
        const QMap<QString, QByteArray> after = KvFuzz::Snapshot(g_year->Folder());
        KV_FUZZ_CHECK(before == after, KvFuzz::Differences(before, after));
        return;
    }
    for (int i = 0; i < exchange.rows.size(); ++i)
        exchange.rows[i].target = TargetOf(exchange.rows[i], switches & 3, i);

    CBbCatalogEntryArray sources, targets, preview;
    const bool planned = exchange.BuildLoadPlan(&sources, &targets, &preview);
    exchange.PreviewNodes();
    const bool loaded = exchange.LoadReports();
    KV_FUZZ_CHECK(db->IsOpen(), QString());
    if (!planned) {
        KV_FUZZ_CHECK(!loaded, QStringLiteral("nothing to load, yet loaded"));
        exchange.DeleteExchangeDatabase();
        const QMap<QString, QByteArray> after = KvFuzz::Snapshot(g_year->Folder());
        KV_FUZZ_CHECK(before == after, KvFuzz::Differences(before, after));
        return;
    }
    if (loaded) {
        // Every report written reads back as a sheet.
        for (const CBbCatalogEntry& target : targets) {
            if (!target.sSubNo.isEmpty())
                continue;
            CKvarData header;
            if (!header.LoadInfo(target.nNo, db))
                continue; // skipped: its password was not given
            CKvarData sheet;
            QString error;
            KV_FUZZ_CHECK(sheet.LoadFromDatabase(target.nNo, QString(), false, db, &error),
                          QStringLiteral("report %1 loaded, then unreadable: ").arg(target.nNo) + error);
        }
    }
    exchange.DeleteExchangeDatabase();
    // The next input starts from the year file with its report.
    if (KvFuzz::Snapshot(g_year->Folder()) != before)
        PutYearFileBack();
}
