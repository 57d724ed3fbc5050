#include "forms_ui/shaped_text.h"

#include "ui/sys/raster_target.h"

#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QStaticText>
#include <QTextLayout>

#include <algorithm>
#include <cstring>
#include <utility>

namespace ShapedText {

namespace {

// Enough for the cells of several screens of many forms; beyond it the
// cache starts again.
constexpr qsizetype kMaxTexts = 50000;

// Enough for the cells of several screens; beyond it the pictures start
// again.
constexpr qsizetype kMaxPictureBytes = 16 << 20;

// A picture of a text drawn in a clip: the clip's pixels after the drawing,
// the ground they were drawn over, and what they were drawn with beside the
// text and its font.
struct Picture
{
    QRgba64 pen;
    QRect clip;     // from the band's left and top
    int height = 0; // of the band
    int device = 0; // the painter's kind of device, which picks the glyphs' form
    int hints = 0;  // the painter's
    QImage image;   // in the form of the image drawn on
    QImage ground;  // the clip's pixels before the drawing; null for white
};

// At most so many pictures of one text over different grounds.
constexpr qsizetype kMaxGrounds = 4;

// A shaped text and the height of its line above the baseline (that of its
// fonts, fallbacks included), which puts it on a given baseline; and the
// pictures of its drawings.
struct Shape
{
    QStaticText text;
    qreal ascent = 0;
    QList<Picture> pictures;
    // The pixels its drawing reaches, from the start of its baseline; empty
    // until asked for.
    QRect ink;
};

// The texts shaped in one font, and the font's height above and below the
// baseline on the screen.
struct FontShapes
{
    int ascent = 0;
    int descent = 0;
    QHash<QString, Shape> texts;
};

struct Cache
{
    QHash<QString, FontShapes> fonts; // by the font's key and resolution
    qsizetype count = 0;
    qsizetype pictureBytes = 0;
    qsizetype copies = 0; // of pictures
    // The font drawn with last, which most calls draw with again.
    QFont lastFont;
    int lastDpi = 0;
    FontShapes* last = nullptr;
};

Cache& Shaped()
{
    static Cache cache;
    return cache;
}

// The screen without scaling: paper and the preview lay texts out anew.
bool Shapable(const QPainter* p)
{
    const QPaintDevice* d = p->device();
    return d && d->devType() != QInternal::Printer && d->devType() != QInternal::Picture
           && p->transform().type() <= QTransform::TxTranslate;
}

// A line break or tab is laid out by drawText's single-line rules.
bool SingleLine(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() < 0x20)
            return false;
    return true;
}

FontShapes& ShapesOf(QPainter* p)
{
    Cache& cache = Shaped();
    const QFont& font = p->font();
    const int dpi = p->device()->logicalDpiY();
    if (cache.last && cache.lastDpi == dpi && cache.lastFont == font)
        return *cache.last;
    QString key = font.key();
    key += QChar(0x1F);
    key += QString::number(dpi);
    auto it = cache.fonts.find(key);
    if (it == cache.fonts.end()) {
        const QFontMetrics fm(font, p->device());
        FontShapes shapes;
        shapes.ascent = fm.ascent();
        shapes.descent = fm.descent();
        it = cache.fonts.insert(key, shapes);
    }
    cache.lastFont = font;
    cache.lastDpi = dpi;
    cache.last = &*it;
    return *it;
}

// The text shaped in the painter's font, shaped now when it is not kept yet.
Shape& ShapeOf(QPainter* p, FontShapes& shapes, const QString& text)
{
    Cache& cache = Shaped();
    auto it = shapes.texts.find(text);
    if (it == shapes.texts.end()) {
        if (cache.count >= kMaxTexts) {
            // Every font's texts go; the fonts' metrics stay.
            for (FontShapes& f : cache.fonts)
                f.texts.clear();
            cache.count = 0;
            cache.pictureBytes = 0;
        }
        const QFont& font = p->font();
        Shape s;
        s.text = QStaticText(text);
        s.text.setTextFormat(Qt::PlainText);
        s.text.setPerformanceHint(QStaticText::AggressiveCaching);
        s.text.prepare(QTransform(), font);
        // Laid out as the shaped text lays itself out.
        QTextLayout layout(text, font);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLeadingIncluded(true);
        line.setLineWidth(1e9);
        s.ascent = line.ascent();
        layout.endLayout();
        it = shapes.texts.insert(text, s);
        ++cache.count;
    }
    return *it;
}

void DrawShape(QPainter* p, const Shape& s, QPoint baseline)
{
    p->drawStaticText(QPointF(baseline.x(), baseline.y() - s.ascent), s.text);
}

void DrawShaped(QPainter* p, FontShapes& shapes, QPoint baseline, const QString& text)
{
    DrawShape(p, ShapeOf(p, shapes, text), baseline);
}

// The baseline of a text centred in a band.
int BandBaseline(const FontShapes& shapes, int top, int height)
{
    return top + (height + shapes.ascent - shapes.descent) / 2;
}

// The image a plain raster paint with a pen of one colour lands on, or null.
const QImage* TargetOf(const QPainter* p)
{
    return p->pen().brush().style() == Qt::SolidPattern ? RasterTargetOf(p) : nullptr;
}

// Every pixel of the part of the image white.
bool AllWhite(const QImage& image, const QRect& part)
{
    for (int y = part.top(); y <= part.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        QRgb all = 0xffffffffu;
        for (int x = part.left(); x <= part.right(); ++x)
            all &= line[x];
        if (all != 0xffffffffu)
            return false;
    }
    return true;
}

// The pixels of the part of the image and those of the picture alike.
bool SamePixels(const QImage& image, const QRect& part, const QImage& pixels)
{
    const size_t bytes = size_t(part.width()) * sizeof(QRgb);
    for (int y = 0; y < part.height(); ++y) {
        const uchar* line = image.constScanLine(part.top() + y) + part.left() * sizeof(QRgb);
        if (std::memcmp(line, pixels.constScanLine(y), bytes) != 0)
            return false;
    }
    return true;
}

// A picture drawn with the painter's pen, device and hints.
Picture PictureBy(const QPainter* p, const QRect& place, int height, QImage image, QImage ground)
{
    return Picture{
        p->pen().color().rgba64(), place, height, p->device()->devType(), int(p->renderHints()), std::move(image),
        std::move(ground)};
}

// The picture of the text's drawing with the painter's pen, device and
// hints at place in its band, in the image's form; null when none is kept.
// Without onGround, one drawn over white; with it, one drawn over the
// pixels the image holds there now.
const Picture* PictureOf(const QPainter* p, const Shape& s, const QImage& target, const QRect& place, int height,
                         const QRect* onGround = nullptr)
{
    const QRgba64 pen = p->pen().color().rgba64();
    const int device = p->device()->devType();
    const int hints = int(p->renderHints());
    for (const Picture& picture : s.pictures)
        if (picture.pen == pen && picture.clip == place && picture.height == height && picture.device == device
            && picture.hints == hints && picture.image.format() == target.format()
            && (onGround ? !picture.ground.isNull() && SamePixels(target, *onGround, picture.ground)
                         : picture.ground.isNull()))
            return &picture;
    return nullptr;
}

// Whether the part of the image lies in the paint's own clip (the region being
// painted, which leaves out what lies over the widget).
bool InPaintClip(const QPainter* p, const QRect& part)
{
    const QRegion paintClip = p->paintEngine()->systemClip();
    if (paintClip.isEmpty())
        return true;
    if (paintClip.rectCount() == 1)
        return paintClip.boundingRect().contains(part);
    return QRegion(part).subtracted(paintClip).isEmpty();
}

// The pixels the text's drawing in the painter's font reaches, from the
// start of its baseline: its glyphs' tight bounds, and a margin for what
// smoothing adds around them. A picture of them is kept only where the
// drawing left every pixel around them as it was.
const QRect& InkOf(const QPainter* p, Shape& s, const QString& text)
{
    if (s.ink.isEmpty())
        s.ink = QFontMetrics(p->font(), p->device()).tightBoundingRect(text).adjusted(-2, -2, 2, 2);
    return s.ink;
}

// The pixels of the image on the line just around part.
QList<QRgb> RingAround(const QImage& image, const QRect& part)
{
    const QRect ring = part.adjusted(-1, -1, 1, 1);
    QList<QRgb> pixels;
    pixels.reserve(2 * (ring.width() + ring.height()));
    for (int y = ring.top(); y <= ring.bottom(); ++y) {
        if (y < 0 || y >= image.height())
            continue;
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        const bool edge = y == ring.top() || y == ring.bottom();
        for (int x = ring.left(); x <= ring.right(); x += edge ? 1 : ring.width() - 1)
            if (x >= 0 && x < image.width())
                pixels.append(line[x]);
    }
    return pixels;
}

qsizetype BytesOf(const Picture& picture)
{
    return picture.image.sizeInBytes() + picture.ground.sizeInBytes();
}

// Keeps a picture of a text, making room when the pictures grow too many.
void KeepPicture(Shape& s, Picture picture)
{
    Cache& cache = Shaped();
    if (!picture.ground.isNull()) {
        // The text's oldest picture over another ground at the place goes.
        qsizetype grounds = 0;
        for (const Picture& kept : std::as_const(s.pictures))
            grounds += !kept.ground.isNull() && kept.clip == picture.clip;
        for (qsizetype i = 0; grounds >= kMaxGrounds && i < s.pictures.size(); ++i)
            if (!s.pictures[i].ground.isNull() && s.pictures[i].clip == picture.clip) {
                cache.pictureBytes -= BytesOf(s.pictures[i]);
                s.pictures.removeAt(i);
                break;
            }
    }
    if (cache.pictureBytes + BytesOf(picture) > kMaxPictureBytes) {
        for (FontShapes& f : cache.fonts)
            for (Shape& shape : f.texts)
                shape.pictures.clear();
        cache.pictureBytes = 0;
    }
    cache.pictureBytes += BytesOf(picture);
    s.pictures.append(std::move(picture));
}

// Whether a drawing in clip on the image reaches every pixel of it: the
// paint's own clip and the painter's leave none of it out.
bool ReachesWhole(QPainter* p, const QRect& clip, const QRect& onDevice)
{
    return InPaintClip(p, onDevice) && (!p->hasClipping() || QRegion(clip).subtracted(p->clipRegion()).isEmpty());
}

// Copies the picture's pixels into clip as they are, not blended again over
// what is there, within the painter's clips.
void CopyPicture(QPainter* p, const QRect& clip, const Picture& picture)
{
    p->setCompositionMode(QPainter::CompositionMode_Source);
    p->drawImage(clip.topLeft(), picture.image);
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    ++Shaped().copies;
}

} // namespace

