// Report calculation on a generated book (bench/support): a sub-table of
// 2,000 fetch cells (chfj, chfd, chyjm and chYJM of month 6 for 500 items:
// received, issued, month-end amount and quantity) and 100 summing cells,
// calculated through the stepping engine and confirmed, beside the least raw
// work that gives the same 2,000 figures: one plain scan of the month's
// lines summing the four figures per item (and, as before, the four grouped
// queries). Program and raw runs take turns, each side first in every other
// round, so that the machine's load falls on both alike; every figure is
// compared. Beside it the same report with labels 0-9 and 99 and circular
// pairs: its evaluations must equal its formula cells and its time stay
// within 1.1 times the unlabelled run. Medians of the runs, wall clock and
// the thread's CPU time. A figure that differs from the raw side's fails the
// benchmark (exit status 1).
//
// Memory, each in a process of its own: the program's process before the
// book, at its peak during a calculation and once settled (as when the
// program waits for the user again), with the report open; a bare process;
// a raw process holding the same figures.
//
// A pause, on the larger book: the program's idle settle on its event loop
// (as the program installs it), a calculation straight after another (warm)
// against the first one after the user paused 5 seconds, in turns; then the
// user away (the settle's wait for an away user shortened from half a
// minute to 2 seconds, SetAwayMs) and the process's memory once settled,
// against the memory goal. The figures of every calculation are compared
// with the first one's.
//
//   report_calc_bench [small lines] [large lines]   (default 100000 500000)
//
// The year files go to $KV_BENCH_DIR when set, else to a temporary folder.
// $KV_BENCH_RUNS sets the timed runs (5 unless set), for a profiler.
#include "bench_args.h"
#include "bench_book.h"
#include "bench_child.h"
#include "bench_memory.h"
#include "bench_session.h"
#include "bench_timing.h"
#include "raw_stock_sums.h"

#include "core/app/idle_settle.h"
#include "core/app/long_work.h"
#include "core/app/year_file_settle.h"
#include "core/text/number_format.h"
#include "report/editor/kvar_step_run.h"
#include "report/engine/bb_data_type.h"
#include "report/engine/kvar_doc.h"
#include "report/engine/report_cell_text.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTimer>

#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using BenchTiming::Clock;
using BenchTiming::Median;
using BenchTiming::Since;
using BenchTiming::ThreadCpu;
constexpr int kMonth = 6;
constexpr int kItems = 500;
constexpr int kSums = 100;
constexpr int kPairs = 25; // circular pairs of the labelled report

int Runs()
{
    const int runs = qEnvironmentVariableIntValue("KV_BENCH_RUNS");
    return runs > 0 ? runs : 5;
}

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
    // The session the report module opens its reports on.
    if (CKvApp* app = KvApp())
        if (CKvDataType* reports = app->FindDataType(CBbDataType::kModuleId))
            doc.SetSessionSource(reports->SessionSource());
    CKvarData& d = doc.EditSheet();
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
    doc.SetDatabaseFormat(false);
    doc.SetSubTable(true);
    doc.SetFilePath(QStringLiteral("/bench/calc.JVQ"));
    doc.SetSubFilePath(QStringLiteral("/bench/calc/1.BSJ"));
    doc.SetEditState(3);
}

struct Calculated
{
    std::vector<QString> figures; // the 2,000 fetch cells, word by word
    int evaluations = 0;
    int formulas = 0;
    int undo = 0;
    double seconds = 0;
    double cpu = 0;
};

// The report calculated and confirmed in doc, as the dialog runs it.
Calculated Calculate(CKvarDoc& doc, const QStringList& items, bool labelled)
{
    MakeReport(doc, items, labelled);
    Calculated out;
    for (const QString& f : doc.Sheet().arText)
        out.formulas += ReportCellText::GetPlainPart(f, ReportCellText::FetchFormula).isEmpty() ? 0 : 1;
    const auto t0 = Clock::now();
    const double cpu0 = ThreadCpu();
    {
        CKvarStepRun run(doc, CKvarStepRun::Calculation);
        while (run.Run(64) == CKvarStepRun::More) {
        }
        run.Confirm();
        out.evaluations = run.Evaluations();
    }
    out.seconds = Since(t0);
    out.cpu = ThreadCpu() - cpu0;
    out.undo = int(doc.History().UndoList().size());
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < kItems; ++r)
            out.figures.push_back(
                Figure(ReportCellText::GetPlainPart(doc.Sheet().arText.at(doc.Sheet().CellIndex(c, r)), 3).toDouble()));
    return out;
}

