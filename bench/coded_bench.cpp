// Lists a catalogue of 500 classes with 40 items each (20,500 rows) as a
// tree, children in numeric order, as the catalogue browser does (goal: at
// most 0.1 s in one query); and finds the next free child code.
#include "core/coded/kv_data.h"
#include "core/db/dao_database.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

class CBenchItem : public CKvData
{
public:
    CBenchItem() { InitFields(); }
    std::unique_ptr<CKvData> Clone() const override { return std::make_unique<CBenchItem>(*this); }
    void GetSchema(QString* table, QStringList* names) const override
    {
        *table = QStringLiteral("CH");
        *names = {QStringLiteral("|CLAS"), QStringLiteral("#-#KNO"), QStringLiteral("?NA")};
    }
    // The sizes agree with the three columns GetSchema names, as Db() creates them: CLAS is a
    // long, KNO and NA are texts. A change to the columns has to be made in all three places.
    void InitFields() override { ResizeValues(1, 0, 2); }
};

CDaoDatabase* Db()
{
    // Declared ahead of db, so that at exit db is destroyed first and the folder is removed after
    // it.
    static QTemporaryDir dir;
    static CDaoDatabase db;
    // Only the first call fills the table; both benchmarks then share the same rows.
    if (!db.IsOpen()) {
        db.Create(dir.filePath(QStringLiteral("bench.chd")));
        db.CreateTable({QStringLiteral("CH"),
                        {DaoLong(QStringLiteral("CLAS")), DaoText(QStringLiteral("KNO"), 20),
                         DaoText(QStringLiteral("NA"), 40)},
                        {{QStringLiteral("ch_kno"), {QStringLiteral("KNO")}, true}}});
        // One transaction around all the inserts; without it SQLite would commit each of the
        // 20,500 on its own.
        CDaoTransaction tr(&db);
        for (int c = 1; c <= 500; ++c) {
            // Padded to three digits, 7 giving "007", while item numbers are not: as text "007-10"
            // sorts before "007-2", so text order is not the numeric order.
            const QString cls = QStringLiteral("%1").arg(c, 3, 10, QLatin1Char('0'));
            db.Execute(QStringLiteral("Insert Into CH Values (1, ?, ?)"), {cls, QStringLiteral("类") + cls});
            for (int i = 1; i <= 40; ++i)
                db.Execute(QStringLiteral("Insert Into CH Values (2, ?, ?)"),
                           {cls + QStringLiteral("-%1").arg(i), QStringLiteral("存货%1").arg(i)});
        }
        tr.Commit();
    }
    return &db;
}

int g_statements = 0;

int CountStatement(unsigned, void*, void*, void*)
{
    ++g_statements;
    return 0;
}

void BM_LoadSubtree(benchmark::State& state)
{
    CDaoDatabase* db = Db();
    qsizetype size = 0;
    for (auto _ : state) {
        CKvDataArray rows;
        // Reset in each pass, so the "queries" counter reports the last load alone, not a sum over
        // the iterations.
        g_statements = 0;
        sqlite3_trace_v2(db->Handle(), SQLITE_TRACE_STMT, CountStatement, nullptr);
        CBenchItem().LoadSubtree(db, &rows);
        // An empty mask takes the callback off again.
        sqlite3_trace_v2(db->Handle(), 0, nullptr, nullptr);
        size = rows.size();
        benchmark::DoNotOptimize(rows.size());
    }
    state.counters["rows"] = double(size);
    state.counters["queries"] = g_statements;
    state.SetLabel("goal: at most 100 ms, one query");
}
BENCHMARK(BM_LoadSubtree)->Unit(benchmark::kMillisecond);

void BM_NextChildCode(benchmark::State& state)
{
    CDaoDatabase* db = Db();
    CBenchItem item;
    // Class 250 already has children 250-1 to 250-40, of which 250-9 is the greatest as text.
    item.SetCode(QStringLiteral("250"));
    for (auto _ : state) {
        QString next;
        item.GetNextChildCode(&next, db);
        benchmark::DoNotOptimize(next);
    }
}
BENCHMARK(BM_NextChildCode)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
