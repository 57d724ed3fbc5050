#pragma once

#include <QString>

// Number texts of the formula language. Every conversion is independent of
// the user's locale; reading and rounding use the shared C-locale helpers
// (ScanDouble, ScanInt, RoundTo, PrintFixed).
namespace CalcNumber {

// The value rounded half away from zero to maxDecimals, trailing zeros
// dropped down to minDecimals, a bare point dropped, no group separators; a
// value that rounds to within 1e-7 of zero, infinity and NaN give the empty
// text. At most 340 decimals are written.
QString Format(double value, int minDecimals, int maxDecimals);

// The canonical number text of formula results: Format(value, 0, 6).
QString Canonical(double value);

// The value written with "%lf": always six decimals.
QString Fixed6(double value);

} // namespace CalcNumber