void Draw(QPainter* p, QPoint baseline, const QString& text)
{
    if (text.isEmpty())
        return;
    if (!Shapable(p) || !SingleLine(text)) {
        p->drawText(baseline, text);
        return;
    }
    DrawShaped(p, ShapesOf(p), baseline, text);
}

void DrawInBand(QPainter* p, int x, int top, int height, const QString& text)
{
    if (!Shapable(p)) {
        const QFontMetrics fm(p->font(), p->device());
        if (!text.isEmpty())
            p->drawText(QPoint(x, top + (height + fm.ascent() - fm.descent()) / 2), text);
        return;
    }
    if (text.isEmpty())
        return;
    FontShapes& shapes = ShapesOf(p);
    const QPoint baseline(x, BandBaseline(shapes, top, height));
    if (!SingleLine(text))
        p->drawText(baseline, text);
    else
        DrawShaped(p, shapes, baseline, text);
}

void DrawInBandOverWhite(QPainter* p, int x, int top, int height, const QString& text, const QRect& clip)
{
    const QImage* target =
        text.isEmpty() || clip.isEmpty() || !Shapable(p) || !SingleLine(text) ? nullptr : TargetOf(p);
    const QRect onDevice = target ? p->deviceTransform().mapRect(clip) : QRect();
    if (!target || !target->rect().contains(onDevice)) {
        DrawInBand(p, x, top, height, text);
        return;
    }
    FontShapes& shapes = ShapesOf(p);
    Shape& s = ShapeOf(p, shapes, text);
    const QRect place = clip.translated(-x, -top);
    if (const Picture* picture = PictureOf(p, s, *target, place, height)) {
        CopyPicture(p, clip, *picture);
        return;
    }
    // The picture is taken only where the drawing reaches every pixel of the
    // clip on the image, over white.
    const bool keep = ReachesWhole(p, clip, onDevice) && AllWhite(*target, onDevice);
    DrawShape(p, s, QPoint(x, BandBaseline(shapes, top, height)));
    if (keep)
        KeepPicture(s, PictureBy(p, place, height, target->copy(onDevice), QImage()));
}

