// Report calculation on a generated book (bench/support): a sub-table of
// 2,000 fetch cells (chfj, chfd, chyjm and chYJM of month 6 for 500 items:
// received, issued, month-end amount and quantity) and 100 summing cells,
// calculated through the stepping engine and confirmed, beside the four
// grouped raw queries that give the same 2,000 figures. Every figure is
// compared. Beside it the same report with labels 0-9 and 99 and
// circular pairs: its evaluations must equal its formula cells and its time
// stay within 1.1 times the unlabelled run. Medians of the runs.
//
//   report_calc_bench [lines]   (default 100000)
//
// The year file goes to $KV_BENCH_DIR when set, else to a temporary folder.
#include "bench_args.h"
#include "bench_book.h"
#include "bench_session.h"
#include "bench_timing.h"
#include "raw_stock_sums.h"

#include "core/text/number_format.h"
#include "report/editor/kvar_step_run.h"
#include "report/engine/bb_data_type.h"
#include "report/engine/kvar_doc.h"
#include "report/engine/report_cell_text.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <vector>

namespace {

using BenchTiming::Clock;
using BenchTiming::Median;
using BenchTiming::Since;
constexpr int kRuns = 5;
constexpr int kMonth = 6;
constexpr int kItems = 500;
constexpr int kSums = 100;
constexpr int kPairs = 25; // circular pairs of the labelled report

struct Word
{
    const char* word;
    const char* sum;
    const char* where;
};
const Word kWords[] = {
    {"chfj", "MY", "PTT = ?1 AND ifnull(GNO, '') <> '' AND F = 1"},
    {"chfd", "MY", "PTT = ?1 AND ifnull(GNO, '') <> '' AND F = -1"},
    {"chyjm", "F * MY", "PTT <= ?1"},
    {"chYJM", "F * NU", "PTT <= ?1"},
};

QString Figure(double value)
{
    return FormatNumber(value, 0, 0, 6).remove(QLatin1Char(','));
}

QStringList Items(const BenchBook::Spec& spec)
{
    const BenchBook::Masters m = BenchBook::MakeMasters(spec);
    QStringList codes;
    for (int i = 0; i < kItems; ++i)
        codes << m.items[(i * 37) % m.items.size()];
    return codes;
}

// 500 rows: the four fetches of an item in columns A to D, a row sum in
// column E of the first 100 rows and, labelled, circular pairs in column F.
void MakeReport(CKvarDoc& doc, const QStringList& items, bool labelled)
{
    CKvarData& d = doc.data;
    // The report module's variables, as a new report has them (#z: the year file).
    CBbDataType().GetDefaultVariables(d.vars);
    d.nRowNum = kItems;
    d.nColNum = 6;
    d.FitArraysToCounts();
    for (int i = 0; i < d.CellCount(); ++i) {
        d.arNumFormat[i] = {0, 6};
        d.arText[i] = QString();
    }
    for (int r = 0; r < kItems; ++r) {
        for (int c = 0; c < 4; ++c) {
            QString formula = QStringLiteral("%1(\"%2\",%3)").arg(QLatin1String(kWords[c].word), items[r]).arg(kMonth);
            if (labelled && r % 11 != 10)
                formula = QStringLiteral("%1:%2").arg(r % 11).arg(formula);
            ReportCellText::SetCellPart(d.arText[d.CellIndex(c, r)], formula, ReportCellText::FetchFormula);
        }
        if (r < kSums) {
            const QString sum = QStringLiteral("%1sum(A%2:D%2)").arg(labelled ? "99:" : "").arg(r + 1);
            ReportCellText::SetCellPart(d.arText[d.CellIndex(4, r)], sum, ReportCellText::FetchFormula);
        }
        if (labelled && r < 2 * kPairs) {
            const int other = r % 2 == 0 ? r + 2 : r;
            ReportCellText::SetCellPart(d.arText[d.CellIndex(5, r)], QStringLiteral("get(F%1)+1").arg(other),
                                        ReportCellText::FetchFormula);
        }
    }
    doc.bDatabaseFormat = false;
    doc.bSubTable = true;
    doc.sFilePath = QStringLiteral("/bench/calc.JVQ");
    doc.sSubFilePath = QStringLiteral("/bench/calc/1.BSJ");
    doc.nEditState = 3;
}

struct Calculated
{
    std::vector<QString> figures; // the 2,000 fetch cells, word by word
    int evaluations = 0;
    int formulas = 0;
    int undo = 0;
};

Calculated Calculate(const QStringList& items, bool labelled, double* seconds)
{
    CKvarDoc doc;
    MakeReport(doc, items, labelled);
    Calculated out;
    for (const QString& f : doc.data.arText)
        out.formulas += ReportCellText::GetPlainPart(f, ReportCellText::FetchFormula).isEmpty() ? 0 : 1;
    const auto t0 = Clock::now();
    {
        CKvarStepRun run(doc, CKvarStepRun::Calculation);
        while (run.Run(64) == CKvarStepRun::More) {
        }
        run.Confirm();
        out.evaluations = run.Evaluations();
    }
    *seconds = Since(t0);
    out.undo = int(doc.undoList.size());
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < kItems; ++r)
            out.figures.push_back(Figure(
                ReportCellText::GetPlainPart(doc.data.arText.at(doc.data.CellIndex(c, r)), 3).toDouble()));
    return out;
}

