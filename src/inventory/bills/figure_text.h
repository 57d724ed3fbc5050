#pragma once

#include <QString>

// The texts the balance tables put in their number cells.

// The number rounded to at most maxDecimals places, trailing zeros dropped
// down to minDecimals, no group separators; a number that rounds to zero
// gives the empty text.
QString FigureText(double value, int minDecimals, int maxDecimals);

// What the form's number formatting makes of FigureText(value, any,
// decimals) in a column of that scale factor (10 to the column's scale) and
// most decimals, in one step: the number rounded to `decimals` places,
// scaled, rounded again to the column's decimals, no group separators. The
// text is the same to the last character; only the text in between is
// neither written nor read back.
QString FigureColumnText(double value, int decimals, double factor, int columnDecimals);