void DrawInBandOverGround(QPainter* p, int x, int top, int height, const QString& text)
{
    const QImage* target = text.isEmpty() || !Shapable(p) || !SingleLine(text) ? nullptr : TargetOf(p);
    if (!target) {
        DrawInBand(p, x, top, height, text);
        return;
    }
    FontShapes& shapes = ShapesOf(p);
    Shape& s = ShapeOf(p, shapes, text);
    const QPoint baseline(x, BandBaseline(shapes, top, height));
    // What the drawing may change: its ink within the painter's clip.
    QRect clip = InkOf(p, s, text).translated(baseline);
    if (p->hasClipping())
        clip &= p->clipBoundingRect().toAlignedRect();
    const QRect onDevice = p->deviceTransform().mapRect(clip);
    if (clip.isEmpty() || !target->rect().contains(onDevice)) {
        DrawShape(p, s, baseline);
        return;
    }
    const QRect place = clip.translated(-x, -top);
    if (const Picture* picture = PictureOf(p, s, *target, place, height, &onDevice)) {
        CopyPicture(p, clip, *picture);
        return;
    }
    if (!ReachesWhole(p, clip, onDevice)) {
        DrawShape(p, s, baseline);
        return;
    }
    QImage ground = target->copy(onDevice);
    const QList<QRgb> around = RingAround(*target, onDevice);
    DrawShape(p, s, baseline);
    if (RingAround(*target, onDevice) == around)
        KeepPicture(s, PictureBy(p, place, height, target->copy(onDevice), std::move(ground)));
}

