#pragma once

#include <QString>

// Number texts of the formula language. Every conversion is independent of
// the user's locale; reading and rounding use the shared C-locale helpers
// (ScanDouble, ScanInt, RoundTo, PrintFixed).
namespace CalcNumber {

// FormatPlainNumber: the number texts of the formula language.
QString Format(double value, int minDecimals, int maxDecimals);

// The canonical number text of formula results: Format(value, 0, 6).
QString Canonical(double value);

// The value written with "%lf": always six decimals.
QString Fixed6(double value);

} // namespace CalcNumber
