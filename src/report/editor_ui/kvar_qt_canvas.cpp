#include "report/editor_ui/kvar_qt_canvas.h"

#include "ui/print/print_font.h"
#include "ui/sys/colours.h"

#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPair>
#include <QPalette>
#include <QPen>

#include <cstdlib>
#include <memory>

namespace {

// A character state as a key: the face and the rest packed in a number.
using StateKey = QPair<QString, quint64>;

StateKey KeyOf(const LogFont& f)
{
    const quint64 packed = (quint64(quint32(f.lfHeight)) << 32) | (quint64(quint32(f.lfWeight) & 0xFFFFF) << 3)
                           | (f.lfItalic ? 1 : 0) | (f.lfUnderline ? 2 : 0) | (f.lfStrikeOut ? 4 : 0);
    return {f.lfFaceName, packed};
}

// Enough for every state a screen shows; a sheet with more starts over.
constexpr int kMaxCachedFonts = 1024;

} // namespace

const KvarCachedFont& KvarFontFor(const LogFont& state)
{
    static QHash<StateKey, std::shared_ptr<KvarCachedFont>> cache;
    static LogFont last;
    static std::shared_ptr<KvarCachedFont> lastFont;
    if (lastFont && last.lfHeight == state.lfHeight && last.lfWeight == state.lfWeight
        && last.lfItalic == state.lfItalic && last.lfUnderline == state.lfUnderline
        && last.lfStrikeOut == state.lfStrikeOut && last.lfFaceName == state.lfFaceName)
        return *lastFont;
    const StateKey key = KeyOf(state);
    auto it = cache.find(key);
    if (it == cache.end()) {
        if (cache.size() >= kMaxCachedFonts)
            cache.clear();
        QFont font = MakePrintFont(state, std::abs(state.lfHeight));
        auto made = std::make_shared<KvarCachedFont>(KvarCachedFont{font, QFontMetrics(font), 0, 0});
        made->height = made->metrics.height();
        made->ascent = made->metrics.ascent();
        it = cache.insert(key, made);
    }
    last = state;
    lastFont = it.value();
    return *lastFont;
}

CKvarQtCanvas::CKvarQtCanvas(QPainter& painter) : m_painter(painter)
{
    const QPalette palette = QGuiApplication::palette();
    m_colours[Window] = KvRgb(255, 255, 255);
    m_colours[WindowText] = KvRgb(0, 0, 0);
    m_colours[ButtonFace] = ToColorRef(palette.color(QPalette::Button));
    m_colours[Highlight] = ToColorRef(palette.color(QPalette::Highlight));
}

int CKvarQtCanvas::TextWidth(const QString& text, const LogFont& font)
{
    return m_measurer.TextWidth(text, font);
}

int CKvarQtCanvas::TextHeight(const LogFont& font)
{
    return m_measurer.TextHeight(font);
}

ColorRef CKvarQtCanvas::System(SysColour which)
{
    return m_colours[which];
}

ColorRef CKvarQtCanvas::Inverse(ColorRef colour)
{
    return InverseStandardColour(colour, false);
}

void CKvarQtCanvas::FillRect(const QRect& rect, ColorRef colour)
{
    if (rect.width() > 0 && rect.height() > 0)
        m_painter.fillRect(rect, ToQColor(colour));
}

void CKvarQtCanvas::DrawRun(QPoint bottomLeft, const QString& text, int width, const LogFont& font, ColorRef fore,
                            ColorRef back, const QRect& clip)
{
    const KvarCachedFont& f = KvarFontFor(font);
    const QRect box = QRect(bottomLeft.x(), bottomLeft.y() - f.height, width, f.height).intersected(clip);
    if (box.isEmpty())
        return;
    m_painter.save();
    m_painter.setClipRect(box);
    m_painter.fillRect(box, ToQColor(back));
    m_painter.setFont(f.font);
    m_painter.setPen(ToQColor(fore));
    m_painter.drawText(bottomLeft.x(), bottomLeft.y() - f.height + f.ascent, text);
    m_painter.restore();
}

void CKvarQtCanvas::DrawCentredText(const QRect& clip, int centreX, int baseline, const QString& text,
                                    const LogFont& font, ColorRef colour)
{
    const KvarCachedFont& f = KvarFontFor(font);
    m_painter.save();
    m_painter.setClipRect(clip);
    m_painter.setFont(f.font);
    m_painter.setPen(ToQColor(colour));
    m_painter.drawText(centreX - m_measurer.TextWidth(text, font) / 2, baseline, text);
    m_painter.restore();
}

void CKvarQtCanvas::DrawDottedLine(QPoint a, QPoint b, int width, ColorRef colour)
{
    m_painter.save();
    QPen pen(ToQColor(colour), std::max(width, 1), Qt::DotLine);
    pen.setCapStyle(Qt::FlatCap);
    m_painter.setPen(pen);
    m_painter.drawLine(a, b);
    m_painter.restore();
}
