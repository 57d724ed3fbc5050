#pragma once

#include "core/print/text_measurer.h"
#include "core/sys/log_font.h"
#include "ui/print/qt_text_measurer.h"

#include <QFont>

#include <array>
#include <optional>

class CPageSet;

// Measures texts in the fonts of the page areas: the page settings' font of
// the area's region, its height scaled by the font scale when printing; as
// a text measurer, as CQtTextMeasurer does. The fonts and the widths
// measured in them are CQtTextMeasurer's, kept for the process; a region
// whose settings change takes the font they make now.
class CQtGridMetrics final : public ITextMeasurer
{
public:
    // The font region (CPageSet::FontTopic ... FontTail) of a page area.
    using FontIndexOf = int (*)(const QString& area);
    // pageSet and fontScale are read at each measure, so they may change
    // while the measurer lives.
    CQtGridMetrics(const CPageSet& pageSet, const double& fontScale, FontIndexOf fontIndexOf);

    int TextWidth(const QString& text, const QString& area, bool printing);
    QFont AreaFont(const QString& area, bool printing) const;
    // Looks the regions' fonts up again (they are looked up anyway when
    // their settings change).
    void Reset()
    {
        m_regions = {};
        m_text = CQtTextMeasurer();
    }

    // ITextMeasurer
    int TextWidth(const QString& text, const LogFont& font) override;
    int TextHeight(const LogFont& font) override;

    using Measured = CQtTextMeasurer::Measured;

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
    CQtTextMeasurer m_text;
};
