// The report view on sheets of 1,000 and 100,000 cells (50 rows of 20
// columns, 2,000 rows of 50) with rich texts, lines and spans, side by
// side: one 1280 x 800 screen painted at the top and at the bottom, a page
// down from 50 rows above the last with the repaint it asks for (so that on
// both sheets the page below holds the same 20 rows and blank below them),
// and a click with the repaint of the old and the new current cell (goal:
// the 100,000-cell figures at most 1.2 x the 1,000-cell ones). Then the
// screen paint against the raw work: the same backgrounds, text runs in
// their fonts and lines drawn with plain QPainter calls from data prepared
// beforehand (goal: at most 2 x); both images are checked equal. The two
// sizes, and the view and the raw work, run alternately (ABAB); medians of
// 7 runs each.
#include "report/editor/kvar_editor.h"
#include "report/editor/kvar_editor_host.h"
#include "report/editor/kvar_pane_mouse.h"
#include "report/editor/kvar_screen_painter.h"
#include "report/editor_ui/kvar_qt_canvas.h"
#include "report/engine/kvar_doc.h"
#include "support/bench_interleave.h"
#include "support/bench_offscreen.h"
#include "support/bench_report_screen.h"
#include "ui/print/qt_text_measurer.h"
#include "ui/sys/colours.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kRuns = 7;
const QSize kScreen(1280, 800);

CKvarData MakeSheet(int rows, int columns)
{
    const QString esc(QChar(0x1b));
    const QString fs(QChar(0x1c));
    CKvarData d;
    d.nRowNum = rows;
    d.nColNum = columns;
    d.FitArraysToCounts();
    d.arColWidth = QList<qint32>(columns, 250);
    d.arRowHeight = QList<qint32>(rows, 70);
    for (int p = 0; p < d.PointCount(); ++p) {
        d.arLineStyle[p] = {p % 7 == 0 ? 2 : 1, p % 11 == 0 ? 3 : 1};
        d.arLineColor[p] = {0x808080, 0xC0C0C0};
    }
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const int i = d.CellIndex(c, r);
            d.arBkColor[i] = (r + c) % 5 == 0 ? 0xE0FFFF : 0xFFFFFF;
            d.arNumFormat[i] = {2, 2};
            QString text;
            switch (c % 4) {
            case 0: text = esc + QStringLiteral("G项目") + QString::number(r) + esc + QStringLiteral("H说明"); break;
            case 1: text = QString::number(r * 13.5 + c, 'f', 2); break;
            case 2:
                text = esc + QStringLiteral("P20") + fs + esc + QStringLiteral("Q255") + fs + QStringLiteral("红字");
                break;
            default: text = QStringLiteral("存货") + QString::number(c); break;
            }
            d.arText[i] = text + QChar(1) + QChar(1);
            d.arAlign[i] = {c % 3, 0};
        }
        if (r % 10 == 0) // a B-D span, centred
            for (int c = 1; c <= 3; ++c) {
                const int i = d.CellIndex(c, r);
                d.arAlign[i] = {6, 0};
                d.arSpanStart[i] = {1, r};
                d.arSpanEnd[i] = {3, r};
            }
    }
    return d;
}

// A timed work and what readies it, untimed, before each run.
struct Timed
{
    std::function<void()> setup;
    std::function<void()> work;
};

// The median milliseconds of each work, the works run alternately.
std::vector<double> TimeMs(const std::vector<Timed>& works)
{
    std::vector<std::function<double()>> runs;
    for (const Timed& w : works)
        runs.push_back([w] {
            w.setup();
            QElapsedTimer t;
            t.start();
            w.work();
            return t.nsecsElapsed() / 1e6;
        });
    return BenchTiming::InterleavedMedians(kRuns, runs);
}

// One report pane over a document, painted on an image.
struct Screen
{
    Screen(int rows, int columns)
    {
        doc.EditSheet() = MakeSheet(rows, columns);
        editor = std::make_unique<CKvarEditor>(doc, host, measurer);
        mouse = std::make_unique<CKvarPaneMouse>(*editor);
    }
    CKvarPaneGeometry Pane() { return editor->Pane({}, kScreen); }
    void Paint(const QRect& dirtyClient) { BenchPaintPane(doc, Pane(), image, dirtyClient); }
    void PaintAll() { Paint(QRect(QPoint(0, 0), kScreen)); }
    // Paints what the host was asked to repaint since the last call.
    void PaintDirty() { BenchPaintDirty(doc, Pane(), host, image); }

