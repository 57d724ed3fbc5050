// Reads 1,000,000 rows of three columns through the recordset wrapper and
// through a bare sqlite3_step loop that reads the engine's values as they
// are (the text as its bytes, no conversion), and prints the ratio of the
// two times: what the wrapper costs over the engine.
#include "core/db/dao_database.h"
#include "core/db/kv_dbset.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>

namespace {

constexpr int kRows = 1000000;
const QString kSelect = QStringLiteral("SELECT N, P, Na FROM Rows");

CDaoDatabase* Db()
{
    static QTemporaryDir dir;
    static CDaoDatabase db;
    if (!db.IsOpen()) {
        db.Create(dir.filePath(QStringLiteral("bench.chd")));
        db.CreateTable({QStringLiteral("Rows"),
                        {DaoLong(QStringLiteral("N")), DaoDouble(QStringLiteral("P")),
                         DaoText(QStringLiteral("Na"), 20)},
                        {}});
        CDaoTransaction tr(&db);
        db.Execute(QStringLiteral("WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < ?) "
                                  "INSERT INTO Rows SELECT i, i * 0.5, '商品' || i FROM s"),
                   {kRows});
        tr.Commit();
    }
    return &db;
}

double g_dbset = 0, g_bare = 0;

void ReadDbset(benchmark::State& state)
{
    CDaoDatabase* db = Db();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        KV_Dbset rs(1, 1, 1, db);
        rs.SetNames({QStringLiteral("N")}, {QStringLiteral("P")}, {QStringLiteral("Na")});
        rs.Open(kSelect);
        qint64 sum = 0;
        for (; !rs.IsEOF(); rs.MoveNext())
            sum += rs.m_lValues[0] + qint64(rs.m_dValues[0]) + rs.m_sValues[0].size();
        benchmark::DoNotOptimize(sum);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (g_dbset == 0 || s < g_dbset)
            g_dbset = s;
    }
}

void ReadBare(benchmark::State& state)
{
    CDaoDatabase* db = Db();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = kSelect.toUtf8();
        sqlite3_prepare_v2(db->Handle(), sql.constData(), -1, &st, nullptr);
        qint32 n = 0;
        double p = 0;
        qint64 sum = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            n = sqlite3_column_int(st, 0);
            p = sqlite3_column_double(st, 1);
            const unsigned char* na = sqlite3_column_text(st, 2);
            sum += n + qint64(p) + sqlite3_column_bytes(st, 2) + (na ? na[0] : 0);
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(sum);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (g_bare == 0 || s < g_bare)
            g_bare = s;
    }
}

BENCHMARK(ReadDbset)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadBare)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (g_bare > 0 && g_dbset > 0)
        std::printf("recordset / bare loop over %d rows: %.3f s / %.3f s = %.2f (goal: at most 1.30)\n", kRows,
                    g_dbset, g_bare, g_dbset / g_bare);
    benchmark::Shutdown();
    return 0;
}
