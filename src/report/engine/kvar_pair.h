#pragma once

#include <QtGlobal>

// Two 32-bit values of a report sheet: (vertical, horizontal) line style or
// colour of a grid point, (horizontal, vertical) alignment code, (column,
// row) of a span's corner or of the current cell, (fewest, most) decimals
// of a number format, (width, height) of the paper.
struct KvarPair
{
    qint32 first = 0;
    qint32 second = 0;

    friend bool operator==(const KvarPair& a, const KvarPair& b) { return a.first == b.first && a.second == b.second; }
    friend bool operator!=(const KvarPair& a, const KvarPair& b) { return !(a == b); }
};