    CKvarDoc doc;
    BenchDirtyHost host;
    CQtTextMeasurer measurer;
    std::unique_ptr<CKvarEditor> editor;
    std::unique_ptr<CKvarPaneMouse> mouse;
    QImage image{kScreen, QImage::Format_RGB32};
};

// The drawing calls of one screen, recorded, and drawn again with plain
// QPainter calls.
class RecordingCanvas final : public IKvarCanvas
{
public:
    struct Op
    {
        enum Kind { Fill, Run, Text, Dotted } kind;
        QRect rect;
        QColor colour;
        QColor back;
        QPoint point;
        QPoint to;
        QString text;
        QFont font;
        int ascent = 0;
        int height = 0;
        int width = 0;
    };
    std::vector<Op> ops;

    explicit RecordingCanvas(QPainter& p) : m_qt(p) {}
    int TextWidth(const QString& text, const LogFont& font) override { return m_qt.TextWidth(text, font); }
    int TextHeight(const LogFont& font) override { return m_qt.TextHeight(font); }
    ColorRef System(SysColour which) override { return m_qt.System(which); }
    ColorRef Inverse(ColorRef colour) override { return m_qt.Inverse(colour); }
    void FillRect(const QRect& rect, ColorRef colour) override
    {
        if (rect.width() > 0 && rect.height() > 0)
            ops.push_back({Op::Fill, rect, ToQColor(colour), {}, {}, {}, {}, {}, 0, 0, 0});
    }
    void DrawRun(QPoint at, const QString& text, int width, const LogFont& font, ColorRef fore, ColorRef back,
                 const QRect& clip) override
    {
        const KvarCachedFont& f = KvarFontFor(font);
        const QRect box = QRect(at.x(), at.y() - f.height, width, f.height).intersected(clip);
        if (!box.isEmpty())
            ops.push_back({Op::Run, box, ToQColor(fore), ToQColor(back), at, {}, text, f.font, f.ascent, f.height, 0});
    }
    void DrawCentredText(const QRect& clip, int centreX, int baseline, const QString& text, const LogFont& font,
                         ColorRef colour) override
    {
        const KvarCachedFont& f = KvarFontFor(font);
        ops.push_back({Op::Text,
                       clip,
                       ToQColor(colour),
                       {},
                       QPoint(centreX - f.metrics.horizontalAdvance(text) / 2, baseline),
                       {},
                       text,
                       f.font,
                       0,
                       0,
                       0});
    }
    void DrawDottedLine(QPoint a, QPoint b, int width, ColorRef colour) override
    {
        ops.push_back({Op::Dotted, {}, ToQColor(colour), {}, a, b, {}, {}, 0, 0, width});
    }

private:
    CKvarQtCanvas m_qt;
};

void Replay(const std::vector<RecordingCanvas::Op>& ops, QImage& image, QPoint scroll)
{
    QPainter p(&image);
    p.translate(-scroll);
    for (const auto& op : ops) {
        switch (op.kind) {
        case RecordingCanvas::Op::Fill: p.fillRect(op.rect, op.colour); break;
        case RecordingCanvas::Op::Run:
            p.save();
            p.setClipRect(op.rect);
            p.fillRect(op.rect, op.back);
            p.setFont(op.font);
            p.setPen(op.colour);
            p.drawText(op.point.x(), op.point.y() - op.height + op.ascent, op.text);
            p.restore();
            break;
        case RecordingCanvas::Op::Text:
            p.save();
            p.setClipRect(op.rect);
            p.setFont(op.font);
            p.setPen(op.colour);
            p.drawText(op.point, op.text);
            p.restore();
            break;
        case RecordingCanvas::Op::Dotted: {
            p.save();
            QPen pen(op.colour, std::max(op.width, 1), Qt::DotLine);
            pen.setCapStyle(Qt::FlatCap);
            p.setPen(pen);
            p.drawLine(op.point, op.to);
            p.restore();
            break;
        }
        }
    }
}

struct Figures
{
    double top = 0, bottom = 0, pageDown = 0, click = 0;
    double view = 0, raw = 0; // the top screen, timed beside the raw work
    bool rawEqual = false;
};

