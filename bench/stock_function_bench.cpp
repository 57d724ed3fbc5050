// Stock functions in formulas on a generated book (bench/support): 2,000
// fetches (chfj, chfd, chyjc and chyjm for 500 item and class codes) in one
// evaluator, as a report or a form's column formulas make them, beside two
// raw sides that give the same figures with the sums per code added up in
// the program: the four grouped queries, and the least raw work, one plain
// scan of the lines up to the month summing the four figures per item.
// Every value is compared with both (a difference fails the benchmark, exit
// status 1); the sides take turns, each first in every other run; the
// median of the runs, each with a new evaluator.
//
//   stock_function_bench [small lines] [large lines]   (default 100000 500000)
//
// The year files go to $KV_BENCH_DIR when set, else to a temporary folder.
#include "bench_args.h"
#include "bench_book.h"
#include "bench_session.h"
#include "bench_timing.h"
#include "raw_stock_sums.h"

#include "core/db/dao_database.h"
#include "core/db/dao_statement.h"
#include "core/db/kv_dbset.h"
#include "formula/caculate_child.h"
#include "formula/calc_number.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using BenchTiming::Clock;
using BenchTiming::Median;
using BenchTiming::Since;
constexpr int kRuns = 7;
constexpr int kMonth = 6;

// The four functions: the word, and the raw query's sum and condition (?1
// the month).
struct Word
{
    const char* word;
    const char* sum;
    const char* where;
};
const Word kWords[] = {
    {"chfj", "MY", "PTT = ?1 AND ifnull(GNO, '') <> '' AND F = 1"},
    {"chfd", "MY", "PTT = ?1 AND ifnull(GNO, '') <> '' AND F = -1"},
    {"chyjc", "F * MY", "PTT < ?1 OR (PTT = ?1 AND ifnull(GNO, '') = '')"},
    {"chyjm", "F * MY", "PTT <= ?1"},
};

// 400 items and 100 classes of the second level, spread over the catalogue.
QStringList Codes(const BenchBook::Spec& spec)
{
    const BenchBook::Masters m = BenchBook::MakeMasters(spec);
    QStringList codes;
    for (int i = 0; i < 400; ++i)
        codes << m.items[(i * 37) % m.items.size()];
    for (const QString& c : m.classes)
        if (c.count(u'-') == 1 && codes.size() < 500)
            codes << c;
    return codes;
}

// The program: one evaluator, every formula evaluated in turn.
std::vector<QString> Program(const CKvSession& session, const QStringList& codes, double* seconds)
{
    std::vector<QString> values;
    values.reserve(size_t(codes.size()) * 4);
    const auto t0 = Clock::now();
    CCaculateChild calc;
    calc.SetSession(session);
    calc.m_varSet.m_vars.Add(CFormulaVar(QStringLiteral("#z"), QStringLiteral("zw()"), CALC_TYPE_STRING, {}));
    calc.Prepare();
    QString value;
    int type = 0;
    for (const Word& w : kWords)
        for (const QString& code : codes) {
            const QString formula = QStringLiteral("%1(\"%2\",%3)").arg(QLatin1String(w.word), code).arg(kMonth);
            if (!calc.Evaluate(&value, &type, formula))
                value = QStringLiteral("error %1").arg(calc.ErrorCode());
            values.push_back(value);
        }
    *seconds = Since(t0);
    return values;
}

// Raw: one grouped query per function, the codes' sums added up from the
// items'.
std::vector<QString> Raw(sqlite3* db, const QStringList& codes, double* seconds)
{
    std::vector<QString> values;
    values.reserve(size_t(codes.size()) * 4);
    const auto t0 = Clock::now();
    for (const Word& w : kWords) {
        // The items' sums in code order: a code's descendants are a range.
        const QMap<QString, double> items = RawStockSums(db, w.sum, w.where, kMonth);
        for (const QString& code : codes) {
            const QString below = code + u'-';
            double sum = items.value(code);
            for (auto it = items.lowerBound(below); it != items.cend() && it.key().startsWith(below); ++it)
                sum += *it;
            values.push_back(CalcNumber::Canonical(sum));
        }
    }
    *seconds = Since(t0);
    return values;
}

