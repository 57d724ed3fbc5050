#pragma once

#include <QString>
#include <QStringView>

// Number <-> text conversions in the C locale, whatever the user's locale is.
// They behave like the C library's "%.*lf", "%d" and "%lf" in the "C" locale.

// value with exactly `decimals` fraction digits ("%.*lf"), every digit exact;
// a negative count means six decimals.
QString PrintFixed(double value, int decimals);

// The leading integer of a text ("%d"): white space skipped, optional sign,
// digits; values beyond the int range saturate. *ok tells whether a number
// was read; 0 when none was.
int ScanInt(QStringView text, bool* ok = nullptr);

// The leading decimal floating-point number of a text ("%lf"): white space
// skipped, optional sign, digits with an optional point and exponent. A
// number too large for a double reads as infinity, one too small as 0.
// "inf" and "nan" are no numbers here. *ok tells whether a number was read;
// 0 when none was.
double ScanDouble(QStringView text, bool* ok = nullptr);

// White space of the C library: blank, TAB, LF, VT, FF and CR.
inline bool IsCSpace(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || (u >= u'\t' && u <= u'\r');
}

// An ASCII decimal digit.
inline bool IsCDigit(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }
