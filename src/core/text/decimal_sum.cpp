#include "core/text/decimal_sum.h"

#include "core/text/c_format.h"
#include "core/text/number_format.h"

#include <cmath>

namespace DecimalSum {

namespace {

using Int = __int128;
constexpr int kMaxDigits = 36;

// A number text as mantissa / 10^fraction; false when it holds more digits
// than the exact path takes.
struct Decimal
{
    Int mantissa = 0;
    int fraction = 0; // digits after the point
    int digits = 0;   // significant digits of the mantissa
};

bool Parse(QStringView text, Decimal* out)
{
    qsizetype i = 0;
    const bool negative = !text.isEmpty() && text[0] == u'-';
    if (negative)
        ++i;
    // Trailing zeros of the fraction carry nothing.
    qsizetype end = text.size();
    const qsizetype point = text.indexOf(u'.');
    if (point >= 0)
        while (end > point + 1 && text[end - 1] == u'0')
            --end;
    Decimal d;
    bool afterPoint = false;
    for (; i < end; ++i) {
        const QChar c = text[i];
        if (c == u'.') {
            afterPoint = true;
            continue;
        }
        if (afterPoint)
            ++d.fraction;
        if (d.digits == 0 && c == u'0')
            continue;
        if (++d.digits > kMaxDigits || d.fraction > kMaxDigits)
            return false;
        d.mantissa = d.mantissa * 10 + (c.unicode() - u'0');
    }
    if (negative)
        d.mantissa = -d.mantissa;
    *out = d;
    return true;
}

Int Power10(int n)
{
    Int p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

QString ToText(Int value, int fraction)
{
    if (value == 0)
        return QString();
    const bool negative = value < 0;
    if (negative)
        value = -value;
    // Written backwards from the last digit: the fraction without its
    // trailing zeros, the point, the integer part (at least "0"), the sign.
    char buf[96];
    char* p = buf + sizeof buf;
    int place = 0;
    bool shown = false;
    for (; place < fraction; ++place) {
        const int digit = int(value % 10);
        value /= 10;
        if (digit != 0 || shown) {
            *--p = char('0' + digit);
            shown = true;
        }
    }
    if (shown)
        *--p = '.';
    do {
        *--p = char('0' + int(value % 10));
        value /= 10;
    } while (value > 0);
    if (negative)
        *--p = '-';
    return QString::fromLatin1(p, buf + sizeof buf - p);
}

QString AddAsDoubles(QStringView total, QStringView add, int scale, int decimals)
{
    const double sum = ScanDouble(total) + ScanDouble(add) * std::pow(10.0, -scale);
    return FormatPlainNumber(sum, 0, decimals);
}

} // namespace

QString Add(QStringView total, QStringView add, int scale, int decimals)
{
    Decimal a, b;
    if (!Parse(total, &a) || !Parse(add, &b))
        return AddAsDoubles(total, add, scale, decimals);
    b.fraction += scale;
    const int fraction = qMax(a.fraction, b.fraction);
    // Both aligned at the longer fraction must stay within the exact range.
    if (fraction > kMaxDigits || a.digits + fraction - a.fraction > kMaxDigits
        || b.digits + fraction - b.fraction > kMaxDigits)
        return AddAsDoubles(total, add, scale, decimals);
    Int sum = a.mantissa * Power10(fraction - a.fraction) + b.mantissa * Power10(fraction - b.fraction);
    if (fraction <= decimals)
        return ToText(sum, fraction);
    const Int unit = Power10(fraction - decimals);
    Int rounded = sum / unit;
    const Int rest = sum % unit;
    if ((rest < 0 ? -rest : rest) * 2 >= unit)
        rounded += sum < 0 ? -1 : 1;
    return ToText(rounded, decimals);
}

} // namespace DecimalSum
