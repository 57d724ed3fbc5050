#include "ui/print/qt_grid_metrics.h"

#include "core/pageset/page_set.h"
#include "ui/sys/chinese_font.h"

#include <QFontMetrics>

#include <cstdlib>
#include <memory>

namespace {
// Enough for the texts of many screens; beyond it a font measures afresh.
constexpr qsizetype kMaxWidths = 20000;

// What makes a font of the settings: its face, its pixel height and its
// style.
QString FontKey(const LogFont& lf, int pixels)
{
    return lf.lfFaceName + QChar(0x1F) + QString::number(pixels) + QChar(0x1F) + QString::number(lf.lfWeight >= 600) +
           QString::number(lf.lfItalic != 0) + QString::number(lf.lfUnderline != 0) +
           QString::number(lf.lfStrikeOut != 0);
}

// The fonts made so far, for every measurer (the screen's thread only).
QHash<QString, std::shared_ptr<CQtGridMetrics::Measured>>& Fonts()
{
    static QHash<QString, std::shared_ptr<CQtGridMetrics::Measured>> fonts;
    return fonts;
}

// The font the settings make at a height of pixels, made once.
CQtGridMetrics::Measured& GridFontOf(const LogFont& lf, int pixels)
{
    std::shared_ptr<CQtGridMetrics::Measured>& m = Fonts()[FontKey(lf, pixels)];
    if (!m) {
        m = std::make_shared<CQtGridMetrics::Measured>();
        QFont font;
        font.setFamilies(KvFontFamilies(lf.lfFaceName));
        font.setPixelSize(pixels);
        font.setBold(lf.lfWeight >= 600);
        font.setItalic(lf.lfItalic != 0);
        font.setUnderline(lf.lfUnderline != 0);
        font.setStrikeOut(lf.lfStrikeOut != 0);
        m->font = font;
    }
    return *m;
}

int GridWidthIn(CQtGridMetrics::Measured& m, const QString& text)
{
    const auto it = m.widths.constFind(text);
    if (it != m.widths.constEnd())
        return *it;
    if (m.widths.size() >= kMaxWidths)
        m.widths.clear();
    const int w = QFontMetrics(m.font).horizontalAdvance(text);
    m.widths.insert(text, w);
    return w;
}
} // namespace

CQtGridMetrics::CQtGridMetrics(const CPageSet& pageSet, const double& fontScale, FontIndexOf fontIndexOf)
    : m_pageSet(pageSet), m_fontScale(fontScale), m_fontIndexOf(fontIndexOf)
{
}

CQtGridMetrics::Measured& CQtGridMetrics::MeasuredOf(const QString& area, bool printing) const
{
    static_assert(kRegions == 2 * CPageSet::FontCount);
    const int index = m_fontIndexOf(area);
    const LogFont& lf = m_pageSet.Fonts[index];
    const double scale = printing ? m_fontScale : 1.0;
    Region& r = m_regions[index * 2 + (printing ? 1 : 0)];
    if (r.measured && r.scale == scale && r.logFont == lf)
        return *r.measured;
    int h = std::abs(lf.lfHeight);
    if (printing)
        h = int(h * m_fontScale);
    r.logFont = lf;
    r.scale = scale;
    r.measured = &GridFontOf(lf, std::max(h, 1));
    return *r.measured;
}

CQtGridMetrics::Measured& CQtGridMetrics::MeasuredOf(const LogFont& font)
{
    if (!m_last.measured || !(m_last.logFont == font)) {
        m_last.logFont = font;
        m_last.measured = &GridFontOf(font, std::max(std::abs(font.lfHeight), 1));
    }
    return *m_last.measured;
}

QFont CQtGridMetrics::AreaFont(const QString& area, bool printing) const
{
    return MeasuredOf(area, printing).font;
}

int CQtGridMetrics::TextWidth(const QString& text, const QString& area, bool printing)
{
    return GridWidthIn(MeasuredOf(area, printing), text);
}

int CQtGridMetrics::TextWidth(const QString& text, const LogFont& font)
{
    return GridWidthIn(MeasuredOf(font), text);
}

int CQtGridMetrics::TextHeight(const LogFont& font)
{
    return QFontMetrics(MeasuredOf(font).font).height();
}
