#include "forms_ui/shaped_text.h"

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

QHash<QString, Shape>& Shaped()
{
    static QHash<QString, Shape> texts;
    return texts;
}

// The screen without scaling: paper and the preview lay texts out anew.
bool Shapable(const QPainter* p, const QString& text)
{
    const QPaintDevice* d = p->device();
    if (!d || d->devType() == QInternal::Printer || d->devType() == QInternal::Picture
        || p->transform().type() > QTransform::TxTranslate)
        return false;
    // A line break or tab is laid out by drawText's single-line rules.
    for (QChar c : text)
        if (c.unicode() < 0x20)
            return false;
    return true;
}

} // namespace

void Draw(QPainter* p, QPoint baseline, const QString& text)
{
    if (text.isEmpty())
        return;
    if (!Shapable(p, text)) {
        p->drawText(baseline, text);
        return;
    }
    const QFont& font = p->font();
    QString key = font.key();
    key += QChar(0x1F);
    key += text;
    QHash<QString, Shape>& shaped = Shaped();
    auto it = shaped.find(key);
    if (it == shaped.end()) {
        if (shaped.size() >= kMaxTexts)
            shaped.clear();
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
        it = shaped.insert(key, s);
    }
    p->drawStaticText(QPointF(baseline.x(), baseline.y() - it->ascent), it->text);
}

} // namespace ShapedText
