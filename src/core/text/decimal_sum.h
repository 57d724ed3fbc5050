#pragma once

#include <QString>
#include <QStringView>

// Adding number texts exactly, as decimals: a value typed as 12.345 is
// 12.345, not the nearest binary fraction.
namespace DecimalSum {

// total + add / 10^scale, rounded half away from zero to `decimals` places
// (0 or more), as a plain number text: no thousands separators, no trailing
// zeros of the fraction, no bare point; the empty text when the result is
// 0. Both texts must pass IsNumberText; the empty text, "-", "." and "-."
// count as 0. Numbers of more than 36 digits are added as doubles.
QString Add(QStringView total, QStringView add, int scale, int decimals);

} // namespace DecimalSum
