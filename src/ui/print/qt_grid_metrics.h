#pragma once

#include "core/print/grid_metrics.h"

#include <QFont>
#include <QHash>

class CPageSet;

// Measures texts in the fonts of the page areas: the page settings' font of
// the area's region, its height scaled by the font scale when printing.
class CQtGridMetrics final : public IGridMetrics
{
public:
    // The font region (CPageSet::FontTopic ... FontTail) of a page area.
    using FontIndexOf = int (*)(const QString& area);
    // pageSet and fontScale are read at each measure, so they may change
    // while the measurer lives (call Reset after they do).
    CQtGridMetrics(const CPageSet& pageSet, const double& fontScale, FontIndexOf fontIndexOf);

    int TextWidth(const QString& text, const QString& area, bool printing) override;
    QFont AreaFont(const QString& area, bool printing) const;
    // Forgets measured widths (fonts or scales changed).
    void Reset() { m_widths.clear(); }

private:
    const CPageSet& m_pageSet;
    const double& m_fontScale;
    FontIndexOf m_fontIndexOf;
    QHash<QString, int> m_widths;
};