bool CopyCellOverWhite(QPainter* p, int x, int top, int height, const QString& text, const QRect& clip,
                       const QRect& cell)
{
    if (!cell.contains(clip) || !Shapable(p) || !SingleLine(text))
        return false;
    const QImage* target = text.isEmpty() ? RasterTargetOf(p) : TargetOf(p);
    if (!target || p->hasClipping())
        return false;
    const QPoint offset = p->deviceTransform().map(QPoint(0, 0));
    const QRect onCell = cell.translated(offset);
    // The paint may set every pixel of the cell.
    if (!target->rect().contains(onCell) || !InPaintClip(p, onCell))
        return false;
    const Picture* picture = nullptr;
    if (!text.isEmpty()) {
        FontShapes& shapes = ShapesOf(p);
        const auto it = shapes.texts.constFind(text);
        if (it == shapes.texts.constEnd() || !(picture = PictureOf(p, *it, *target, clip.translated(-x, -top), height)))
            return false;
    }
    // The painter has drawn nothing it still holds: its raster engine draws
    // on the image at once.
    const QRect onClip = clip.translated(offset);
    auto* bits = const_cast<uchar*>(target->constBits());
    const qsizetype perLine = target->bytesPerLine();
    for (int y = onCell.top(); y <= onCell.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(bits + y * perLine);
        std::fill(line + onCell.left(), line + onCell.right() + 1, 0xffffffffu);
        if (picture && y >= onClip.top() && y <= onClip.bottom())
            std::memcpy(line + onClip.left(), picture->image.constScanLine(y - onClip.top()),
                        size_t(onClip.width()) * sizeof(QRgb));
    }
    if (picture)
        ++Shaped().copies;
    return true;
}

qsizetype CopiedPictures()
{
    return Shaped().copies;
}

} // namespace ShapedText
