#include "ui/sys/banded_paint.h"

#include <QPaintEngine>
#include <QPainter>

void PaintInBands(QPainter* painter, const QRect& area, const std::function<void(bool last)>& paint)
{
    const bool tall = area.height() > area.width();
    const int length = tall ? area.height() : area.width();
    const QPaintEngine* engine = painter->paintEngine();
    // Paper and pictures keep whole strokes.
    if (length <= kPaintBand || !engine || engine->type() != QPaintEngine::Raster) {
        paint(true);
        return;
    }
    // Styles draw a pixel or two outside the area: the bands reach across
    // the whole device and the first and last reach past the area's ends.
    constexpr int kFar = 1 << 20;
    for (int at = 0; at < length; at += kPaintBand) {
        const int from = at == 0 ? -kFar : at;
        const int to = at + kPaintBand >= length ? kFar : at + kPaintBand;
        const QRect band = tall ? QRect(-kFar, area.top() + from, 2 * kFar, to - from)
                                : QRect(area.left() + from, -kFar, to - from, 2 * kFar);
        painter->save();
        painter->setClipRect(band, painter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
        paint(to == kFar);
        painter->restore();
    }
}
