// Closing a month's issue costs on a generated book (bench/support), company
// mode: the cost computation sheet opened and saved as the program does it,
// beside the least raw work that gives the same amounts: one pass over the
// lines up to the month summing per item (the sheet's summary), one pass over
// the month's lines to be priced, one prepared update of the lines whose
// amount changes and the month's stamp, in one transaction. Month 1 alone
// and all twelve months in turn, at two book sizes; every run starts from a
// fresh copy of the book, every figure is the median of the runs, and the
// amounts of every line are compared between the two ways (one that differs
// fails the benchmark, exit status 1). The book is generated with the
// sheet's form made (a year file makes it once, at the sheet's first
// opening).
//
//   month_close_bench [small lines] [large lines]   (default 100000 500000)
//
// The year files go to $KV_BENCH_DIR when set, else to a temporary folder.
#include "bench_args.h"
#include "bench_book.h"
#include "bench_session.h"
#include "bench_timing.h"

#include "core/db/dao_database.h"
#include "core/db/dao_statement.h"
#include "core/db/kv_dbset.h"
#include "inventory/bills/kvon_doc_ben.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using BenchTiming::Clock;
using BenchTiming::Median;
using BenchTiming::Since;
constexpr int kRuns = 5;

// ---- The program: the sheet opened and saved --------------------------------

struct SheetTimes
{
    double open = -1;
    double save = -1;
};

SheetTimes CloseThroughSheet(CBenchSession& session, int expectedMonth)
{
    SheetTimes t;
    const auto t0 = Clock::now();
    CKvonDocBen* doc = session.NewCostSheet();
    if (!doc || doc->Month() != expectedMonth)
        return t;
    t.open = Since(t0);
    const auto t1 = Clock::now();
    if (doc->SaveDocument(false))
        t.save = Since(t1);
    doc->OnCloseDocument();
    return t;
}

// ---- The raw close ----------------------------------------------------------

QByteArray Bytes(sqlite3_stmt* st, int column)
{
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    return t ? QByteArray(t, sqlite3_column_bytes(st, column)) : QByteArray();
}

bool Is(sqlite3_stmt* st, int column, char c)
{
    return sqlite3_column_bytes(st, column) == 1 && sqlite3_column_text(st, column)[0] == c;
}

// The raw work of a month, in two timed parts.
struct RawTimes
{
    double summary = 0; // the pass over the lines up to the month
    double pricing = 0; // the pass over the priced lines, the update, the stamp, the commit
};

struct ItemSums
{
    int priced = 0;
    double q0 = 0, a0 = 0; // opening
    double q1 = 0, a1 = 0; // receipts
    double restQ = 0, restA = 0;
    double cost = 0;
};

// Six decimals, as the sheet keeps a unit cost.
double Six(double v)
{
    return QString::asprintf("%lf", v).toDouble();
}

