#pragma once

#include <QString>

// Dates are stored as 8-character texts: year, month, day ("20020315").

// Days of the month (Gregorian leap years); -1 for a month outside 1 to 12.
int DaysInMonth(int year, int month);

// 0 for a valid date text; -1 shorter than 8 characters, -2 year before
// 1900, -3 month outside 1 to 12, -4 day outside the month.
int CheckDateText(const QString& text);