// Raw: one plain scan of the lines up to the month, the four figures summed
// per item, the codes' sums added up from the items' in code order.
std::vector<QString> RawScan(sqlite3* db, const QStringList& codes, double* seconds)
{
    const auto t0 = Clock::now();
    std::unordered_map<std::string, std::array<double, 4>> found;
    const QByteArray month = QByteArray::number(kMonth).rightJustified(2, '0');
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT KNO, PTT, GNO, F, MY FROM P3 NOT INDEXED WHERE PTT <= ?1", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, month.constData(), int(month.size()), SQLITE_STATIC);
    std::string code;
    while (sqlite3_step(st) == SQLITE_ROW) {
        code.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), size_t(sqlite3_column_bytes(st, 0)));
        std::array<double, 4>& s = found[code];
        const int f = sqlite3_column_int(st, 3);
        const double my = sqlite3_column_double(st, 4);
        const bool inMonth =
            sqlite3_column_bytes(st, 1) == 2 && std::memcmp(sqlite3_column_text(st, 1), month.constData(), 2) == 0;
        const bool billLine = sqlite3_column_bytes(st, 2) > 0;
        if (inMonth && billLine) {
            if (f == 1)
                s[0] += my;
            else if (f == -1)
                s[1] += my;
        } else {
            s[2] += f * my;
        }
        s[3] += f * my;
    }
    sqlite3_finalize(st);
    // The items in code order: a code's descendants are a range.
    const std::map<std::string, std::array<double, 4>> items(found.begin(), found.end());
    std::vector<QString> values;
    values.reserve(size_t(codes.size()) * 4);
    for (size_t w = 0; w < 4; ++w)
        for (const QString& c : codes) {
            const std::string own = c.toStdString();
            const std::string below = own + '-';
            const auto self = items.find(own);
            double sum = self != items.end() ? self->second[w] : 0.0;
            for (auto it = items.lower_bound(below);
                 it != items.end() && it->first.compare(0, below.size(), below) == 0; ++it)
                sum += it->second[w];
            values.push_back(CalcNumber::Canonical(sum));
        }
    *seconds = Since(t0);
    return values;
}

// Values of the program that differ from the raw side's; the first few are
// printed.
int Differences(const std::vector<QString>& a, const std::vector<QString>& b, const char* side)
{
    int differences = 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (i >= b.size() || a[i] != b[i]) {
            if (differences++ < 5)
                std::printf("  fetch %zu differs from the %s: %s against %s\n", i, side, qPrintable(a[i]),
                            i < b.size() ? qPrintable(b[i]) : "nothing");
        }
    return differences;
}

struct Result
{
    int lines = 0;
    double program = 0, raw = 0, scan = 0;
    int differences = 0, scanDifferences = 0;
    int fetches = 0;
};

Result Run(const QString& folder, int lines)
{
    Result r;
    BenchBook::Spec spec;
    spec.billLines = lines;
    const QString book = BenchBook::Kept(folder, QStringLiteral("stock%1").arg(lines), spec);
    const QStringList codes = Codes(spec);
    CBenchSession session;
    if (!session.Open(book)) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(book));
        return r;
    }
    r.lines = int(DaoSelectLong(session.Database(), QStringLiteral("Select Count(*) From P3")));
    sqlite3* raw = nullptr;
    sqlite3_open_v2(book.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_exec(raw, "PRAGMA cache_size = -131072", nullptr, nullptr, nullptr);
    std::vector<double> program, rawTimes, scanTimes;
    for (int run = 0; run <= kRuns; ++run) {
        double p = 0, q = 0, t = 0;
        std::vector<QString> a, b, c;
        if (run % 2 == 0) {
            a = Program(session.App().Session(), codes, &p);
            b = Raw(raw, codes, &q);
            c = RawScan(raw, codes, &t);
        } else {
            c = RawScan(raw, codes, &t);
            b = Raw(raw, codes, &q);
            a = Program(session.App().Session(), codes, &p);
        }
        if (run == 0) {
            r.fetches = int(a.size());
            r.differences = Differences(a, b, "grouped queries");
            r.scanDifferences = Differences(a, c, "plain scan");
            continue;
        }
        program.push_back(p);
        rawTimes.push_back(q);
        scanTimes.push_back(t);
    }
    sqlite3_close(raw);
    r.program = Median(program);
    r.raw = Median(rawTimes);
    r.scan = Median(scanTimes);
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    const auto [small, large] = BenchArgs::Sizes(argc, argv);
    QTemporaryDir temp;
    const QString folder = BenchArgs::Folder(temp);
    std::printf("Stock functions on a generated book: chfj, chfd, chyjc and chyjm of month %d for 500 codes in one "
                "evaluator; median of %d runs\n\n",
                kMonth, kRuns);
    std::printf("%-44s %12s %12s %7s %12s   %s\n", "", "evaluator", "raw", "ratio", "differences", "goal");
    int differences = 0;
    for (const int lines : {small, large}) {
        const Result r = Run(folder, lines);
        char what[96];
        std::snprintf(what, sizeof what, "%d fetches, %d lines", r.fetches, r.lines);
        std::printf("%-44s %9.1f ms %9.1f ms %7.2f %12d   at most 2 (four grouped queries)\n", what, r.program * 1000,
                    r.raw * 1000, r.raw > 0 ? r.program / r.raw : 0.0, r.differences);
        std::printf("%-44s %9.1f ms %9.1f ms %7.2f %12d   -\n", "  against one plain scan", r.program * 1000,
                    r.scan * 1000, r.scan > 0 ? r.program / r.scan : 0.0, r.scanDifferences);
        differences += r.differences + r.scanDifferences + (r.fetches == 0 ? 1 : 0);
    }
    if (differences > 0) {
        std::printf("\nFAILED: figures differ from a raw side (or none were made)\n");
        return 1;
    }
    return 0;
}
