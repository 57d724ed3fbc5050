#pragma once

#include <QString>

// Decimal texts of the report dialogs read without binary floating point:
// "2.01" with two places shifted is 201, with one place 20 (further digits
// are dropped). Every reading saturates at the limits of a 32-bit integer,
// so an overlong text fails a range check instead of wrapping.
namespace KvarDecimalText {

// The text as an integer with its point shifted `places` to the right and
// the rest truncated toward zero. Blanks around it are ignored; a text that
// is not a plain decimal number ("-" and digits with at most one ".") gives
// 0, as typing nothing does.
qint32 ReadShifted(const QString& text, int places);

// A whole number of digits only (blanks around it ignored); other texts 0.
qint32 ReadCount(const QString& text);

// Column letters ("A" 0, "AA" 26), upper or lower case; -1 for a text
// that is not letters, saturated for an overlong one.
qint32 ReadLetters(const QString& text);

// value / 10^places with exactly `places` decimals ("%.*f" of the exact
// value): 2105 with 2 places is "21.05".
QString WriteShifted(qint64 value, int places);

// value / 10^divisorPlaces rounded half away from zero to an integer.
qint64 RoundShift(qint64 value, int divisorPlaces);

} // namespace KvarDecimalText
