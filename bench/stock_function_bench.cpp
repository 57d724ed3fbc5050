// Stock functions in formulas on a generated book (bench/support): 2,000
// fetches (chfj, chfd, chyjc and chyjm for 500 item and class codes) in one
// evaluator, as a report or a form's column formulas make them, beside the
// four grouped raw queries that give the same figures with the sums per code
// added up in the program. Every value is compared; the median of the runs,
// each with a new evaluator.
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
#include <chrono>
#include <cmath>
#include <cstdio>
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
std::vector<QString> Program(const QStringList& codes, double* seconds)
{
    std::vector<QString> values;
    values.reserve(size_t(codes.size()) * 4);
    const auto t0 = Clock::now();
    CCaculateChild calc;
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

struct Result
{
    int lines = 0;
    double program = 0, raw = 0;
    int differences = 0;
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
    std::vector<double> program, rawTimes;
    for (int run = 0; run <= kRuns; ++run) {
        double p = 0, q = 0;
        const std::vector<QString> a = Program(codes, &p);
        const std::vector<QString> b = Raw(raw, codes, &q);
        if (run == 0) {
            r.fetches = int(a.size());
            for (size_t i = 0; i < a.size(); ++i)
                if (i >= b.size() || a[i] != b[i]) {
                    if (r.differences++ < 5)
                        std::printf("  fetch %zu differs: %s against %s\n", i, qPrintable(a[i]),
                                    i < b.size() ? qPrintable(b[i]) : "nothing");
                }
            continue;
        }
        program.push_back(p);
        rawTimes.push_back(q);
    }
    sqlite3_close(raw);
    r.program = Median(program);
    r.raw = Median(rawTimes);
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
    for (const int lines : {small, large}) {
        const Result r = Run(folder, lines);
        char what[96];
        std::snprintf(what, sizeof what, "%d fetches, %d lines", r.fetches, r.lines);
        std::printf("%-44s %9.1f ms %9.1f ms %7.2f %12d   at most 2 (four grouped queries)\n", what, r.program * 1000,
                    r.raw * 1000, r.raw > 0 ? r.program / r.raw : 0.0, r.differences);
    }
    return 0;
}
