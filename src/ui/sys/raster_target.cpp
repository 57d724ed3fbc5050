/*
 * Puts a painter through a chain of tests and gives its image only when all of them pass.
 */
#include "ui/sys/raster_target.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>

const QImage* RasterTargetOf(const QPainter* p)
{
    const QPaintEngine* engine = p->paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || p->opacity() != 1.0
        || p->compositionMode() != QPainter::CompositionMode_SourceOver)
        return nullptr;
    const QTransform t = p->deviceTransform();
    // A type above TxTranslate means scaling, rotation or more. A shift of 3.5 differs from its
    // rounded 4 and is refused.
    if (t.type() > QTransform::TxTranslate || t.dx() != qRound(t.dx()) || t.dy() != qRound(t.dy()))
        return nullptr;
    const QPaintDevice* device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return nullptr;
    // This cast checks nothing itself, so the device type test must come before it.
    const auto* image = static_cast<const QImage*>(device);
    switch (image->format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied: return image->devicePixelRatio() == 1.0 ? image : nullptr;
    default: return nullptr;
    }
}
