// Reads 1,000,000 rows of a long, a double and a text column through the
// recordset wrapper and through a bare sqlite3_step loop, and prints the
// ratio of the two times: what the wrapper costs over the engine. The bare
// loop does the least work that gives the same figures: the engine's values
// as they are, the text as its bytes with the trailing blanks left out (no
// conversion). Both read every row's values once more, untimed, and compare
// them. The two alternate run after run (ABAB), medians of 15 runs each;
// the ratio is the median of the rounds' ratios.
#include "bench_interleave.h"

#include "core/db/dao_database.h"
#include "core/db/kv_dbset.h"

#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <vector>

namespace {

using BenchTiming::Clock;
using BenchTiming::Since;

constexpr int kRows = 1000000;
constexpr int kRuns = 15;
const QString kSelect = QStringLiteral("SELECT N, P, Na FROM Rows");

struct Row
{
    qint32 n = 0;
    double p = 0;
    QString na;
    bool operator==(const Row&) const = default;
};

void Fill(CDaoDatabase& db)
{
    db.CreateTable(
        {QStringLiteral("Rows"),
         {DaoLong(QStringLiteral("N")), DaoDouble(QStringLiteral("P")), DaoText(QStringLiteral("Na"), 20)},
         {}});
    CDaoTransaction tr(&db);
    // Names of items as the catalogue holds them, some padded with blanks.
    db.Execute(QStringLiteral("WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < ?) "
                              "INSERT INTO Rows SELECT i, i * 0.5, '商品' || i || substr('   ', 1, i % 4) FROM s"),
               {kRows});
    tr.Commit();
}

// The bare loop over the rows: what each row gives to `use`.
template <typename Use>
void BareRows(sqlite3* db, Use use)
{
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = kSelect.toUtf8();
    sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        const qint32 n = sqlite3_column_int(st, 0);
        const double p = sqlite3_column_double(st, 1);
        const auto* na = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
        int size = sqlite3_column_bytes(st, 2);
        while (size > 0 && (na[size - 1] == ' ' || na[size - 1] == '\t' || na[size - 1] == '\r'
                            || na[size - 1] == '\n' || na[size - 1] == '\v' || na[size - 1] == '\f'))
            --size;
        use(n, p, na, size);
    }
    sqlite3_finalize(st);
}

double TimeRecordset(CDaoDatabase* db, qint64* sum)
{
    const auto t0 = Clock::now();
    KV_Dbset rs(1, 1, 1, db);
    rs.SetNames({QStringLiteral("N")}, {QStringLiteral("P")}, {QStringLiteral("Na")});
    rs.Open(kSelect);
    qint64 s = 0;
    for (; !rs.IsEOF(); rs.MoveNext())
        s += rs.m_lValues[0] + qint64(rs.m_dValues[0]) + rs.m_sValues[0].size();
    const double seconds = Since(t0);
    *sum = s;
    return seconds;
}

double TimeBare(CDaoDatabase* db, qint64* sum)
{
    const auto t0 = Clock::now();
    qint64 s = 0;
    BareRows(db->Handle(), [&s](qint32 n, double p, const char* na, int size) {
        s += n + qint64(p) + size + (size > 0 ? na[0] : 0);
    });
    const double seconds = Since(t0);
    *sum = s;
    return seconds;
}

// Rows whose values differ between the recordset and the bare loop.
int Differences(CDaoDatabase* db)
{
    std::vector<Row> bare;
    bare.reserve(kRows);
    BareRows(db->Handle(), [&bare](qint32 n, double p, const char* na, int size) {
        bare.push_back({n, p, QString::fromUtf8(na, size)});
    });
    KV_Dbset rs(1, 1, 1, db);
    rs.SetNames({QStringLiteral("N")}, {QStringLiteral("P")}, {QStringLiteral("Na")});
    rs.Open(kSelect);
    size_t i = 0;
    int differences = 0;
    for (; !rs.IsEOF(); rs.MoveNext(), ++i)
        if (i >= bare.size() || !(Row{rs.m_lValues[0], rs.m_dValues[0], rs.m_sValues[0]} == bare[i]))
            ++differences;
    return differences + int(bare.size() > i ? bare.size() - i : 0);
}

} // namespace

int main()
{
    QTemporaryDir dir;
    CDaoDatabase db;
    db.Create(dir.filePath(QStringLiteral("bench.chd")));
    Fill(db);
    qint64 sum = 0;
    TimeBare(&db, &sum); // the file's pages in the cache for both
    const std::vector<std::vector<double>> runs = BenchTiming::InterleavedRuns(
        kRuns, {[&db, &sum] { return TimeRecordset(&db, &sum); }, [&db, &sum] { return TimeBare(&db, &sum); }});
    const int differences = Differences(&db);
    std::printf("%d rows of a long, a double and a text, read row by row; medians of %d runs each, alternating,\n"
                "the ratio the median of each round's pair\n\n",
                kRows, kRuns);
    std::printf("%-28s %10s %10s %7s %12s   %s\n", "", "recordset", "bare loop", "ratio", "differences", "goal");
    std::printf("%-28s %8.1f ms %7.1f ms %7.2f %12d   at most 1.30\n", "recordset over a bare loop",
                BenchTiming::Median(runs[0]) * 1000, BenchTiming::Median(runs[1]) * 1000,
                BenchTiming::MedianRatio(runs[0], runs[1]), differences);
    return differences == 0 ? 0 : 1;
}