Calculated Calculate(const QStringList& items, bool labelled)
{
    CKvarDoc doc;
    return Calculate(doc, items, labelled);
}

sqlite3* OpenRaw(const QString& book, int cacheKiB)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(book.toUtf8().constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    if (cacheKiB > 0)
        sqlite3_exec(db, QByteArray("PRAGMA cache_size = -" + QByteArray::number(cacheKiB)).constData(), nullptr,
                     nullptr, nullptr);
    return db;
}

// The four figures of the report's items from one plain scan of the lines
// up to the month: received and issued on the month's bill lines, the
// month-end amount and quantity on all.
struct ScanFigures
{
    std::unordered_map<std::string, std::array<double, 4>> sums;
};

ScanFigures RawScan(sqlite3* db, const QStringList& items)
{
    ScanFigures out;
    for (const QString& item : items)
        out.sums[item.toStdString()] = {};
    const QByteArray month = QByteArray::number(kMonth).rightJustified(2, '0');
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT KNO, PTT, GNO, F, MY, NU FROM P3 NOT INDEXED WHERE PTT <= ?1", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, month.constData(), int(month.size()), SQLITE_STATIC);
    std::string code;
    while (sqlite3_step(st) == SQLITE_ROW) {
        code.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), size_t(sqlite3_column_bytes(st, 0)));
        const auto found = out.sums.find(code);
        if (found == out.sums.end())
            continue;
        std::array<double, 4>& s = found->second;
        const int f = sqlite3_column_int(st, 3);
        const double my = sqlite3_column_double(st, 4);
        s[2] += f * my;
        s[3] += f * sqlite3_column_double(st, 5);
        if (sqlite3_column_bytes(st, 2) > 0 && sqlite3_column_bytes(st, 1) == 2
            && std::memcmp(sqlite3_column_text(st, 1), month.constData(), 2) == 0) {
            if (f == 1)
                s[0] += my;
            else if (f == -1)
                s[1] += my;
        }
    }
    sqlite3_finalize(st);
    return out;
}

std::vector<QString> ScanFigureTexts(const ScanFigures& scan, const QStringList& items)
{
    std::vector<QString> values;
    for (int w = 0; w < 4; ++w)
        for (const QString& item : items)
            values.push_back(Figure(scan.sums.at(item.toStdString())[size_t(w)]));
    return values;
}

// The four grouped queries, the items' sums looked up.
std::vector<QString> RawGrouped(sqlite3* db, const QStringList& items)
{
    std::vector<QString> values;
    values.reserve(size_t(items.size()) * 4);
    for (const Word& w : kWords) {
        const QMap<QString, double> sums = RawStockSums(db, w.sum, w.where, kMonth);
        for (const QString& item : items)
            values.push_back(Figure(sums.value(item)));
    }
    return values;
}

int Differences(const std::vector<QString>& program, const std::vector<QString>& raw, const char* what)
{
    int differ = 0;
    for (size_t i = 0; i < program.size(); ++i)
        if (i >= raw.size() || program[i] != raw[i])
            if (differ++ < 5)
                std::fprintf(stderr, "  %s, cell %zu: %s against %s\n", what, i, qPrintable(program[i]),
                             i < raw.size() ? qPrintable(raw[i]) : "nothing");
    return differ;
}

