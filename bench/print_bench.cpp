// Printing a form of 1,000 and of 100,000 rows to PDF with running totals,
// side by side in one process, the two sizes alternately (ABAB): the median
// time per page at 100,000 rows against the median time per page at 1,000
// rows, of 5 prints each (goal: at most 1.2 times). And the time
// until the print preview of the 100,000-row form is up with its first page
// (goal: at once, as for a form of one page).
#include "core/session/command_ids.h"
#include "bench_grid_doc.h"
#include "bench_interleave.h"
#include "bench_offscreen.h"
#include "ui/print/app_printer.h"
#include "ui/print/print_info.h"

#include "ui/print/page_preview_dlg.h"

#include <QApplication>
#include <QTimer>
#include <QElapsedTimer>
#include <QPrinter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

struct Printed
{
    double seconds = 0;
    int pages = 0;
};

Printed PrintForm(int rows, const QString& file)
{
    CBenchGridDoc doc(QStringLiteral("打印测试账"), 6, rows, true);
    CBenchGridView view(&doc);
    view.resize(1000, 700);
    view.InitView();
    CPrintInfo info;
    CGridSurface paper;
    Printed out;
    if (!view.PreparePrintJob(info, paper))
        return out;
    const int perPage = std::max(1, view.MakeGeometry(paper).RowsPerPage());
    out.pages = (rows + perPage - 1) / perPage;
    AppPrinter().Reset();
    if (!AppPrinter().EnsurePrinter())
        return out;
    AppPrinter().Printer()->setOutputFileName(file);
    QElapsedTimer timer;
    timer.start();
    if (!view.RunCommand(CommandId::FilePrintDirect))
        out.pages = 0;
    out.seconds = timer.nsecsElapsed() / 1e9;
    return out;
}

void BM_PrintRunningTotals(benchmark::State& state)
{
    constexpr int runs = 5;
    QTemporaryDir dir;
    int smallPages = 0, largePages = 0;
    std::vector<double> perPage;
    for (auto _ : state) {
        // Seconds a page, each print after the other size's.
        const auto print = [&dir](int rows, const QString& name, int* pages) {
            return [&dir, rows, name, pages] {
                const Printed printed = PrintForm(rows, dir.filePath(name));
                *pages = printed.pages;
                return printed.pages > 0 ? printed.seconds / printed.pages : 0.0;
            };
        };
        perPage = BenchTiming::InterleavedMedians(
            runs, {print(1000, QStringLiteral("small.pdf"), &smallPages),
                   print(100000, QStringLiteral("large.pdf"), &largePages)});
        state.SetIterationTime(perPage[1] * largePages);
    }
    if (smallPages == 0 || largePages == 0) {
        state.SkipWithError("the form was not printed");
        return;
    }
    state.counters["pages"] = largePages;
    state.counters["ms_per_page_1000_rows"] = perPage[0] * 1e3;
    state.counters["ms_per_page_100000_rows"] = perPage[1] * 1e3;
    state.counters["ratio"] = perPage[1] / perPage[0];
    state.SetLabel("medians of 5 prints each, alternating; goal: ratio at most 1.2");
}
BENCHMARK(BM_PrintRunningTotals)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

void BM_PreviewFirstPage(benchmark::State& state)
{
    const int rows = int(state.range(0));
    CBenchGridDoc doc(QStringLiteral("打印测试账"), 6, rows, true);
    CBenchGridView view(&doc);
    view.resize(1000, 700);
    view.InitView();
    AppPrinter().Reset();
    AppPrinter().EnsurePrinter();
    int pages = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        double seconds = 0;
        std::function<void()> closeWhenUp = [&] {
            if (auto* dlg = qobject_cast<CPagePreviewDlg*>(QApplication::activeModalWidget())) {
                seconds = timer.nsecsElapsed() / 1e9;
                pages = dlg->PageCount();
                dlg->reject();
                return;
            }
            QTimer::singleShot(0, closeWhenUp);
        };
        QTimer::singleShot(0, closeWhenUp);
        timer.start();
        view.RunCommand(CommandId::FilePrintPreview);
        state.SetIterationTime(seconds);
    }
    state.counters["pages"] = pages;
    state.SetLabel("goal: the first page at once");
}
BENCHMARK(BM_PreviewFirstPage)->Arg(1000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    BenchUseOffscreenPlatform();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
