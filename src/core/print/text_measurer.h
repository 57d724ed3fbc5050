#pragma once

#include "core/sys/log_font.h"

#include <QString>

// Measures texts for the paged views: the width of a text and the height of
// a line in a stored font description, in the pixels of the surface drawn
// on (the font's height is already in them). The widget side measures with
// the fonts the screen and the printer make; tests give fixed widths.
class ITextMeasurer
{
public:
    virtual ~ITextMeasurer() = default;
    // The width of a run in the font.
    virtual int TextWidth(const QString& text, const LogFont& font) = 0;
    // The height of a line of text in the font.
    virtual int TextHeight(const LogFont& font) = 0;
};