// The timed runs on one book: prints lines, the medians (program, scan,
// grouped, labelled; program and scan CPU), the differences and the counts.
int RunTimes(const QString& book)
{
    const BenchBook::Spec spec;
    CBenchSession session;
    session.App().AddDataType(std::make_unique<CBbDataType>());
    if (!session.Open(book))
        return 1;
    const QStringList items = Items(spec);
    sqlite3* raw = OpenRaw(book, 128 * 1024);
    const int lines = [raw] {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw, "SELECT count(*) FROM P3", -1, &st, nullptr);
        const int n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : 0;
        sqlite3_finalize(st);
        return n;
    }();

    std::vector<double> program, scan, grouped, labelled, programCpu, scanCpu;
    int scanDiffer = 0, groupedDiffer = 0, labelDiffer = 0;
    Calculated first, firstLabelled;
    const int runs = Runs();
    for (int run = 0; run <= runs; ++run) {
        // Program and scan in turn, each first in every other round.
        Calculated a;
        ScanFigures s;
        double scanSeconds = 0, scanCpuSeconds = 0;
        const auto timeScan = [&] {
            const auto t0 = Clock::now();
            const double cpu0 = ThreadCpu();
            s = RawScan(raw, items);
            scanSeconds = Since(t0);
            scanCpuSeconds = ThreadCpu() - cpu0;
        };
        if (run % 2 == 0) {
            a = Calculate(items, false);
            timeScan();
        } else {
            timeScan();
            a = Calculate(items, false);
        }
        const Calculated b = Calculate(items, true);
        const auto t0 = Clock::now();
        const std::vector<QString> g = RawGrouped(raw, items);
        const double groupedSeconds = Since(t0);
        if (run == 0) {
            first = a;
            firstLabelled = b;
            scanDiffer = Differences(a.figures, ScanFigureTexts(s, items), "scan");
            groupedDiffer = Differences(a.figures, g, "grouped");
            labelDiffer = Differences(b.figures, g, "labelled");
            continue;
        }
        program.push_back(a.seconds);
        programCpu.push_back(a.cpu);
        scan.push_back(scanSeconds);
        scanCpu.push_back(scanCpuSeconds);
        grouped.push_back(groupedSeconds);
        labelled.push_back(b.seconds);
    }
    sqlite3_close(raw);
    std::printf("%d %.6f %.6f %.6f %.6f %.6f %.6f %d %d %d %d %d %d %d %d %d\n", lines, Median(program), Median(scan),
                Median(grouped), Median(labelled), Median(programCpu), Median(scanCpu), scanDiffer, groupedDiffer,
                labelDiffer, first.evaluations, first.formulas, firstLabelled.evaluations, firstLabelled.formulas,
                first.undo, firstLabelled.undo);
    return 0;
}

// The program's memory around one calculation, the report kept open:
// prints the process before the book, its peak, right after and settled,
// and the report's cell texts.
int RunMemory(const QString& book)
{
    const double start = BenchMemory::ResidentMiB();
    CBenchSession session;
    session.App().AddDataType(std::make_unique<CBbDataType>());
    if (!session.Open(book))
        return 1;
    CKvarDoc doc;
    Calculate(doc, Items(BenchBook::Spec()), false);
    const double peak = BenchMemory::PeakMiB();
    const double after = BenchMemory::ResidentMiB();
    session.App().GetEnv().SettleMemory(); // as the program does when it waits for the user
    const double settled = BenchMemory::ResidentMiB();
    double texts = 0;
    for (const QString& t : doc.Sheet().arText)
        texts += double(t.capacity()) * 2 + 32;
    std::printf("%.1f %.1f %.1f %.1f %.2f\n", start, peak, after, settled, texts / (1024.0 * 1024.0));
    return 0;
}

// The user's pause before a calculation, and the wait once the user is
// away, shortened for the benchmark.
constexpr int kPauseMs = 5000;
constexpr int kAwayMs = 2000;

// The event loop runs for ms, as while the program waits for the user.
void WaitForUser(int ms)
{
    QEventLoop idle;
    QTimer::singleShot(ms, &idle, &QEventLoop::quit);
    idle.exec();
}

