#pragma once

#include "forms/grid_metrics.h"

#include <QFont>
#include <QHash>

class CPageSet;
struct CGridLayout;

// Measures texts in the fonts of the page areas (the page settings' fonts;
// heights scaled by the font scale when printing).
class CQtGridMetrics final : public IGridMetrics
{
public:
    CQtGridMetrics(const CPageSet& pageSet, const CGridLayout& layout);

    int TextWidth(const QString& text, const QString& area, bool printing) override;
    QFont AreaFont(const QString& area, bool printing) const;
    // Forgets measured widths (fonts or scales changed).
    void Reset() { m_widths.clear(); }

private:
    const CPageSet& m_pageSet;
    const CGridLayout& m_layout;
    QHash<QString, int> m_widths;
};
