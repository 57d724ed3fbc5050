// The grid view at 1,000 and at 100,000 rows: opening a form to its first
// paint (the totals row over every row with it), with and without a
// computed column (the formula over every row first; goal: at most 0.3 s
// at 100,000 rows), a paint while scrolling through it (only the
// visible rows are drawn), and an edit of a summed cell with the paint that
// follows (the totals row follows the edit; goal: the same time at both
// sizes). The rows are made once per size outside the timing: what is timed
// is the view. Both sizes are open at once and timed alternately, run by
// run (ABAB), so that the machine's load falls on both alike; medians of 7
// runs each. Then the memory of 100,000 rows as a document holds them.
#include "bench_grid_doc.h"
#include "bench_interleave.h"
#include "bench_offscreen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {
constexpr int kColumns = 8;
constexpr int kRuns = 7;
constexpr int kSmall = 1000;
constexpr int kLarge = 100000;
constexpr int kPaints = 50; // paints in one timed run of the scrolling and the edits

// A form open in its view.
struct Form
{
    std::unique_ptr<CBenchGridDoc> doc;
    std::unique_ptr<CBenchGridView> view;
    int rows = 0;
};

// Notes the first paint of a widget.
class CFirstPaint : public QObject
{
public:
    bool painted = false;
    bool eventFilter(QObject*, QEvent* e) override
    {
        painted = painted || e->type() == QEvent::Paint;
        return false;
    }
};

// Opens the form and returns once its view has painted.
void Open(Form& form, int rows, bool computed = false)
{
    form.view.reset();
    form.doc = std::make_unique<CBenchGridDoc>(QStringLiteral("测试账"), kColumns, rows, false, computed);
    if (computed)
        form.doc->ComputeFormulas();
    form.view = std::make_unique<CBenchGridView>(form.doc.get());
    form.view->resize(1280, 900);
    form.view->InitView();
    CFirstPaint watch;
    form.view->viewport()->installEventFilter(&watch);
    form.view->show();
    // The paint is handled once the event that brought it is.
    QElapsedTimer limit;
    limit.start();
    while (!watch.painted && limit.elapsed() < 10000)
        QApplication::processEvents();
    form.view->viewport()->removeEventFilter(&watch);
    if (!watch.painted) {
        std::fprintf(stderr, "the view of %d rows was not painted\n", rows);
        std::exit(1);
    }
    form.rows = rows;
}

void Paint(Form& form, QImage& image)
{
    image.fill(Qt::white);
    QPainter painter(&image);
    form.view->DrawPage(&painter, form.view->ScreenSurface());
}

// Milliseconds of one run of work, after setup untimed.
std::function<double()> TimedMs(std::function<void()> setup, std::function<void()> work)
{
    return [setup, work] {
        setup();
        QElapsedTimer timer;
        timer.start();
        work();
        return timer.nsecsElapsed() / 1e6;
    };
}

// The opening of a form at each size, closing the one before untimed: the
// milliseconds of every run, size by size.
std::vector<std::vector<double>> TimeOpens(bool computed)
{
    std::vector<std::function<double()>> works;
    for (const int rows : {kSmall, kLarge}) {
        auto form = std::make_shared<Form>();
        works.push_back(TimedMs(
            [form] {
                form->view.reset();
                form->doc.reset();
            },
            [form, rows, computed] { Open(*form, rows, computed); }));
    }
    return BenchTiming::InterleavedRuns(kRuns, works);
}

std::vector<double> Medians(const std::vector<std::vector<double>>& runs)
{
    return {BenchTiming::Median(runs[0]), BenchTiming::Median(runs[1])};
}

// One paint after each scroll step, or an edit of a summed cell and the
// paint after it, kPaints times, on the forms open at each size.
std::vector<double> TimePaints(Form (&forms)[2], bool edit)
{
    std::vector<std::function<double()>> works;
    for (Form& form : forms) {
        auto image = std::make_shared<QImage>(form.view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        auto n = std::make_shared<int>(0);
        Form* f = &form;
        works.push_back(TimedMs([] {},
                                [f, image, n, edit] {
                                    QScrollBar* bar = f->view->verticalScrollBar();
                                    const int step = std::max(1, bar->maximum() / 997);
                                    const QString area = QStringLiteral("TEXT");
                                    for (int i = 0; i < kPaints; ++i) {
                                        ++*n;
                                        if (edit)
                                            f->view->SetCellData((*n * 37) % f->rows, 3, area,
                                                                 QString::number(*n % 1000) + QStringLiteral(".5"));
                                        else
                                            bar->setValue((*n * step) % (bar->maximum() + 1));
                                        Paint(*f, *image);
                                    }
                                }));
    }
    const std::vector<double> ms = BenchTiming::InterleavedMedians(kRuns, works);
    return {ms[0] / kPaints, ms[1] / kPaints};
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
// holds them, in KB a row.
double RowMemoryKB()
{
    constexpr int cells = 20;
    const double before = ResidentBytes();
    CFormRows held;
    held.reserve(kLarge);
    for (int r = 0; r < kLarge; ++r) {
        QStringList row;
        row.reserve(cells);
        row.append(QStringLiteral("%1").arg(r, 6, 10, QLatin1Char('0')));
        row.append(QStringLiteral("商品名称") + QString::number(r % 97));
        for (int c = 2; c < cells; ++c)
            row.append(QString::number(r * 0.25 + c, 'f', 2));
        held.append(row);
    }
    return (ResidentBytes() - before) / kLarge / 1024;
}

void Row(const char* what, const std::vector<double>& ms, const char* goal)
{
    std::printf("%-36s %10.3f %10.3f %7.2f   %s\n", what, ms[0], ms[1], ms[0] > 0 ? ms[1] / ms[0] : 0, goal);
}

} // namespace

int main(int argc, char** argv)
{
    BenchUseOffscreenPlatform();
    QApplication app(argc, argv);
    BenchGridRows(kSmall, kColumns);
    BenchGridRows(kLarge, kColumns);
    const std::vector<std::vector<double>> open = TimeOpens(false);
    const std::vector<std::vector<double>> computed = TimeOpens(true);
    const double slowest = *std::max_element(computed[1].begin(), computed[1].end());
    Form forms[2];
    Open(forms[0], kSmall);
    Open(forms[1], kLarge);
    const std::vector<double> scroll = TimePaints(forms, false);
    const std::vector<double> edit = TimePaints(forms, true);
    std::printf("the grid view of a form of %d columns, ms, medians of %d runs, the sizes alternating\n\n", kColumns,
                kRuns);
    std::printf("%-36s %10s %10s %7s   %s\n", "", "1,000", "100,000", "ratio", "goal");
    Row("open to the first paint", Medians(open), "-");
    Row("  with a computed column", Medians(computed), "-");
    std::printf("%-36s %10s %10.3f %7s   %s\n", "    its slowest run", "", slowest, "",
                slowest <= 300 ? "at most 300 ms at 100,000 rows in every run: met"
                               : "at most 300 ms at 100,000 rows in every run: NOT MET");
    Row("one paint while scrolling", scroll, "-");
    Row("edit of a summed cell + paint", edit, "the same at both sizes");
    std::printf("\nmemory of 100,000 rows of 20 cells: %.3f KB a row   goal: at most 0.3 KB\n", RowMemoryKB());
    return 0;
}
