#include "ui/print/qt_grid_metrics.h"

#include "core/pageset/page_set.h"
#include "ui/sys/chinese_font.h"

#include <QFontMetrics>

#include <cstdlib>

CQtGridMetrics::CQtGridMetrics(const CPageSet& pageSet, const double& fontScale, FontIndexOf fontIndexOf)
    : m_pageSet(pageSet), m_fontScale(fontScale), m_fontIndexOf(fontIndexOf)
{
}

QFont CQtGridMetrics::AreaFont(const QString& area, bool printing) const
{
    const LogFont& lf = m_pageSet.Fonts[m_fontIndexOf(area)];
    QFont font;
    font.setFamilies(KvFontFamilies(lf.lfFaceName));
    int h = std::abs(lf.lfHeight);
    if (printing)
        h = int(h * m_fontScale);
    font.setPixelSize(std::max(h, 1));
    font.setBold(lf.lfWeight >= 600);
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);
    return font;
}

int CQtGridMetrics::TextWidth(const QString& text, const QString& area, bool printing)
{
    const bool single = text.size() == 1;
    const QString key = QString::number(m_fontIndexOf(area)) + (printing ? u'p' : u's') + text;
    if (single) {
        auto it = m_widths.constFind(key);
        if (it != m_widths.constEnd())
            return *it;
    }
    const int w = QFontMetrics(AreaFont(area, printing)).horizontalAdvance(text);
    if (single)
        m_widths.insert(key, w);
    return w;
}