// Calculations after a pause and straight after another, in turns, with the
// program's idle settle; then settled once the user is away: prints the
// medians (warm, after the pause; seconds), the settles during the pauses
// and after, the resident memory once settled and the report's cell texts
// (MiB), and the calculations whose figures differ from the first one's.
int RunPause(const QString& book)
{
    int argc = 1;
    char name[] = "report_calc_bench";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    CBenchSession session;
    session.App().AddDataType(std::make_unique<CBbDataType>());
    if (!session.Open(book))
        return 1;
    CIdleSettle* settle = InstallYearFileSettle(session.App(), &app);
    const QStringList items = Items(BenchBook::Spec());
    CKvarDoc doc;
    const std::vector<QString> first = Calculate(doc, items, false).figures;
    std::vector<double> warm, paused;
    int differ = 0;
    const auto calculate = [&](std::vector<double>& times) {
        // Long work, as the calculation's dialog marks its slices.
        const CKvLongWork work;
        CKvarDoc run;
        const Calculated c = Calculate(run, items, false);
        times.push_back(c.seconds);
        differ += c.figures == first ? 0 : 1;
    };
    for (int run = 0; run < Runs(); ++run) {
        WaitForUser(kPauseMs);
        calculate(paused);
        calculate(warm);
    }
    const int settledInPauses = settle->Count();
    settle->SetAwayMs(kAwayMs);
    WaitForUser(kAwayMs + 1500);
    const double settled = BenchMemory::ResidentMiB();
    double texts = 0;
    for (const QString& t : doc.Sheet().arText)
        texts += double(t.capacity()) * 2 + 32;
    std::printf("%.6f %.6f %d %d %.1f %.2f %d\n", Median(warm), Median(paused), settledInPauses,
                settle->Count() - settledInPauses, settled, texts / (1024.0 * 1024.0), differ);
    return 0;
}

// A raw process holding the same figures (the engine's own cache), and a
// bare one: prints the resident and peak memory.
int RunRawMemory(const QString& book)
{
    sqlite3* db = OpenRaw(book, 0);
    const ScanFigures figures = RawScan(db, Items(BenchBook::Spec()));
    sqlite3_close(db);
    BenchMemory::PrintProcess(figures.sums.size());
    return 0;
}

int RunBare()
{
    BenchMemory::PrintProcess(0);
    return 0;
}

int Child(int argc, char** argv)
{
    const std::string mode = argc > 2 ? argv[2] : "";
    const QString book = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    if (mode == "times")
        return RunTimes(book);
    if (mode == "memory")
        return RunMemory(book);
    if (mode == "raw-memory")
        return RunRawMemory(book);
    if (mode == "pause")
        return RunPause(book);
    return RunBare();
}

struct BookResult
{
    QStringList times, memory, rawMemory, bare, pause;
    bool Ok() const { return !times.isEmpty() && !memory.isEmpty() && !rawMemory.isEmpty() && !bare.isEmpty(); }
    double T(int i) const { return times.value(i).toDouble(); }
    double M(int i) const { return memory.value(i).toDouble(); }
};

