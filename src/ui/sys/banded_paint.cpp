#include "ui/sys/banded_paint.h"

#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QTransform>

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

void PaintPerClipRect(QPainter* painter, const std::function<void()>& paint)
{
    // Each piece costs a whole drawing: a region of many pieces (a widget
    // under many small children) is painted whole.
    constexpr int kMostRects = 16;
    QPaintEngine* engine = painter->paintEngine();
    const QTransform toDevice = painter->deviceTransform();
    if (!engine || engine->type() != QPaintEngine::Raster || toDevice.type() > QTransform::TxTranslate) {
        paint();
        return;
    }
    QRegion region = engine->systemClip();
    if (painter->hasClipping()) {
        const QRegion own = toDevice.map(painter->clipRegion());
        region = region.isEmpty() ? own : region & own;
    }
    if (region.isEmpty() || region.rectCount() > kMostRects) {
        paint();
        return;
    }
    const QTransform fromDevice = toDevice.inverted();
    for (const QRect& piece : region) {
        painter->save();
        painter->setClipRect(fromDevice.mapRect(piece), Qt::ReplaceClip);
        paint();
        painter->restore();
    }
}