// Screen at the top, at the bottom, page down and click, each timed on the
// sheets alternately.
void MeasureSizes(std::vector<Screen*> screens, std::vector<Figures*> out)
{
    std::vector<Timed> top, bottom, pageDown, click;
    for (Screen* s : screens) {
        const int rows = s->doc.Sheet().nRowNum;
        s->PaintAll(); // fonts made once, as on a screen already shown
        top.push_back({[s] { s->editor->SetFirstRow(0, 0); }, [s] { s->PaintAll(); }});
        bottom.push_back({[s, rows] { s->editor->SetFirstRow(0, std::max(rows - 25, 0)); }, [s] { s->PaintAll(); }});
        pageDown.push_back({[s, rows] {
                                s->editor->SetFirstRow(0, std::max(rows - 50, 0));
                                s->host.all = false;
                            },
                            [s] {
                                s->editor->ScrollVert(s->Pane(), KvarScrollCode::PageForward);
                                s->PaintDirty();
                            }});
        auto n = std::make_shared<int>(0);
        click.push_back({[s, rows] {
                             s->editor->SetFirstRow(0, rows / 2);
                             s->host.cells.clear();
                         },
                         [s, rows, n] {
                             const CKvarPaneGeometry pane = s->Pane();
                             const int row = rows / 2 + ((*n)++ % 10);
                             const QPoint at = pane.CellRect(*n % 12, row).topLeft() + QPoint(5, 5);
                             s->mouse->Press({}, kScreen, at, false, false);
                             s->mouse->Release({}, kScreen);
                             s->PaintDirty();
                         }});
    }
    const std::vector<double> t = TimeMs(top), b = TimeMs(bottom), p = TimeMs(pageDown), c = TimeMs(click);
    for (size_t i = 0; i < out.size(); ++i) {
        out[i]->top = t[i];
        out[i]->bottom = b[i];
        out[i]->pageDown = p[i];
        out[i]->click = c[i];
    }
}

// The top screen through the view and as the raw work, alternately.
void MeasureRaw(Screen& s, Figures& out)
{
    s.editor->SetFirstRow(0, 0);
    s.image.fill(Qt::white);
    s.PaintAll();
    const QImage real = s.image.copy();
    std::vector<RecordingCanvas::Op> ops;
    {
        QImage scratch(kScreen, QImage::Format_RGB32);
        QPainter painter(&scratch);
        RecordingCanvas recorder(painter);
        const CKvarPaneGeometry pane = s.Pane();
        CKvarScreenPainter(s.doc, pane, recorder).Paint(QRect(pane.ScrollPosition(), kScreen), true);
        ops = std::move(recorder.ops);
    }
    QImage raw(kScreen, QImage::Format_RGB32);
    const QPoint scroll = s.Pane().ScrollPosition();
    const std::vector<double> t = TimeMs({{[&s] { s.editor->SetFirstRow(0, 0); }, [&s] { s.PaintAll(); }},
                                          {[&raw] { raw.fill(Qt::white); }, [&] { Replay(ops, raw, scroll); }}});
    out.view = t[0];
    out.raw = t[1];
    out.rawEqual = raw == real;
}

} // namespace

int main(int argc, char** argv)
{
    BenchUseOffscreenPlatform();
    QApplication app(argc, argv);
    Screen smallScreen(50, 20), largeScreen(2000, 50);
    Figures small, large;
    MeasureSizes({&smallScreen, &largeScreen}, {&small, &large});
    MeasureRaw(smallScreen, small);
    MeasureRaw(largeScreen, large);
    std::printf("report view, %dx%d screen, ms, medians of %d runs, the sizes alternating\n", kScreen.width(),
                kScreen.height(), kRuns);
    std::printf("%-32s %12s %12s %8s   %s\n", "", "1,000 cells", "100,000", "ratio", "goal");
    const auto row = [](const char* name, double a, double b) {
        std::printf("%-32s %12.3f %12.3f %8.2f   at most 1.2\n", name, a, b, a > 0 ? b / a : 0);
    };
    row("screen at the top", small.top, large.top);
    row("screen at the bottom", small.bottom, large.bottom);
    row("page down + repaint", small.pageDown, large.pageDown);
    row("click + repaint of both cells", small.click, large.click);
    std::printf("\n%-32s %12s %12s %8s   %s\n", "", "view", "raw", "ratio", "goal");
    std::printf("%-32s %12.3f %12.3f %8.2f   at most 2 (images %s)\n", "top screen, 1,000 cells", small.view,
                small.raw, small.raw > 0 ? small.view / small.raw : 0, small.rawEqual ? "equal" : "DIFFER");
    std::printf("%-32s %12.3f %12.3f %8.2f   at most 2 (images %s)\n", "top screen, 100,000 cells", large.view,
                large.raw, large.raw > 0 ? large.view / large.raw : 0, large.rawEqual ? "equal" : "DIFFER");
    return small.rawEqual && large.rawEqual ? 0 : 1;
}
