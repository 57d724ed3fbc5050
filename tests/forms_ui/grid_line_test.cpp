// The form views' straight lines filled as rectangles on the screen must
// leave the very pixels QPainter::drawLine leaves.
#include "forms_ui/grid_line.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <random>

namespace {

struct Line
{
    int x1, y1, x2, y2;
};

// The picture of one line drawn by either way on a white image, with the
// painter's translation, clip and pen as given.
QImage Drawn(bool filled, const Line& l, const QPen& pen, QPoint shift, const QRect& clip, bool antialiased)
{
    QImage image(48, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.translate(shift);
    if (!clip.isNull())
        p.setClipRect(clip);
    p.setRenderHint(QPainter::Antialiasing, antialiased);
    p.setPen(pen);
    if (filled)
        GridLine::Draw(&p, l.x1, l.y1, l.x2, l.y2);
    else
        p.drawLine(l.x1, l.y1, l.x2, l.y2);
    return image;
}

TEST(GridLineTest, LeavesTheSamePixelsAsDrawLine)
{
    // Points, both directions, lines across the image's edges, every pen
    // width up to 8, clips and translations; then pens and painters that
    // must take the ordinary way (dashes, round caps, see-through colours,
    // antialiasing, slanted lines).
    std::mt19937 random(44);
    const auto pick = [&random](int lo, int hi) { return int(random() % unsigned(hi - lo + 1)) + lo; };
    int differing = 0;
    for (int i = 0; i < 6000; ++i) {
        Line l{pick(-12, 58), pick(-12, 50), 0, 0};
        const int length = pick(-30, 30);
        const int kind = pick(0, 9);
        l.x2 = kind < 5 ? l.x1 + length : l.x1;
        l.y2 = kind < 5 ? l.y1 : l.y1 + length;
        if (kind == 9)
            l.y2 = l.y1 + pick(1, 9);
        QColor colour = QColor::fromRgb(pick(0, 255), pick(0, 255), pick(0, 255));
        if (i % 11 == 0)
            colour.setAlpha(pick(10, 250));
        const Qt::PenStyle style = i % 13 == 0 ? Qt::DashLine : Qt::SolidLine;
        const Qt::PenCapStyle cap = i % 17 == 0 ? Qt::RoundCap : Qt::FlatCap;
        const QPen pen(colour, pick(0, 8), style, cap);
        const QPoint shift(pick(-4, 4), pick(-4, 4));
        const QRect clip = i % 3 == 0 ? QRect(pick(0, 20), pick(0, 20), pick(4, 30), pick(4, 30)) : QRect();
        const bool antialiased = i % 19 == 0;
        if (Drawn(true, l, pen, shift, clip, antialiased) != Drawn(false, l, pen, shift, clip, antialiased)) {
            if (++differing <= 5)
                ADD_FAILURE() << "line (" << l.x1 << "," << l.y1 << ")-(" << l.x2 << "," << l.y2 << ") width "
                              << pen.width() << " shifted " << shift.x() << "," << shift.y();
        }
    }
    EXPECT_EQ(differing, 0);
}

} // namespace