RawTimes CloseRaw(sqlite3* db, int month)
{
    RawTimes t;
    const QByteArray m = QByteArray::number(month).rightJustified(2, '0');
    const auto t0 = Clock::now();
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    // The lines up to the month along the month index, summed per item in
    // that order (the order fixes the last bit of each sum).
    QHash<QByteArray, ItemSums> items;
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT KNO, PTT, YW, F, NU, MY FROM P3 WHERE PTT <= ?1 ORDER BY PTT, KNO", -1, &st,
                           nullptr);
        sqlite3_bind_text(st, 1, m.constData(), 2, SQLITE_STATIC);
        QByteArray last;
        ItemSums* s = nullptr;
        while (sqlite3_step(st) == SQLITE_ROW) {
            const auto* kno = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            const int n = sqlite3_column_bytes(st, 0);
            if (!s || last.size() != n || std::memcmp(last.constData(), kno, size_t(n)) != 0) {
                last = QByteArray(kno, n);
                s = &items[last];
            }
            const bool inMonth = std::memcmp(sqlite3_column_text(st, 1), m.constData(), 2) == 0;
            const bool blank = sqlite3_column_bytes(st, 2) == 0 || Is(st, 2, ' ');
            const double f = sqlite3_column_double(st, 3);
            const double fnu = f * sqlite3_column_double(st, 4);
            const double fmy = f * sqlite3_column_double(st, 5);
            const bool priced =
                inMonth && !blank && sqlite3_column_text(st, 2)[0] >= '1' && sqlite3_column_text(st, 2)[0] <= '4';
            // Opening and receipts are summed apart, as the sheet shows them.
            if (!inMonth || blank) {
                s->q0 += fnu;
                s->a0 += fmy;
            } else if (Is(st, 2, '0') || Is(st, 2, '5')) {
                s->q1 += fnu;
                s->a1 += fmy;
            }
            if (priced)
                ++s->priced;
            else {
                s->restQ += fnu;
                s->restA += fmy;
            }
        }
        sqlite3_finalize(st);
    }
    // Unit costs; an item without stock takes its history's.
    sqlite3_stmt* history = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT Total(CASE WHEN PTT < ?1 OR (PTT = ?1 AND ifnull(YW, '') = '' AND F * NU >= 0) "
                       "THEN F * NU END), Total(CASE WHEN PTT < ?1 OR (PTT = ?1 AND ifnull(YW, '') = '' AND "
                       "F * NU >= 0) THEN F * MY END), Total(CASE WHEN PTT < ?1 OR (PTT = ?1 AND ifnull(YW, '') = '' "
                       "AND F * NU <= 0) THEN F * NU END), Total(CASE WHEN PTT < ?1 OR (PTT = ?1 AND ifnull(YW, '') "
                       "= '' AND F * NU <= 0) THEN F * MY END), count(*) FROM P3 WHERE KNO = ?2",
                       -1, &history, nullptr);
    for (auto it = items.begin(); it != items.end(); ++it) {
        ItemSums& s = *it;
        double c = 0;
        const double q = s.q0 + s.q1;
        if (std::fabs(q) >= 0.000001) {
            c = (s.a0 + s.a1) / q;
        } else if (s.priced > 0) {
            sqlite3_bind_text(history, 1, m.constData(), 2, SQLITE_STATIC);
            sqlite3_bind_text(history, 2, it.key().constData(), int(it.key().size()), SQLITE_STATIC);
            if (sqlite3_step(history) == SQLITE_ROW && sqlite3_column_int(history, 4) > 0) {
                const double qp = sqlite3_column_double(history, 0), ap = sqlite3_column_double(history, 1);
                const double qn = sqlite3_column_double(history, 2), an = sqlite3_column_double(history, 3);
                if (std::fabs(qp) > 0.000001 && qp * ap > -0.0000001)
                    c = ap / qp;
                else if (std::fabs(qn) > 0.000001 && qn * an > -0.0000001)
                    c = an / qn;
            }
            sqlite3_reset(history);
        }
        s.cost = Six(c < -0.00001 ? 0 : c);
    }
    sqlite3_finalize(history);
    t.summary = Since(t0);

    // The month's lines to be priced.
    const auto t1 = Clock::now();
    struct Line
    {
        sqlite3_int64 rowid;
        double stored, amount;
    };
    std::vector<Line> lines;
    struct Stock
    {
        bool started = false;
        double q = 0, a = 0;
        qsizetype last = -1;
        QByteArray yw, gno;
        sqlite3_int64 rn = 0;
    };
    QHash<QByteArray, Stock> stock;
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT rowid, KNO, YW, GNO, Rn, F, NU, MY FROM P3 WHERE PTT = ?1 AND YW >= '1' "
                           "AND YW <= '4'",
                           -1, &st, nullptr);
        sqlite3_bind_text(st, 1, m.constData(), 2, SQLITE_STATIC);
        while (sqlite3_step(st) == SQLITE_ROW) {
            const QByteArray kno = Bytes(st, 1);
            const ItemSums& s = items[kno];
            Stock& k = stock[kno];
            if (!k.started) {
                k.started = true;
                k.q = s.restQ;
                k.a = s.restA;
            }
            const double nu = sqlite3_column_double(st, 6);
            const double x = nu * s.cost;
            const double amount = double((x < 0 ? -1 : x > 0 ? 1 : 0) * qint64(100 * std::fabs(x) + 0.5)) / 100.0;
            const double f = sqlite3_column_double(st, 5);
            k.q += f * nu;
            k.a += f * amount;
            if (f == -1) {
                const QByteArray yw = Bytes(st, 2);
                const QByteArray gno = Bytes(st, 3);
                const sqlite3_int64 rn = sqlite3_column_int64(st, 4);
                if (k.last < 0 || yw > k.yw || (yw == k.yw && (gno > k.gno || (gno == k.gno && rn > k.rn)))) {
                    k.last = qsizetype(lines.size());
                    k.yw = yw;
                    k.gno = gno;
                    k.rn = rn;
                }
            }
            lines.push_back({sqlite3_column_int64(st, 0), sqlite3_column_double(st, 7), amount});
        }
        sqlite3_finalize(st);
    }
    for (const Stock& k : std::as_const(stock))
        if (k.last >= 0 && std::fabs(k.q) <= 0.000001 && std::fabs(k.a) >= 0.000001)
            lines[size_t(k.last)].amount += Six(k.a);
    sqlite3_stmt* update = nullptr;
    sqlite3_prepare_v2(db, "UPDATE P3 SET MY = ?1 WHERE rowid = ?2", -1, &update, nullptr);
    for (const Line& l : lines) {
        if (std::memcmp(&l.stored, &l.amount, sizeof(double)) == 0)
            continue;
        sqlite3_bind_double(update, 1, l.amount);
        sqlite3_bind_int64(update, 2, l.rowid);
        sqlite3_step(update);
        sqlite3_reset(update);
    }
    sqlite3_finalize(update);
    sqlite3_stmt* stamp = nullptr;
    sqlite3_prepare_v2(db, "DELETE FROM SysCsTab WHERE CS = 6 AND CSN = ?1", -1, &stamp, nullptr);
    sqlite3_bind_int(stamp, 1, month);
    sqlite3_step(stamp);
    sqlite3_finalize(stamp);
    sqlite3_prepare_v2(db, "INSERT INTO SysCsTab (CS, CSN, CSNA, CSVAL) VALUES (6, ?1, '', '101')", -1, &stamp,
                       nullptr);
    sqlite3_bind_int(stamp, 1, month);
    sqlite3_step(stamp);
    sqlite3_finalize(stamp);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    t.pricing = Since(t1);
    return t;
}

