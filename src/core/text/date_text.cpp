/*
 * Checks date texts by scanning year, month and day as integers; a part without a leading number
 * scans as 0 and so fails its range check.
 */
#include "core/text/date_text.h"

#include "core/text/c_format.h"

int DaysInMonth(int year, int month)
{
    switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12:
        return 31;
    case 4: case 6: case 9: case 11:
        return 30;
    case 2:
        return (year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)) ? 29 : 28;
    default:
        return -1;
    }
}

int CheckDateText(const QString& text)
{
    if (text.size() < 8)
        return -1;
    const int year = ScanInt(QStringView(text).left(4));
    const int month = ScanInt(QStringView(text).mid(4, 2));
    const int day = ScanInt(QStringView(text).mid(6));
    if (year < 1900)
        return -2;
    if (month < 1 || month > 12)
        return -3;
    // The month must be checked first, since DaysInMonth answers -1 for a bad one.
    if (day < 1 || day > DaysInMonth(year, month))
        return -4;
    return 0;
}
