/*
 * Keeps one font, with the text widths measured in it, for each description and pixel height, so
 * measuring a text again is a lookup. FontOf finds or makes the entry, and WidthIn reads or fills
 * its widths. MeasuredOf remembers the last entry, so a run of calls with one font skips building
 * the key.
 */
#include "ui/print/qt_text_measurer.h"

#include "ui/print/print_font.h"

#include <QFontMetrics>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {
// Enough for the texts of many screens; beyond it a font measures afresh.
constexpr qsizetype kMaxMeasuredWidths = 20000;

// What makes a font of a description: its face, its pixel height and its
// style.
QString MeasuredFontKey(const LogFont& lf, int pixels)
{
    // The separators keep the parts apart: without them, face "A1" at 6 pixels and face "A" at 16
    // would share a key.
    return lf.lfFaceName + QChar(0x1F) + QString::number(pixels) + QChar(0x1F) + QString::number(lf.lfWeight)
           + QChar(0x1F) + QString::number(lf.lfItalic != 0) + QString::number(lf.lfUnderline != 0)
           + QString::number(lf.lfStrikeOut != 0);
}
} // namespace

CQtTextMeasurer::Measured& CQtTextMeasurer::FontOf(const LogFont& font, int pixels)
{
    // Entries are not removed, and the hash holds only pointers to them, so references handed out
    // stay valid when it grows.
    static QHash<QString, std::shared_ptr<Measured>> fonts;
    std::shared_ptr<Measured>& m = fonts[MeasuredFontKey(font, pixels)];
    if (!m) {
        m = std::make_shared<Measured>();
        m->font = MakePrintFont(font, pixels);
    }
    return *m;
}

int CQtTextMeasurer::WidthIn(Measured& measured, const QString& text)
{
    const auto it = measured.widths.constFind(text);
    if (it != measured.widths.constEnd())
        return *it;
    // A full table is emptied whole, and the widths then fill in again as texts are measured.
    if (measured.widths.size() >= kMaxMeasuredWidths)
        measured.widths.clear();
    const int w = QFontMetrics(measured.font).horizontalAdvance(text);
    measured.widths.insert(text, w);
    return w;
}

CQtTextMeasurer::Measured& CQtTextMeasurer::MeasuredOf(const LogFont& font)
{
    if (!m_last || !(m_lastFont == font)) {
        m_lastFont = font;
        // FontOf needs a pixel height of at least 1, so -16 becomes 16 and 0 becomes 1.
        m_last = &FontOf(font, std::max(std::abs(font.lfHeight), 1));
    }
    return *m_last;
}

int CQtTextMeasurer::TextWidth(const QString& text, const LogFont& font)
{
    return WidthIn(MeasuredOf(font), text);
}

int CQtTextMeasurer::TextHeight(const LogFont& font)
{
    return QFontMetrics(MeasuredOf(font).font).height();
}
