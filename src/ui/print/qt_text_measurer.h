#pragma once

#include "core/print/text_measurer.h"
#include "core/sys/log_font.h"

#include <QFont>
#include <QHash>

// Measures texts in the font a stored font description makes on the screen
// or the printer: MakePrintFont at the description's height in pixels. The
// font and the widths measured in it are kept for the process (the
// screen's thread only), shared by every measurer and by the grids' page
// areas, so a text measures alike wherever it is laid out.
class CQtTextMeasurer final : public ITextMeasurer
{
public:
    // A font made from a description and the widths of the texts measured
    // in it.
    struct Measured
    {
        QFont font;
        QHash<QString, int> widths;
    };
    // The font a description makes at a height of pixels, made once.
    static Measured& FontOf(const LogFont& font, int pixels);
    // The width of a text in a font made by FontOf.
    static int WidthIn(Measured& measured, const QString& text);

    int TextWidth(const QString& text, const LogFont& font) override;
    int TextHeight(const LogFont& font) override;

private:
    // The font of a description at its own height, the last one kept.
    Measured& MeasuredOf(const LogFont& font);

    LogFont m_lastFont;
    Measured* m_last = nullptr;
};
