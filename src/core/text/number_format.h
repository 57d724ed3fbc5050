#pragma once

#include <QString>

// Formatting and rounding of numbers for grids, lists and reports. All
// results are in the C locale.

// The number in `width` characters (0: as long as needed) with between
// minDecimals and maxDecimals fraction digits and "," between thousands.
// A value that rounds to zero gives `width` blanks; a value that does not
// fit gives `width` stars; when only the separators do not fit, they are
// left out.
QString FormatNumber(double value, int width, int minDecimals, int maxDecimals);
QString FormatIntNumber(int value, int width, int minDecimals, int maxDecimals);
// FormatNumber(value, 0, minDecimals, maxDecimals) without the separators:
// the text a grid cell holds.
QString FormatUngroupedNumber(double value, int minDecimals, int maxDecimals);

// The value rounded half away from zero to maxDecimals, trailing zeros
// dropped down to minDecimals, a bare point dropped, no group separators; a
// value that rounds to within 1e-7 of zero, infinity and NaN give the empty
// text. At most 340 decimals are written.
QString FormatPlainNumber(double value, int minDecimals, int maxDecimals);

// Rounds half away from zero to `decimals` places; unchanged when decimals < 0
// or the value is infinite or not a number.
double RoundTo(double value, int decimals);

// At most four decimals (at most `decimals` when bKeepDecimals), trailing
// zeros dropped but at least `decimals` fraction digits kept, no bare ".".
QString NumberToShortText(double value, int decimals, bool bKeepDecimals);

// |value| left-padded with "0" to `width` digits, or its last `width` digits
// when longer. 0 without bShowZero gives empty text and false. False too for
// a negative value or a cut.
bool FormatZeroPadded(int value, QString* out, int width, bool bShowZero);

// Reads the text's leading integer (0 when none) and rewrites it with
// FormatZeroPadded.
bool PadNumberText(QString* text, int width, bool bShowZero);

// 1 above 1e-7, -1 below -1e-7, else 0.
int SignWithTolerance(double x);

inline double AbsDouble(double x) { return x < 0 ? -x : x; }
inline int AbsInt(int x) { return x < 0 ? -x : x; }
inline int MinInt(int a, int b) { return a < b ? a : b; }
inline int MaxInt(int a, int b) { return a > b ? a : b; }
