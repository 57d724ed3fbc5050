// Consolidates the sub-tables of a generated report (bench/support: one
// 60 x 20 report with 20 or 200 sub-tables in a year file) into a new
// sub-table as the F8 command does (the program "子表号 %" turned into
// the source list, every source loaded and added, the result written into
// the sheet as one undo record), beside the least work that gives the same
// figures: the same bbInfo6 rows read with one prepared SELECT per
// sub-table and summed as integer hundredths (every generated value has
// two decimals), text-format cells and cells with a mother text (which
// hold no value) left empty.
//
// Both sides' figures are compared after the runs. Medians of 9 runs after
// a warm-up, the two sides taking turns; the ratio is the median of each
// turn's pair, which ran under the same load.
//
//   report_sum_bench   (the files go to $KV_BENCH_DIR when set, else a temporary folder)
#include "bench_args.h"
#include "bench_interleave.h"
#include "bench_report.h"
#include "bench_timing.h"

#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "report/engine/bb_sum_form.h"
#include "report/engine/kvar_doc.h"
#include "report/engine/report_cell_text.h"

#include <QDir>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

using BenchTiming::Clock;
constexpr int kRuns = 9;
const QString kTarget = QStringLiteral("999");

void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "report_sum_bench: %s\n", what);
        std::exit(1);
    }
}

struct Times
{
    double program = 0; // seconds
    double raw = 0;
    double ratio = 0;
};

Times TimeSideBySide(const std::function<void()>& program, const std::function<void()>& raw)
{
    program();
    raw();
    std::vector<double> a, b;
    for (int i = 0; i < kRuns; ++i) {
        auto t0 = Clock::now();
        program();
        a.push_back(BenchTiming::Since(t0));
        t0 = Clock::now();
        raw();
        b.push_back(BenchTiming::Since(t0));
    }
    return {BenchTiming::Median(a), BenchTiming::Median(b), BenchTiming::MedianRatio(a, b)};
}

// --- as the program does it: the dialog's generation and run, then the
// document operation, on the open sheet (made once, as the raw side's).
QStringList Program(CDaoDatabase* db, const BenchReport::Spec& spec, const CKvarData& sheet)
{
    CKvarDoc doc;
    doc.EditSheet() = sheet;
    doc.SetDatabase(db);
    doc.SetNumber(spec.nNo);
    doc.SetSubNumber(kTarget);
    doc.SetSubTable(true);
    CBbSumForm form(doc);
    form.editText = QStringLiteral("开始\r\n  子表号 %\r\n结束\r\n");
    form.Generate();
    Check(form.Mode() == CBbSumForm::SourceMode, "no sources generated");
    Check(form.Consolidate(), "consolidation failed");
    Check(ApplySumResult(doc, form.TargetValues()), "nothing applied");
    QStringList values;
    doc.GetAllCellParts(values, 3);
    return values;
}

// --- raw: the catalogue's sub-tables, then each one's values.
struct Statement
{
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &st, nullptr); }
    ~Statement() { sqlite3_finalize(st); }
    sqlite3_stmt* st = nullptr;
};

qint64 Hundredths(const unsigned char* s)
{
    qint64 v = 0;
    bool negative = false;
    int decimals = -1;
    for (; *s; ++s) {
        if (*s == '-')
            negative = true;
        else if (*s == '.')
            decimals = 0;
        else {
            v = v * 10 + (*s - '0');
            if (decimals >= 0)
                ++decimals;
        }
    }
    for (; decimals < 2; ++decimals)
        v *= 10;
    return negative ? -v : v;
}

QString FromHundredths(qint64 v)
{
    if (v == 0)
        return QString();
    QString t = QString::number(v < 0 ? -v : v).rightJustified(3, u'0');
    t.insert(t.size() - 2, u'.');
    while (t.endsWith(u'0'))
        t.chop(1);
    if (t.endsWith(u'.'))
        t.chop(1);
    return v < 0 ? QLatin1Char('-') + t : t;
}

QStringList Raw(sqlite3* db, const BenchReport::Spec& spec, const CKvarData& sheet)
{
    const int cells = spec.rows * spec.columns;
    std::vector<qint64> sums(size_t(cells), 0);
    Statement subs(db, "SELECT sSubNo FROM bbInfo7 WHERE nNo = ? AND sSubNo <> '' AND sSubNo LIKE '%' "
                       "ORDER BY sSubNo");
    Statement values(db, "SELECT nx, ny, sValue FROM bbInfo6 WHERE nNo = ? AND sSubNo = ?");
    sqlite3_bind_int(subs.st, 1, spec.nNo);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    while (sqlite3_step(subs.st) == SQLITE_ROW) {
        sqlite3_bind_int(values.st, 1, spec.nNo);
        sqlite3_bind_text(values.st, 2, reinterpret_cast<const char*>(sqlite3_column_text(subs.st, 0)),
                          sqlite3_column_bytes(subs.st, 0), SQLITE_TRANSIENT);
        while (sqlite3_step(values.st) == SQLITE_ROW) {
            const int i = (sqlite3_column_int(values.st, 1) - 1) * spec.columns + sqlite3_column_int(values.st, 0) - 1;
            sums[size_t(i)] += Hundredths(sqlite3_column_text(values.st, 2));
        }
        sqlite3_reset(values.st);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    QStringList out;
    out.reserve(cells);
    // Text-format cells take no sum, nor do cells showing a mother text.
    for (int i = 0; i < cells; ++i) {
        const bool mother = !ReportCellText::GetPlainText(ReportCellText::GetPart(sheet.arText.at(i), 0))
                                 .remove(QLatin1Char(','))
                                 .isEmpty();
        out << (sheet.arNumFormat.at(i).first < 0 || mother ? QString() : FromHundredths(sums[size_t(i)]));
    }
    return out;
}

Times Measure(const QString& folder, int subTables)
{
    BenchReport::Spec spec;
    spec.subTables = subTables;
    const QString base = QDir(folder).filePath(QStringLiteral("sum%1").arg(subTables));
    QDir(base).removeRecursively();
    QDir().mkpath(base);
    const QString book = base + QStringLiteral("/2026.chd");
    BenchReport::WriteYearFile(book, spec);
    CDaoDatabase db;
    db.Open(book);
    const CKvarData sheet = BenchReport::MakeSheet(spec);
    QStringList programFigures, rawFigures;
    const auto times = TimeSideBySide([&] { programFigures = Program(&db, spec, sheet); },
                                      [&] { rawFigures = Raw(db.Handle(), spec, sheet); });
    Check(programFigures == rawFigures, "the figures differ");
    return times;
}

} // namespace

int main(int, char**)
{
    CRecordingSink quiet;
    QTemporaryDir temp;
    const QString folder = BenchArgs::Folder(temp);
    const auto small = Measure(folder, 20);
    const auto large = Measure(folder, 200);
    std::printf("consolidating a report of 60 x 20 cells, ms, medians of %d runs\n", kRuns);
    std::printf("%-28s %10s %10s %8s\n", "", "program", "raw", "ratio");
    const auto line = [](const char* what, const Times& t) {
        std::printf("%-28s %10.3f %10.3f %7.2fx  goal 1.5 x at most\n", what, t.program * 1e3, t.raw * 1e3, t.ratio);
    };
    line("20 sub-tables", small);
    line("200 sub-tables", large);
    std::printf("per sub-table at 200 / at 20: program %.2f, raw %.2f\n", large.program / small.program / 10,
                large.raw / small.raw / 10);
    return 0;
}
