// Dumps a year file of 200,000 rows into a table-dump archive and rebuilds a
// year file from it, and copies the same file with the engine's online backup
// (sqlite3_backup) in the same run, three times each; prints the median
// times side by side.
#include "core/app/message_sink.h"
#include "core/archive/kv_mdb_bak.h"
#include "core/db/dao_database.h"
#include "core/db/kv_dbset.h"
#include "core/schema/framework_tables.h"
#include "test_year_file.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRows = 200000;

// Made on the first call and shared by the three benchmarks; QTemporaryDir deletes the folder with
// its files at exit.
QTemporaryDir& Dir()
{
    static QTemporaryDir dir;
    return dir;
}

QString PathOf(const char* name) { return Dir().filePath(QString::fromLatin1(name)); }

// The framework tables of a year file and one table of bill lines.
void CreateTables(CDaoDatabase* db)
{
    TestYearFile::CreateFrameworkTables(db);
    db->CreateTable({QStringLiteral("KcBillLine"),
                     {DaoLong(QStringLiteral("nType")), DaoLong(QStringLiteral("nNo")),
                      DaoShort(QStringLiteral("nLine")), DaoText(QStringLiteral("sCode"), 30),
                      DaoText(QStringLiteral("sName"), 60), DaoDouble(QStringLiteral("dQty")),
                      DaoDouble(QStringLiteral("dPrice")), DaoDouble(QStringLiteral("dMoney")),
                      DaoText(QStringLiteral("sNote"), 100)},
                     {}});
}

// Builds the source book on the first call and hands out the same open database afterwards. The
// benchmarks call it ahead of their clocks, so filling it is not measured.
CDaoDatabase* YearFile()
{
    static CDaoDatabase db;
    if (!db.IsOpen()) {
        db.Create(PathOf("2024.chd"));
        CreateTables(&db);
        CDaoTransaction tr(&db);
        db.Execute(QStringLiteral("INSERT INTO SYSTAB (NA, PY, MM) VALUES ('测试单位', 2024, 1)"));
        db.Execute(QStringLiteral("INSERT INTO OPR VALUES ('101', '管理员', '')"));
        // s counts from 1 to the bound kRows, one bill line per number. For i = 12345 the row gets
        // nType 4, nNo 1234, nLine 5, sCode 01-2345, dQty 3086.25 and dPrice 12.5 + 45 / 3.0 =
        // 27.5; it has a note because 12345 divides by 3.
        db.Execute(QStringLiteral(
                       "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < ?) "
                       "INSERT INTO KcBillLine SELECT i % 7, i / 10, i % 10, '01-' || (i % 5000), "
                       "'存货商品' || i, i * 0.25, 12.5 + (i % 100) / 3.0, i * 0.25 * (12.5 + (i % 100) / 3.0), "
                       "CASE WHEN i % 3 = 0 THEN '备注' || i ELSE NULL END FROM s"),
                   {kRows});
        tr.Commit();
    }
    return &db;
}

// Seconds of each timed pass, kept outside the functions because each repetition calls its
// function afresh and main needs the times at the end.
std::vector<double> g_dump, g_restore, g_backup;

void Keep(std::vector<double>& times, std::chrono::steady_clock::time_point t0)
{
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
}

// Sorts its own copy. Three times give index 1, the middle one; an even count gives the upper of
// the two middle values.
double Median(std::vector<double> times)
{
    if (times.empty())
        return 0;
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void Dump(benchmark::State& state)
{
    CDaoDatabase* db = YearFile();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        CKvMDBBak bak(db, CreateTables);
        if (!bak.SaveArchive(PathOf("2024.bak")))
            state.SkipWithError("dump failed");
        Keep(g_dump, t0);
    }
    state.counters["bytes"] = double(QFileInfo(PathOf("2024.bak")).size());
}

// Reads the archive that Dump left in the shared folder, so Dump must have run first. The target
// is deleted and created anew on each call, before the clock starts.
void Restore(benchmark::State& state)
{
    YearFile();
    CDaoDatabase target;
    QFile::remove(PathOf("restored.chd"));
    target.Create(PathOf("restored.chd"));
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        CKvMDBBak bak(&target, CreateTables);
        if (!bak.LoadArchive(PathOf("2024.bak"), CKvMDBBak::RestoreUnchecked))
            state.SkipWithError("restore failed");
        Keep(g_restore, t0);
    }
    // Catches a load that reported success with a wrong number of rows.
    if (DaoSelectLong(&target, QStringLiteral("SELECT COUNT(*) FROM KcBillLine")) != kRows)
        state.SkipWithError("rows lost");
}

void EngineBackup(benchmark::State& state)
{
    CDaoDatabase* db = YearFile();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        QFile::remove(PathOf("copy.chd"));
        sqlite3* copy = nullptr;
        sqlite3_open(QFile::encodeName(PathOf("copy.chd")).constData(), &copy);
        sqlite3_backup* b = sqlite3_backup_init(copy, "main", db->Handle(), "main");
        // A page count of -1 copies the whole database in one step, which ends in SQLITE_DONE. A
        // null b means the backup could not start; finish accepts that, and it must come before
        // closing copy.
        const int rc = b ? sqlite3_backup_step(b, -1) : SQLITE_ERROR;
        sqlite3_backup_finish(b);
        sqlite3_close(copy);
        if (rc != SQLITE_DONE)
            state.SkipWithError("backup failed");
        Keep(g_backup, t0);
    }
}

// Benchmarks run in registration order by default, which puts Dump before Restore.
BENCHMARK(Dump)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(Restore)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(EngineBackup)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    CRecordingSink quiet; // a failure shows up as a skipped benchmark
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    const double dump = Median(g_dump), restore = Median(g_restore), backup = Median(g_backup);
    // A benchmark filtered out on the command line leaves an empty list and a median of 0; the
    // summary is then skipped, which also avoids dividing by 0.
    if (dump > 0 && restore > 0 && backup > 0)
        std::printf("year file of %d rows, medians of %zu runs: dump %.3f s, restore %.3f s, engine backup %.3f s "
                    "(dump %.1f x, restore %.1f x the backup)\n",
                    kRows, g_backup.size(), dump, restore, backup, dump / backup, restore / backup);
    benchmark::Shutdown();
    return 0;
}
