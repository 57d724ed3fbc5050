#include "forms_ui/grid_line.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace GridLine {

namespace {

// A raster device drawn on without scaling, antialiasing or blending.
bool Fillable(const QPainter* p)
{
    const QPaintDevice* d = p->device();
    if (!d || (d->devType() != QInternal::Widget && d->devType() != QInternal::Image &&
               d->devType() != QInternal::Pixmap) ||
        d->devicePixelRatio() != 1.0)
        return false;
    const QPaintEngine* e = p->paintEngine();
    if (!e || e->type() != QPaintEngine::Raster)
        return false;
    if (p->testRenderHint(QPainter::Antialiasing) || p->compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    const QTransform& t = p->worldTransform();
    if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy()))
        return false;
    const QPen& pen = p->pen();
    return pen.style() == Qt::SolidLine && pen.capStyle() == Qt::FlatCap && pen.brush().style() == Qt::SolidPattern &&
           pen.color().alpha() == 255 && pen.widthF() == pen.width();
}

} // namespace

void Draw(QPainter* p, int x1, int y1, int x2, int y2)
{
    if ((x1 != x2 && y1 != y2) || !Fillable(p)) {
        p->drawLine(x1, y1, x2, y2);
        return;
    }
    // A line covers its first pixel and not its last, and stretches across
    // from w / 2 before it to (w - 1) / 2 after it; a point is one pixel of
    // a thin pen and nothing of a wider one.
    const int w = std::max(p->pen().width(), 1);
    QRect r;
    if (x1 == x2 && y1 == y2) {
        if (w == 1)
            r = QRect(x1, y1, 1, 1);
    } else if (y1 == y2) {
        r = QRect(QPoint(std::min(x1, x2), y1 - w / 2), QPoint(std::max(x1, x2) - 1, y1 + (w - 1) / 2));
    } else {
        r = QRect(QPoint(x1 - w / 2, std::min(y1, y2)), QPoint(x1 + (w - 1) / 2, std::max(y1, y2) - 1));
    }
    // Wide odd pens stroke lines that leave the device a little differently.
    if (w > 2 && w % 2 == 1) {
        const QRect device(0, 0, p->device()->width(), p->device()->height());
        if (!device.contains(r.translated(p->worldTransform().dx(), p->worldTransform().dy()).adjusted(-w, -w, w, w))) {
            p->drawLine(x1, y1, x2, y2);
            return;
        }
    }
    if (!r.isEmpty())
        p->fillRect(r, p->pen().color());
}

} // namespace GridLine