// ---- Comparing --------------------------------------------------------------

// Every line's amount by rowid, exactly.
std::vector<std::pair<sqlite3_int64, double>> Amounts(const QString& file)
{
    std::vector<std::pair<sqlite3_int64, double>> out;
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT rowid, MY FROM P3 ORDER BY rowid", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        out.push_back({sqlite3_column_int64(st, 0), sqlite3_column_double(st, 1)});
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

int Differences(const QString& a, const QString& b)
{
    const auto x = Amounts(a);
    const auto y = Amounts(b);
    if (x.size() != y.size())
        return int(std::max(x.size(), y.size()));
    int n = 0;
    for (size_t i = 0; i < x.size(); ++i)
        n += x[i].first != y[i].first || std::memcmp(&x[i].second, &y[i].second, sizeof(double)) != 0;
    return n;
}

// ---- Runs -------------------------------------------------------------------

struct Result
{
    int lines = 0;
    double open = 0, save = 0;             // month 1 through the sheet
    double rawSummary = 0, rawPricing = 0; // month 1 raw
    double year = 0, rawYear = 0;          // twelve months in turn
    std::vector<double> months;            // month by month through the sheet (medians)
    int differences = 0;                   // amounts that differ, after month 1 and after the year
    bool ok = true;
};

// A fresh copy of the book for one run.
QString Fresh(const QString& pristine, const QString& folder, const char* name)
{
    const QString file = folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral("/2026.chd");
    QDir(folder).mkpath(QLatin1String(name));
    QFile::remove(file);
    QFile::copy(pristine, file);
    return file;
}

Result Run(const QString& folder, int lines)
{
    Result r;
    BenchBook::Spec spec;
    spec.billLines = lines;
    const QString pristine = folder + QStringLiteral("/close%1/2026.chd").arg(lines);
    QDir(folder).mkpath(QStringLiteral("close%1").arg(lines));
    if (!QFile::exists(pristine)) {
        BenchBook::Generate(pristine, spec);
        // The sheet's form is made in a year file by its first opening, once:
        // the book has it, and the runs time closing the months.
        CBenchSession session;
        if (session.Open(pristine))
            if (CKvonDocBen* doc = session.NewCostSheet())
                doc->OnCloseDocument();
    }
    {
        CDaoDatabase db;
        db.Open(pristine, DaoOpenMode::ReadOnly);
        r.lines = int(DaoSelectLong(&db, QStringLiteral("Select Count(*) From P3")));
    }
    std::vector<double> open, save, rawSummary, rawPricing, year, rawYear;
    std::vector<std::vector<double>> months(12);
    for (int run = 0; run < kRuns; ++run) {
        // Month 1, then the rest of the year, through the sheet.
        const QString sheetBook = Fresh(pristine, folder, "sheet");
        const QString rawBook = Fresh(pristine, folder, "raw");
        {
            CBenchSession session;
            if (!session.Open(sheetBook)) {
                std::fprintf(stderr, "cannot open %s\n", qPrintable(sheetBook));
                r.ok = false;
                return r;
            }
            double total = 0;
            for (int month = 1; month <= 12; ++month) {
                const SheetTimes s = CloseThroughSheet(session, month);
                if (s.open < 0 || s.save < 0) {
                    std::fprintf(stderr, "the sheet of month %d was refused\n", month);
                    r.ok = false;
                    return r;
                }
                if (month == 1) {
                    open.push_back(s.open);
                    save.push_back(s.save);
                }
                months[size_t(month - 1)].push_back(s.open + s.save);
                total += s.open + s.save;
            }
            year.push_back(total);
        }
        // The same raw, month 1 compared on its own first.
        sqlite3* db = nullptr;
        sqlite3_open_v2(rawBook.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        // The page cache the program gives the year file.
        sqlite3_exec(db, "PRAGMA cache_size = -131072", nullptr, nullptr, nullptr);
        double total = 0;
        for (int month = 1; month <= 12; ++month) {
            const RawTimes t = CloseRaw(db, month);
            if (month == 1) {
                rawSummary.push_back(t.summary);
                rawPricing.push_back(t.pricing);
            }
            total += t.summary + t.pricing;
        }
        sqlite3_close(db);
        rawYear.push_back(total);
        if (run == 0)
            r.differences = Differences(sheetBook, rawBook);
    }
    r.open = Median(open);
    r.save = Median(save);
    r.rawSummary = Median(rawSummary);
    r.rawPricing = Median(rawPricing);
    r.year = Median(year);
    r.rawYear = Median(rawYear);
    for (const auto& m : months)
        r.months.push_back(Median(m));
    return r;
}

void Row(const char* what, double program, double raw, const char* goal)
{
    std::printf("%-52s %9.3f s %9.3f s %7.2f   %s\n", what, program, raw, raw > 0 ? program / raw : 0.0, goal);
}

} // namespace

int main(int argc, char** argv)
{
    const auto [small, large] = BenchArgs::Sizes(argc, argv);
    QTemporaryDir temp;
    const QString folder = BenchArgs::Folder(temp);
    BenchBook::Spec spec;
    std::printf("Month close of issue costs on a generated book: %d items, %d warehouses, every bill kind over "
                "12 months, company mode; median of %d runs, each on a fresh copy\n\n",
                spec.items, spec.warehouses, kRuns);
    const Result a = Run(folder, small);
    const Result b = Run(folder, large);
    if (!a.ok || !b.ok)
        return 1;

    std::printf("%-52s %11s %11s %7s   %s\n", "", "program", "raw", "ratio", "goal");
    for (const Result* r : {&a, &b}) {
        char what[96];
        std::snprintf(what, sizeof what, "close month 1 (sheet opened and saved), %d lines", r->lines);
        Row(what, r->open + r->save, r->rawSummary + r->rawPricing, "at most 1.5");
        std::snprintf(what, sizeof what, "  the save alone (pricing and stamp), %d lines", r->lines);
        Row(what, r->save, r->rawPricing, "");
        std::snprintf(what, sizeof what, "close all 12 months in turn, %d lines", r->lines);
        Row(what, r->year, r->rawYear, "at most 1.5");
    }
    std::printf("\namounts that differ between the sheet and raw (every line, after the year): %d at %d lines, "
                "%d at %d lines\n",
                a.differences, a.lines, b.differences, b.lines);
    std::printf("\nclosing each month in turn through the sheet, open and save (seconds):\n%-8s", "month");
    for (int m = 1; m <= 12; ++m)
        std::printf(" %7d", m);
    for (const Result* r : {&a, &b}) {
        std::printf("\n%-8d", r->lines);
        for (double s : r->months)
            std::printf(" %7.3f", s);
    }
    std::printf("\n\nall twelve months: %.2f s at %d lines, %.2f s at %d lines: %.2fx for %.2fx the lines "
                "(goal: at most 5.5x for 5x, linear)\n",
                a.year, a.lines, b.year, b.lines, a.year > 0 ? b.year / a.year : 0.0,
                a.lines > 0 ? double(b.lines) / a.lines : 0.0);
    // An amount of the program that differs from the raw side's fails the
    // benchmark: its times compare nothing.
    if (a.differences + b.differences > 0) {
        std::printf("\nFAILED: %d amounts differ from the raw side\n", a.differences + b.differences);
        return 1;
    }
    return 0;
}
