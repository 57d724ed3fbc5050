// Opening a form of 100,000 rows in the grid view, and one paint while
// scrolling through it (only the visible rows are drawn).
#include "forms/kv_doc.h"
#include "forms_ui/forth_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {
constexpr int kRows = 100000;

class BenchDoc final : public CKvDoc
{
public:
    BenchDoc()
    {
        const int columns = 8;
        m_nShownColumns = columns;
        for (int i = 0; i < columns; ++i) {
            const bool number = i >= 2;
            m_aShownWidths.append(number ? 12 : 16);
            m_aShownIndex.append(i);
            m_aAlign.append(number ? QStringLiteral("RIGHT") : QStringLiteral("LEFT"));
            m_aValueType.append(number ? QStringLiteral("NUMBER") : QStringLiteral("STRING"));
            m_aEditWidth.append(16);
            m_aMoreDecimals.append(2);
            m_aLessDecimals.append(2);
            m_aColumnKind.append(0);
            m_aScale.append(0);
            m_aTotalKind.append(number ? 1 : 0);
            m_aFormula.append(QString());
            m_FormTemplate.m_aColumns.append(CFormColumn());
        }
        m_FormTemplate.sFna = QStringLiteral("测试账");
        m_FormTemplate.nTopNum = 1;
        for (int c = 1; c <= columns; ++c) {
            CFormTopWord w;
            w.Set(c, 1, c, 1, QStringLiteral("栏目") + QString::number(c));
            m_FormTemplate.m_aTopWords.append(w);
        }
        m_aRows.reserve(kRows);
        for (int r = 0; r < kRows; ++r) {
            QStringList row{QStringLiteral("%1").arg(r, 6, 10, QLatin1Char('0')), QStringLiteral("商品名称")};
            for (int c = 2; c < columns; ++c)
                row.append(QString::number(r * 0.25 + c, 'f', 2));
            m_aRows.append(row);
            m_aRowMarks.append(QString());
        }
    }
    bool IsReadOnly() override { return false; }
};

class BenchView final : public CForthView
{
public:
    using CForthView::CForthView;
    void InitLayout() override
    {
        Layout().totalsRows = 1;
        CForthView::InitLayout();
    }
};

std::unique_ptr<BenchDoc> g_doc;
std::unique_ptr<BenchView> g_view;

void OpenForm()
{
    g_doc = std::make_unique<BenchDoc>();
    g_view = std::make_unique<BenchView>(g_doc.get());
    g_view->resize(1280, 900);
    g_view->InitView();
    g_view->show();
}

void BM_OpenForm(benchmark::State& state)
{
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        g_view.reset();
        OpenForm();
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    }
}
BENCHMARK(BM_OpenForm)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// One paint of the view after each scroll step through the whole form.
void BM_PaintWhileScrolling(benchmark::State& state)
{
    if (!g_view)
        OpenForm();
    QImage image(g_view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    QScrollBar* bar = g_view->verticalScrollBar();
    const int step = std::max(1, bar->maximum() / 997);
    int position = 0;
    for (auto _ : state) {
        position = (position + step) % (bar->maximum() + 1);
        bar->setValue(position);
        image.fill(Qt::white);
        QPainter painter(&image);
        g_view->DrawPage(&painter, g_view->ScreenSurface());
    }
}
BENCHMARK(BM_PaintWhileScrolling)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_view.reset();
    g_doc.reset();
    return 0;
}
