#pragma once

#include <QString>
#include <QStringView>

// Number texts of the formula language. Every conversion is independent of
// the user's locale.
namespace CalcNumber {

// Reads a number the way "%lf" does: leading white space skipped, then the
// longest leading decimal floating-point number; 0 when there is none.
double ReadDouble(QStringView text);

// Reads an integer the way "%d" does: leading white space, a sign, digits;
// 0 when there are none ("2.7" gives 2).
int ReadInt(QStringView text);

// An optional leading '-', then digits with at most one '.'. The empty text,
// "-", "." and "-." pass.
bool IsNumberText(QStringView text);

// The "%d" reading of a text that IsNumberText accepts, else 0.
int TextToInt(QStringView text);

// Rounds half away from zero to the given decimals (unchanged when negative).
double RoundTo(double value, int decimals);

// The value rounded half away from zero to maxDecimals, trailing zeros
// dropped down to minDecimals, a bare point dropped, no group separators; a
// value that rounds to within 1e-7 of zero gives the empty text.
QString Format(double value, int minDecimals, int maxDecimals);

// The canonical number text of formula results: Format(value, 0, 6).
QString Canonical(double value);

// The value written with "%lf": always six decimals.
QString Fixed6(double value);

} // namespace CalcNumber
