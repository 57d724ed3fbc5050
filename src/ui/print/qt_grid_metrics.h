#pragma once

#include "core/print/grid_metrics.h"
#include "core/sys/log_font.h"

#include <QFont>
#include <QHash>

#include <array>
#include <optional>

class CPageSet;

// Measures texts in the fonts of the page areas: the page settings' font of
// the area's region, its height scaled by the font scale when printing.
// A font and the widths measured in it are kept for the process, shared by
// every measurer whose settings make the same font; a region whose
// settings change takes the font they make now.
class CQtGridMetrics final : public IGridMetrics
{
public:
    // The font region (CPageSet::FontTopic ... FontTail) of a page area.
    using FontIndexOf = int (*)(const QString& area);
    // pageSet and fontScale are read at each measure, so they may change
    // while the measurer lives.
    CQtGridMetrics(const CPageSet& pageSet, const double& fontScale, FontIndexOf fontIndexOf);

    int TextWidth(const QString& text, const QString& area, bool printing) override;
    QFont AreaFont(const QString& area, bool printing) const;
    // Looks the regions' fonts up again (they are looked up anyway when
    // their settings change).
    void Reset() { m_regions = {}; }

    // A font made from settings and the widths of the texts measured in it.
    struct Measured
    {
        QFont font;
        QHash<QString, int> widths;
    };

private:
    // A region's font on the screen or on paper, and the settings it was
    // made from.
    struct Region
    {
        LogFont logFont;
        double scale = 0;
        Measured* measured = nullptr;
    };
    Measured& MeasuredOf(const QString& area, bool printing) const;

    // Two per font region of the page settings: the screen's, then paper's.
    static constexpr int kRegions = 8;

    const CPageSet& m_pageSet;
    const double& m_fontScale;
    FontIndexOf m_fontIndexOf;
    mutable std::array<Region, kRegions> m_regions{};
};
