/*
 * Measures texts by page area: the area gives a font region, and each region remembers the font
 * last looked up for the screen and for paper. TextWidth and AreaFont by area both go through
 * MeasuredOf, while the overloads taking a font description pass it to a CQtTextMeasurer.
 */
#include "ui/print/qt_grid_metrics.h"

#include "core/pageset/page_set.h"

#include <QFontMetrics>

#include <algorithm>
#include <cstdlib>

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
    // Region 2, for example, has slot 4 for the screen and slot 5 for paper.
    Region& r = m_regions[index * 2 + (printing ? 1 : 0)];
    if (r.measured && r.scale == scale && r.logFont == lf)
        return *r.measured;
    // The sign of the height is dropped and the scaled height is cut to whole pixels: -15 at a
    // scale of 1.5 gives 22.
    int h = std::abs(lf.lfHeight);
    if (printing)
        h = int(h * m_fontScale);
    r.logFont = lf;
    r.scale = scale;
    r.measured = &CQtTextMeasurer::FontOf(lf, std::max(h, 1));
    return *r.measured;
}

QFont CQtGridMetrics::AreaFont(const QString& area, bool printing) const
{
    return MeasuredOf(area, printing).font;
}

int CQtGridMetrics::TextWidth(const QString& text, const QString& area, bool printing)
{
    return CQtTextMeasurer::WidthIn(MeasuredOf(area, printing), text);
}

int CQtGridMetrics::TextWidth(const QString& text, const LogFont& font)
{
    return m_text.TextWidth(text, font);
}

int CQtGridMetrics::TextHeight(const LogFont& font)
{
    return m_text.TextHeight(font);
}