// Raw: one grouped query per word, the items' sums looked up.
std::vector<QString> Raw(sqlite3* db, const QStringList& items, double* seconds)
{
    std::vector<QString> values;
    values.reserve(size_t(items.size()) * 4);
    const auto t0 = Clock::now();
    for (const Word& w : kWords) {
        const QMap<QString, double> sums = RawStockSums(db, w.sum, w.where, kMonth);
        for (const QString& item : items)
            values.push_back(Figure(sums.value(item)));
    }
    *seconds = Since(t0);
    return values;
}

} // namespace

int main(int argc, char** argv)
{
    const int lines = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    QTemporaryDir temp;
    const QString folder = BenchArgs::Folder(temp);
    BenchBook::Spec spec;
    spec.billLines = lines;
    const QString dir = folder + QStringLiteral("/stock%1").arg(lines);
    QDir().mkpath(dir);
    const QString book = dir + QStringLiteral("/2026.chd");
    if (!QFile::exists(book))
        BenchBook::Generate(book, spec);
    CBenchSession session;
    session.App().AddDataType(std::make_unique<CBbDataType>());
    if (!session.Open(book)) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(book));
        return 1;
    }
    const QStringList items = Items(spec);
    sqlite3* raw = nullptr;
    sqlite3_open_v2(book.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_exec(raw, "PRAGMA cache_size = -131072", nullptr, nullptr, nullptr);

    std::vector<double> plain, labelled, rawTimes;
    int differences = 0, labelDifferences = 0;
    Calculated first, firstLabelled;
    for (int run = 0; run <= kRuns; ++run) {
        double p = 0, l = 0, q = 0;
        const Calculated a = Calculate(items, false, &p);
        const Calculated b = Calculate(items, true, &l);
        const std::vector<QString> r = Raw(raw, items, &q);
        if (run == 0) {
            first = a;
            firstLabelled = b;
            for (size_t i = 0; i < r.size(); ++i) {
                if (a.figures[i] != r[i] && differences++ < 5)
                    std::printf("  cell %zu: %s against %s\n", i, qPrintable(a.figures[i]), qPrintable(r[i]));
                labelDifferences += b.figures[i] != r[i] ? 1 : 0;
            }
            continue;
        }
        plain.push_back(p);
        labelled.push_back(l);
        rawTimes.push_back(q);
    }
    sqlite3_close(raw);
    const double p = Median(plain), l = Median(labelled), q = Median(rawTimes);
    std::printf("Report calculation on a generated book of %d bill lines: %d fetch cells (4 stock functions x %d "
                "items, month %d) and %d summing cells; median of %d runs\n\n",
                lines, kItems * 4, kItems, kMonth, kSums, kRuns);
    std::printf("%-46s %10s %10s %7s %12s   %s\n", "", "program", "raw", "ratio", "differences", "goal");
    std::printf("%-46s %7.1f ms %7.1f ms %7.2f %12d   at most 2 (four grouped queries)\n",
                "calculated and confirmed, no labels", p * 1000, q * 1000, q > 0 ? p / q : 0.0, differences);
    std::printf("%-46s %7.1f ms %7.1f ms %7.2f %12d   at most 1.1 (against no labels)\n",
                "labels 0-9 and 99, circular pairs", l * 1000, p * 1000, p > 0 ? l / p : 0.0, labelDifferences);
    std::printf("\nevaluations: %d of %d formula cells without labels, %d of %d with labels; undo records %d and %d\n",
                first.evaluations, first.formulas, firstLabelled.evaluations, firstLabelled.formulas, first.undo,
                firstLabelled.undo);
    return 0;
}
