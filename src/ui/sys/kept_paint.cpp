#include "ui/sys/kept_paint.h"

#include "ui/sys/banded_paint.h"
#include "ui/sys/raster_target.h"

#include <QPaintEngine>
#include <QPainter>
#include <QRegion>

#include <algorithm>

namespace {

// Enough for the bars of many windows of several sizes; beyond it the
// pictures start again.
constexpr qsizetype kMaxPictures = 64;
// The keys of controls drawn once, waiting for their picture: a few
// windows' worth.
constexpr qsizetype kMaxSeen = 4 * kMaxPictures;

// The image a plain raster paint of the area lands on, or null.
const QImage* TargetOf(const QPainter* p, const QRect& area)
{
    if (area.isEmpty())
        return nullptr;
    // A clip around the whole area cuts the copy as it cuts the drawing.
    if (p->hasClipping() && !QRegion(area).subtracted(p->clipRegion()).isEmpty())
        return nullptr;
    return RasterTargetOf(p);
}

// Styles draw a pixel or two outside a control's area: its picture takes
// this much around it. A control drawn up to the picture's edge may draw
// beyond it, and is not kept.
constexpr int kMargin = 16;

// A painter on image drawing as like draws, its origin at origin.
void DrawLike(QImage& image, const QPainter* like, QPoint origin, const std::function<void(QPainter*)>& paint)
{
    QPainter p(&image);
    p.setRenderHints(like->renderHints());
    p.setPen(like->pen());
    p.setBrush(like->brush());
    p.setFont(like->font());
    p.setBackground(like->background());
    p.setBackgroundMode(like->backgroundMode());
    p.setLayoutDirection(like->layoutDirection());
    p.translate(origin);
    paint(&p);
}

// The control drawn alone over a ground of one colour, with the caller's
// pen, brush and font.
QImage DrawnOver(QRgb ground, QImage::Format format, const QPainter* like, const QRect& area,
                 const std::function<void(QPainter*)>& paint)
{
    QImage image(area.size() + QSize(2 * kMargin, 2 * kMargin), format);
    image.fill(ground);
    DrawLike(image, like, QPoint(kMargin, kMargin) - area.topLeft(), paint);
    return image;
}

// The picture to copy from two drawings over different grounds: each pixel
// drawn the same over both is kept whole, each left as its ground is left
// out (see-through). Null when a pixel shows its ground through, or the
// control drew on the edge of the picture. Without ring, what is drawn
// outside the area is left out (the device takes nothing there).
QImage PictureOf(const QImage& overDark, QRgb dark, const QImage& overLight, QRgb light, bool ring)
{
    QImage picture(overDark.size(), QImage::Format_ARGB32_Premultiplied);
    const int w = overDark.width(), h = overDark.height();
    for (int y = 0; y < h; ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(overDark.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(overLight.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(picture.scanLine(y));
        const bool edge = y == 0 || y == h - 1;
        const bool outsideRow = y < kMargin || y >= h - kMargin;
        for (int x = 0; x < w; ++x) {
            if (!ring && (outsideRow || x < kMargin || x >= w - kMargin)) {
                out[x] = 0;
            } else if (a[x] == dark && b[x] == light) {
                out[x] = 0;
            } else if (a[x] == b[x] && qAlpha(a[x]) == 255 && !edge && x != 0 && x != w - 1) {
                out[x] = a[x];
            } else {
                return QImage();
            }
        }
    }
    return picture;
}

// Every pixel of the picture drawn (none left out).
bool Opaque(const QImage& picture)
{
    for (int y = 0; y < picture.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(line[x]) != 255)
                return false;
    }
    return true;
}

} // namespace

void CKeptPaint::Draw(QPainter* painter, const QRect& area, const QByteArray& key,
                      const std::function<void(QPainter*)>& paint)
{
    const QImage* target = key.isEmpty() ? nullptr : TargetOf(painter, area);
    if (!target) {
        paint(painter);
        return;
    }
    // Painting a widget, the device takes only the widget's own pixels.
    const QRegion deviceClip = painter->paintEngine()->systemClip();
    const bool ring = deviceClip.isEmpty() ||
                      !painter->deviceTransform().mapRect(area).contains(deviceClip.boundingRect());
    QByteArray full = key;
    full += char(target->format());
    full += char(ring);
    auto it = m_pictures.constFind(full);
    if (it == m_pictures.constEnd()) {
        // A control drawn once (most of a window's first paint) is only
        // drawn: its picture is taken when it is drawn the same again.
        if (!m_seen.contains(full)) {
            if (m_seen.size() >= kMaxSeen)
                m_seen.clear();
            m_seen.insert(full);
            paint(painter);
            return;
        }
        m_seen.remove(full);
        if (m_pictures.size() >= kMaxPictures)
            m_pictures.clear();
        constexpr QRgb kDark = 0xff000000, kLight = 0xffffffff;
        Picture picture;
        picture.image = PictureOf(DrawnOver(kDark, target->format(), painter, area, paint), kDark,
                                  DrawnOver(kLight, target->format(), painter, area, paint), kLight, ring);
        picture.at = -QPoint(kMargin, kMargin);
        if (!ring && !picture.image.isNull()) {
            // Only the area reaches the device; a whole one goes in the
            // device's own form, which is copied rather than blended.
            picture.image = picture.image.copy(QRect(QPoint(kMargin, kMargin), area.size()));
            picture.at = QPoint();
            if (target->format() == QImage::Format_RGB32 && Opaque(picture.image))
                picture.image = picture.image.convertToFormat(QImage::Format_RGB32);
        }
        it = m_pictures.insert(full, picture);
    } else if (!it->image.isNull()) {
        ++m_copies;
    }
    const QImage& image = it->image;
    if (image.isNull()) {
        paint(painter);
        return;
    }
    // In strips of a few dozen rows: the raster engine hands a longer copy
    // to its pool of threads and waits for them.
    const QPoint at = area.topLeft() + it->at;
    for (int y = 0; y < image.height(); y += kPaintBand)
        painter->drawImage(at + QPoint(0, y), image, QRect(0, y, image.width(), std::min(kPaintBand, image.height() - y)));
}

void CKeptPaint::DrawOverGround(QPainter* painter, const QRect& area, const QByteArray& key,
                                const std::function<void(QPainter*)>& paint)
{
    const QImage* target = key.isEmpty() ? nullptr : TargetOf(painter, area);
    const QRect onDevice = target ? painter->deviceTransform().mapRect(area) : QRect();
    const QRegion deviceClip = target ? painter->paintEngine()->systemClip() : QRegion();
    if (!target || deviceClip.isEmpty() || !onDevice.contains(deviceClip.boundingRect()) ||
        !target->rect().contains(onDevice)) {
        paint(painter);
        return;
    }
    const QImage ground = target->copy(onDevice);
    QByteArray full;
    full.reserve(key.size() + 1 + ground.sizeInBytes());
    full += key;
    full += char(target->format());
    for (int y = 0; y < ground.height(); ++y)
        full.append(reinterpret_cast<const char*>(ground.constScanLine(y)), ground.width() * 4);
    auto it = m_overGround.constFind(full);
    if (it == m_overGround.constEnd()) {
        if (m_overGround.size() >= kMaxPictures)
            m_overGround.clear();
        QImage picture = ground;
        DrawLike(picture, painter, -area.topLeft(), paint);
        it = m_overGround.insert(full, picture);
    } else {
        ++m_copies;
    }
    // Its pixels as they are, not blended again over the ground.
    painter->save();
    painter->setCompositionMode(QPainter::CompositionMode_Source);
    painter->drawImage(area.topLeft(), *it);
    painter->restore();
}
