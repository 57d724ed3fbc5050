#include "forms_ui/shaped_text.h"

#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QStaticText>

namespace ShapedText {

namespace {

// Enough for the cells of several screens of many forms; beyond it the
// cache starts again.
constexpr qsizetype kMaxTexts = 50000;

QHash<QString, QStaticText>& Shaped()
{
    static QHash<QString, QStaticText> texts;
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

void Draw(QPainter* p, const QRect& box, const QString& text)
{
    if (text.isEmpty())
        return;
    if (!Shapable(p, text)) {
        p->drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
        return;
    }
    const QFont& font = p->font();
    QString key = font.key();
    key += QChar(0x1F);
    key += text;
    QHash<QString, QStaticText>& shaped = Shaped();
    auto it = shaped.find(key);
    if (it == shaped.end()) {
        if (shaped.size() >= kMaxTexts)
            shaped.clear();
        QStaticText st(text);
        st.setTextFormat(Qt::PlainText);
        st.setPerformanceHint(QStaticText::AggressiveCaching);
        st.prepare(QTransform(), font);
        it = shaped.insert(key, st);
    }
    p->drawStaticText(box.topLeft(), *it);
}

} // namespace ShapedText
