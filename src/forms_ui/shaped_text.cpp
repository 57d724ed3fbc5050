#include "forms_ui/shaped_text.h"

#include <QFontMetrics>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QStaticText>
#include <QTextLayout>

namespace ShapedText {

namespace {

// Enough for the cells of several screens of many forms; beyond it the
// cache starts again.
constexpr qsizetype kMaxTexts = 50000;

// A shaped text and the height of its line above the baseline (that of its
// fonts, fallbacks included), which puts it on a given baseline.
struct Shape
{
    QStaticText text;
    qreal ascent = 0;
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
    return d && d->devType() != QInternal::Printer && d->devType() != QInternal::Picture &&
           p->transform().type() <= QTransform::TxTranslate;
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

void DrawShaped(QPainter* p, FontShapes& shapes, QPoint baseline, const QString& text)
{
    Cache& cache = Shaped();
    auto it = shapes.texts.find(text);
    if (it == shapes.texts.end()) {
        if (cache.count >= kMaxTexts) {
            // Every font's texts go; the fonts' metrics stay.
            for (FontShapes& f : cache.fonts)
                f.texts.clear();
            cache.count = 0;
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
    p->drawStaticText(QPointF(baseline.x(), baseline.y() - it->ascent), it->text);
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
    const QPoint baseline(x, top + (height + shapes.ascent - shapes.descent) / 2);
    if (!SingleLine(text))
        p->drawText(baseline, text);
    else
        DrawShaped(p, shapes, baseline, text);
}

} // namespace ShapedText
