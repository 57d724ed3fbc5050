#pragma once

#include "bench_timing.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QList>
#include <QPainter>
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

// Seconds from making the bare window of the size to its first paint (a
// function of its own, for a profiler to pick out). The window takes the
// focus: the caller gives it back to the program's window.
[[gnu::noinline]] inline double TimeBareWindow(const Cells& cells, QSize size)
{
    const auto t0 = BenchTiming::Clock::now();
    BareGrid bare(cells);
    bare.resize(size);
    bare.show();
    QElapsedTimer t;
    t.start();
    while (!bare.painted && t.elapsed() < 1000)
        QApplication::processEvents();
    return BenchTiming::Since(t0);
}

} // namespace BenchBareWindow