double Ratio(double a, double b)
{
    return b > 0 ? a / b : 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (BenchChild::IsChild(argc, argv))
        return Child(argc, argv);
    const auto [small, large] = BenchArgs::Sizes(argc, argv);
    QTemporaryDir temp;
    const QString folder = BenchArgs::Folder(temp);
    const QString self = QString::fromLocal8Bit(argv[0]);
    std::printf("Report calculation on a generated book: %d fetch cells (4 stock functions x %d items, month %d) and "
                "%d summing cells, calculated and confirmed; program and raw runs in turn, median of %d runs\n\n",
                kItems * 4, kItems, kMonth, kSums, Runs());
    std::vector<std::pair<int, BookResult>> results;
    for (const int lines : {small, large}) {
        BenchBook::Spec spec;
        spec.billLines = lines;
        const QString book = BenchBook::Kept(folder, QStringLiteral("stock%1").arg(lines), spec);
        BookResult r;
        r.times = BenchChild::Run(self, {QStringLiteral("times"), book}, 16);
        r.memory = BenchChild::Run(self, {QStringLiteral("memory"), book}, 5);
        r.rawMemory = BenchChild::Run(self, {QStringLiteral("raw-memory"), book}, 3);
        r.bare = BenchChild::Run(self, {QStringLiteral("bare")}, 3);
        if (lines == large)
            r.pause = BenchChild::Run(self, {QStringLiteral("pause"), book}, 7);
        if (!r.Ok() || (lines == large && r.pause.isEmpty()))
            return 1;
        results.push_back({lines, r});
    }
    std::printf("%-52s %10s %10s %7s %12s   %s\n", "", "program", "raw", "ratio", "differences", "goal");
    for (const auto& [lines, r] : results) {
        char what[96];
        std::snprintf(what, sizeof what, "%d lines: calculated, against one plain scan", r.times[0].toInt());
        std::printf("%-52s %7.1f ms %7.1f ms %7.2f %12d   at most 2\n", what, r.T(1) * 1000, r.T(2) * 1000,
                    Ratio(r.T(1), r.T(2)), r.times[7].toInt());
        std::printf("%-52s %7.1f ms %7.1f ms %7.2f\n", "  CPU time of the thread (median)", r.T(5) * 1000,
                    r.T(6) * 1000, Ratio(r.T(5), r.T(6)));
        std::printf("%-52s %7.1f ms %7.1f ms %7.2f %12d   at most 2\n", "  against the four grouped queries",
                    r.T(1) * 1000, r.T(3) * 1000, Ratio(r.T(1), r.T(3)), r.times[8].toInt());
        std::printf("%-52s %7.1f ms %7.1f ms %7.2f %12d   at most 1.1 (against no labels)\n",
                    "  labels 0-9 and 99, circular pairs", r.T(4) * 1000, r.T(1) * 1000, Ratio(r.T(4), r.T(1)),
                    r.times[9].toInt());
        std::printf("  evaluations: %d of %d formula cells without labels, %d of %d with labels; undo records %d and "
                    "%d\n",
                    r.times[10].toInt(), r.times[11].toInt(), r.times[12].toInt(), r.times[13].toInt(),
                    r.times[14].toInt(), r.times[15].toInt());
    }
    if (results.size() == 2) {
        const BookResult& a = results[0].second;
        const BookResult& b = results[1].second;
        const double lineGrowth = Ratio(b.T(0), a.T(0));
        std::printf("\ngrowth from %d to %d lines (x%.2f): program x%.2f, plain scan x%.2f   goal: linear (at most "
                    "the lines' growth)\n",
                    a.times[0].toInt(), b.times[0].toInt(), lineGrowth, Ratio(b.T(1), a.T(1)), Ratio(b.T(2), a.T(2)));
    }
    std::printf("\nmemory, MiB (each a process of its own; the report kept open)   bare  before  peak  after "
                "settled  held   goal\n");
    for (const auto& [lines, r] : results) {
        // Held: what the program keeps above a bare process once it waits
        // for the user again.
        const double bare = r.bare[0].toDouble();
        const double held = r.M(3) - bare;
        std::printf("  %-57s %6.1f %6.1f %6.1f %6.1f %6.1f %6.1f   at most 64 + the report's %.1f\n",
                    qPrintable(QStringLiteral("program, %1 lines").arg(r.times[0].toInt())), bare, r.M(0), r.M(1),
                    r.M(2), r.M(3), held, r.M(4));
        std::printf("  %-57s %6s %6s %6.1f %6.1f\n", "  a raw process holding the same figures", "", "",
                    r.rawMemory[1].toDouble(), r.rawMemory[0].toDouble());
    }
    // The pause: its calculations against the warm ones, and the memory
    // once the user is away.
    const BookResult& p = results.back().second;
    const QStringList& pause = p.pause;
    std::printf("\nafter a pause, %d lines (the program's idle settle)        warm   paused  ratio   goal\n",
                p.times[0].toInt());
    std::printf("  %-53s %6.1f %8.1f %6.2f   at most 1.2\n",
                "first calculation after 5 s, against straight after one, ms", pause[0].toDouble() * 1000,
                pause[1].toDouble() * 1000, Ratio(pause[1].toDouble(), pause[0].toDouble()));
    const double held = pause[4].toDouble() - p.bare[0].toDouble();
    std::printf("  %-53s settled %d times during the pauses, %d once away; held %.1f MiB   at most 64 + the report's "
                "%.1f\n",
                "the user away (the wait shortened to 2 s)", pause[2].toInt(), pause[3].toInt(), held,
                pause[5].toDouble());
    // A figure of the program that differs from the raw side's fails the
    // benchmark: its times compare nothing. So does a calculation after a
    // pause that differs from the first, and memory not given back once the
    // user is away.
    int differences = 0;
    for (const auto& [lines, r] : results)
        differences += r.times[7].toInt() + r.times[8].toInt() + r.times[9].toInt();
    if (differences > 0) {
        std::printf("\nFAILED: %d figures differ from the raw side\n", differences);
        return 1;
    }
    if (pause[6].toInt() > 0 || pause[3].toInt() != 1) {
        std::printf("\nFAILED: %d calculations after a pause differ from the first; settled %d times once away\n",
                    pause[6].toInt(), pause[3].toInt());
        return 1;
    }
    return 0;
}
