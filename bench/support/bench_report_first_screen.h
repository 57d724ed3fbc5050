#pragma once

#include "bench_bare_window.h"

#include "report/editor/kvar_pane_geometry.h"
#include "report/editor/kvar_screen_painter.h"
#include "report/editor_ui/kvar_qt_canvas.h"
#include "report/engine/kvar_doc.h"
#include "ui/sys/colours.h"

#include <QHash>
#include <QLine>

// What a report pane shows on its first screen, as the bare window paints
// it: each text the pane draws, in the pane's font, at its place, inside
// its clip; the header bands, the cells' backgrounds that are not white and
// the grid lines between the cells in view, in the colour most of the
// pane's lines have.
// Made before the bare window is timed: the pane's painter walks the screen
// on a canvas that keeps the texts and draws nothing.
namespace BenchReportFirstScreen {

class TextRecorder final : public IKvarCanvas
{
public:
    TextRecorder(QPoint scroll, QRect cells) : m_scroll(scroll), m_cells(cells) {}
    QList<BenchBareWindow::Text> texts;
    QList<QPair<QRect, QColor>> fills;
    QHash<ColorRef, int> lineColours;

    int TextWidth(const QString& text, const LogFont& font) override
    {
        return KvarFontFor(font).metrics.horizontalAdvance(text);
    }
    int TextHeight(const LogFont& font) override { return KvarFontFor(font).height; }
    ColorRef System(SysColour which) override { return which == Window ? KvRgb(255, 255, 255) : KvRgb(0, 0, 0); }
    ColorRef Inverse(ColorRef colour) override { return colour; }
    // In the cells: a line one pixel thin counts for the grid's colour, a
    // background that is not white is kept.
    void FillRect(const QRect& rect, ColorRef colour) override
    {
        const QRect client = rect.translated(-m_scroll).intersected(m_cells);
        if (client.isEmpty())
            return;
        if (rect.width() == 1 || rect.height() == 1)
            ++lineColours[colour];
        else if (colour != KvRgb(255, 255, 255))
            fills.append({client, ToQColor(colour)});
    }
    void DrawDottedLine(QPoint, QPoint, int, ColorRef) override {}
    // As the pane's canvas places a run and a centred text.
    void DrawRun(QPoint bottomLeft, const QString& text, int width, const LogFont& font, ColorRef fore, ColorRef,
                 const QRect& clip) override
    {
        const KvarCachedFont& f = KvarFontFor(font);
        const QRect box = QRect(bottomLeft.x(), bottomLeft.y() - f.height, width, f.height).intersected(clip);
        if (!box.isEmpty() && !text.isEmpty())
            Keep(box, QPoint(bottomLeft.x(), bottomLeft.y() - f.height + f.ascent), text, f.font, fore);
    }
    void DrawCentredText(const QRect& clip, int centreX, int baseline, const QString& text, const LogFont& font,
                         ColorRef colour) override
    {
        const KvarCachedFont& f = KvarFontFor(font);
        Keep(clip, QPoint(centreX - f.metrics.horizontalAdvance(text) / 2, baseline), text, f.font, colour);
    }

private:
    void Keep(const QRect& clip, QPoint baseline, const QString& text, const QFont& font, ColorRef colour)
    {
        texts.append({clip.translated(-m_scroll), baseline - m_scroll, text, font, ToQColor(colour)});
    }
    QPoint m_scroll;
    QRect m_cells;
};

inline BenchBareWindow::Screen FirstScreen(const CKvarDoc& doc, const CKvarPaneGeometry& pane)
{
    const QPoint scroll = pane.ScrollPosition();
    const QSize client = pane.ClientSize();
    const QSize header = pane.HeaderSize();
    TextRecorder recorder(scroll, QRect(QPoint(header.width(), header.height()), client));
    CKvarScreenPainter(doc, pane, recorder).Paint(QRect(scroll, client), true);
    BenchBareWindow::Screen screen;
    screen.texts = recorder.texts;
    screen.fills = recorder.fills;
    int most = 0;
    for (auto it = recorder.lineColours.cbegin(); it != recorder.lineColours.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            screen.lineColour = ToQColor(it.key());
        }
    screen.bands << QRect(0, 0, client.width(), header.height()) << QRect(0, 0, header.width(), client.height());
    // The grid: a line left of each column and above each row in view, and
    // after the last ones; beyond the sheet the lines stop at its last cell.
    const CKvarData& sheet = doc.Sheet();
    QList<int> xs, ys;
    for (int c = pane.FirstColumn(); c <= sheet.nColNum && pane.CellOrigin(c, 0).x() - scroll.x() <= client.width();
         ++c)
        xs << pane.CellOrigin(c, 0).x() - scroll.x();
    for (int r = pane.FirstRow(); r <= sheet.nRowNum && pane.CellOrigin(0, r).y() - scroll.y() <= client.height(); ++r)
        ys << pane.CellOrigin(0, r).y() - scroll.y();
    const int right = pane.CellOrigin(sheet.nColNum, 0).x() - scroll.x() > client.width() ? client.width() : xs.last();
    const int bottom =
        pane.CellOrigin(0, sheet.nRowNum).y() - scroll.y() > client.height() ? client.height() : ys.last();
    for (int x : std::as_const(xs))
        screen.lines << QLine(x, 0, x, bottom);
    for (int y : std::as_const(ys))
        screen.lines << QLine(0, y, right, y);
    return screen;
}

} // namespace BenchReportFirstScreen
