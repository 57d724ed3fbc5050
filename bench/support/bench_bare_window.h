#pragma once

#include "bench_timing.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QImage>
#include <QLine>
#include <QList>
#include <QPainter>
#include <QPalette>
#include <QSize>
#include <QStringList>
#include <QWidget>

#include <algorithm>

// The baseline of the window benchmarks: a bare Qt window that paints the
// cells a program's window shows on its first screen, from prepared strings.
namespace BenchBareWindow {

// The cells of a first screen: the column captions, then the first rows.
struct Cells
{
    QStringList captions;
    QList<QStringList> rows;
};

// A bare window painting prepared strings in a grid.
class BareGrid : public QWidget
{
public:
    explicit BareGrid(const Cells& cells) : m_cells(cells) {}
    bool painted = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        const int columns = int(m_cells.captions.size());
        if (columns == 0)
            return;
        const int w = std::max(width() / columns, 40);
        const int h = fontMetrics().height() + 4;
        for (int c = 0; c < columns; ++c)
            p.drawText(QRect(c * w + 2, 0, w - 4, h), Qt::AlignCenter, m_cells.captions[c]);
        for (int r = 0; r < m_cells.rows.size(); ++r) {
            const int y = (r + 1) * h;
            for (int c = 0; c < columns && c < m_cells.rows[r].size(); ++c)
                p.drawText(QRect(c * w + 2, y, w - 4, h), Qt::AlignRight | Qt::AlignVCenter, m_cells.rows[r][c]);
            p.drawLine(0, y, width(), y);
        }
        for (int c = 0; c <= columns; ++c)
            p.drawLine(c * w, 0, c * w, height());
        painted = true;
    }

private:
    Cells m_cells;
};

// A screen as a window shows it: texts each in its font and colour with
// its baseline start and clip, on white, the header bands in the button colour, the
// backgrounds that are not white and the grid lines over them.
struct Text
{
    QRect clip;
    QPoint baseline;
    QString text;
    QFont font;
    QColor colour;
};
struct Screen
{
    QList<Text> texts;
    QList<QRect> bands;
    QList<QPair<QRect, QColor>> fills;
    QList<QLine> lines;
    QColor lineColour = Qt::black;
};

// A bare window painting a prepared screen: a drawText per text.
class BareScreen : public QWidget
{
public:
    explicit BareScreen(const Screen& screen) : m_screen(screen) {}
    bool painted = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        const QColor face = palette().color(QPalette::Button);
        for (const QRect& band : m_screen.bands)
            p.fillRect(band, face);
        for (const auto& fill : m_screen.fills)
            p.fillRect(fill.first, fill.second);
        for (const Text& t : m_screen.texts) {
            p.setClipRect(t.clip);
            p.setFont(t.font);
            p.setPen(t.colour);
            p.drawText(t.baseline, t.text);
        }
        p.setClipping(false);
        p.setPen(m_screen.lineColour);
        p.drawLines(m_screen.lines);
        painted = true;
    }

private:
    Screen m_screen;
};

// Shows a bare window of the size until its first paint; with picture, a
// grab of it goes there.
template <class Window, class Content>
double TimeFirstPaint(const Content& content, QSize size, QImage* picture)
{
    const auto t0 = BenchTiming::Clock::now();
    Window bare(content);
    bare.resize(size);
    bare.show();
    QElapsedTimer t;
    t.start();
    while (!bare.painted && t.elapsed() < 1000)
        QApplication::processEvents();
    const double seconds = BenchTiming::Since(t0);
    if (picture)
        *picture = bare.grab().toImage();
    return seconds;
}

// Seconds from making the bare window of the size to its first paint (a
// function of its own, for a profiler to pick out). The window takes the
// focus: the caller gives it back to the program's window.
[[gnu::noinline]] inline double TimeBareWindow(const Cells& cells, QSize size)
{
    return TimeFirstPaint<BareGrid>(cells, size, nullptr);
}

// The same for a prepared screen.
[[gnu::noinline]] inline double TimeBareScreen(const Screen& screen, QSize size, QImage* picture = nullptr)
{
    return TimeFirstPaint<BareScreen>(screen, size, picture);
}

} // namespace BenchBareWindow
