// The grid view at 1,000 and at 100,000 rows: opening a form, one paint
// while scrolling through it (only the visible rows are drawn), and one edit
// of a summed cell with the paint that follows (the totals row follows the
// edit; goal: the same time at both sizes). The rows are made once per size
// outside the timing: what is timed is the view.
#include "bench_grid_doc.h"
#include "bench_offscreen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {
constexpr int kColumns = 8;

std::unique_ptr<CBenchGridDoc> g_doc;
std::unique_ptr<CBenchGridView> g_view;
int g_size = 0;

void OpenForm(int rows, bool computed = false)
{
    g_view.reset();
    g_doc = std::make_unique<CBenchGridDoc>(QStringLiteral("测试账"), kColumns, rows, false, computed);
    if (computed)
        g_doc->ComputeFormulas();
    g_view = std::make_unique<CBenchGridView>(g_doc.get());
    g_view->resize(1280, 900);
    g_view->InitView();
    g_view->show();
    g_size = rows;
}

void Paint(QImage& image)
{
    image.fill(Qt::white);
    QPainter painter(&image);
    g_view->DrawPage(&painter, g_view->ScreenSurface());
}

void BM_OpenForm(benchmark::State& state)
{
    const int rows = int(state.range(0));
    BenchGridRows(rows, kColumns);
    for (auto _ : state) {
        g_view.reset();
        g_doc.reset();
        QElapsedTimer timer;
        timer.start();
        OpenForm(rows);
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    }
}
BENCHMARK(BM_OpenForm)->Arg(1000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Opening with one computed column: the formula over every row first.
void BM_OpenFormWithComputedColumn(benchmark::State& state)
{
    const int rows = int(state.range(0));
    BenchGridRows(rows, kColumns);
    for (auto _ : state) {
        g_view.reset();
        g_doc.reset();
        QElapsedTimer timer;
        timer.start();
        OpenForm(rows, true);
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    }
    g_size = 0; // the next benchmark opens its own form
    state.SetLabel("goal: at most 0.3 s at 100,000 rows");
}
// Resident memory of the process, in bytes.
double ResidentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * 4096 : 0;
}

// The memory a form's rows take: 100,000 rows of 20 cells as a document
// holds them (goal: at most 0.3 KB per row).
void BM_RowMemory(benchmark::State& state)
{
    const int rows = int(state.range(0));
    constexpr int cells = 20;
    double perRow = 0;
    for (auto _ : state) {
        const double before = ResidentBytes();
        CFormRows held;
        held.reserve(rows);
        for (int r = 0; r < rows; ++r) {
            QStringList row;
            row.reserve(cells);
            row.append(QStringLiteral("%1").arg(r, 6, 10, QLatin1Char('0')));
            row.append(QStringLiteral("商品名称") + QString::number(r % 97));
            for (int c = 2; c < cells; ++c)
                row.append(QString::number(r * 0.25 + c, 'f', 2));
            held.append(row);
        }
        perRow = (ResidentBytes() - before) / rows;
        benchmark::DoNotOptimize(held);
    }
    state.counters["KB_per_row"] = perRow / 1024;
    state.SetLabel("goal: at most 0.3 KB per row of 20 cells");
}
BENCHMARK(BM_RowMemory)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_OpenFormWithComputedColumn)
    ->Arg(1000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// One paint of the view after each scroll step through the whole form.
void BM_PaintWhileScrolling(benchmark::State& state)
{
    if (g_size != state.range(0))
        OpenForm(int(state.range(0)));
    QImage image(g_view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    QScrollBar* bar = g_view->verticalScrollBar();
    const int step = std::max(1, bar->maximum() / 997);
    int position = 0;
    for (auto _ : state) {
        position = (position + step) % (bar->maximum() + 1);
        bar->setValue(position);
        Paint(image);
    }
}
BENCHMARK(BM_PaintWhileScrolling)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A changed summed cell, as a keystroke in it makes, and the paint after it.
void BM_EditAndPaint(benchmark::State& state)
{
    if (g_size != state.range(0))
        OpenForm(int(state.range(0)));
    QImage image(g_view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    Paint(image);
    const QString area = QStringLiteral("TEXT");
    int n = 0;
    for (auto _ : state) {
        const int row = (n * 37) % g_size;
        g_view->SetCellData(row, 3, area, QString::number(++n % 1000) + QStringLiteral(".5"));
        Paint(image);
    }
    state.SetLabel("goal: the same at 1,000 and 100,000 rows");
}
BENCHMARK(BM_EditAndPaint)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    BenchUseOffscreenPlatform();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_view.reset();
    g_doc.reset();
    return 0;
}
