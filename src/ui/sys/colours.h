#pragma once

#include "core/sys/color_ref.h"

#include <QColor>

QColor ToQColor(ColorRef c);
ColorRef ToColorRef(const QColor& c);

// The colour drawn for a selected cell: the colour itself when bKeep;
// otherwise the partner of one of the 16 standard colours (black-white,
// maroon-aqua, red-teal, green-fuchsia, olive-blue, lime-purple,
// yellow-navy, gray-silver, both ways), and the window-text colour of the
// palette for any other colour.
ColorRef InverseStandardColour(ColorRef colour, bool bKeep);
