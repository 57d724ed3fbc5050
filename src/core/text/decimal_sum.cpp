#include "core/text/decimal_sum.h"

#include "core/text/c_format.h"
#include "core/text/number_format.h"
#include "core/text/number_text.h"

#include <cmath>

namespace DecimalSum {

namespace {

using Int = __int128;
constexpr int kMaxDigits = 36;
using Decimal = Number;

// Parses a number text of QChar or Latin-1; see Parse.
template <typename View>
bool ParseView(View text, Decimal* out)
{
    const auto at = [&text](qsizetype k) { return QChar(text[k]).unicode(); };
    qsizetype i = 0;
    const bool negative = !text.isEmpty() && at(0) == u'-';
    if (negative)
        ++i;
    // Trailing zeros of the fraction carry nothing.
    qsizetype end = text.size();
    const qsizetype point = text.indexOf(QChar(u'.'));
    if (point >= 0)
        while (end > point + 1 && at(end - 1) == u'0')
            --end;
    Decimal d;
    bool afterPoint = false;
    for (; i < end; ++i) {
        const char16_t c = at(i);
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
        d.mantissa = d.mantissa * 10 + (c - u'0');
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

// a + b / 10^scale rounded to `decimals` places, as value / 10^fraction;
// false when the sum leaves the exact range.
bool SumExact(const Decimal& a, Decimal b, int scale, int decimals, Int* value, int* fractionOut)
{
    b.fraction += scale;
    const int fraction = qMax(a.fraction, b.fraction);
    // Both aligned at the longer fraction must stay within the exact range.
    if (fraction > kMaxDigits || a.digits + fraction - a.fraction > kMaxDigits
        || b.digits + fraction - b.fraction > kMaxDigits)
        return false;
    const Int sum = a.mantissa * Power10(fraction - a.fraction) + b.mantissa * Power10(fraction - b.fraction);
    if (fraction <= decimals) {
        *value = sum;
        *fractionOut = fraction;
        return true;
    }
    const Int unit = Power10(fraction - decimals);
    Int rounded = sum / unit;
    const Int rest = sum % unit;
    if ((rest < 0 ? -rest : rest) * 2 >= unit)
        rounded += sum < 0 ? -1 : 1;
    *value = rounded;
    *fractionOut = decimals;
    return true;
}

// value / 10^fraction as Parse reads its text back (the fraction without
// trailing zeros, the digits counted); false where Parse refuses that text.
bool Normalize(Int value, int fraction, Decimal* out)
{
    while (fraction > 0 && value % 10 == 0) {
        value /= 10;
        --fraction;
    }
    int digits = 0;
    for (Int v = value; v != 0; v /= 10)
        ++digits;
    if (digits > kMaxDigits || fraction > kMaxDigits)
        return false;
    *out = {value, fraction, digits};
    return true;
}

} // namespace

bool Parse(QStringView text, Number* out)
{
    return ParseView(text, out);
}

bool ParsePlain(QLatin1StringView text, Number* out)
{
    bool point = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i].toLatin1();
        if (c == '.' && !point)
            point = true;
        else if (!(c >= '0' && c <= '9') && !(c == '-' && i == 0))
            return false;
    }
    return ParseView(text, out);
}

QString Add(QStringView total, QStringView add, int scale, int decimals)
{
    Decimal a, b;
    Int value = 0;
    int fraction = 0;
    if (!ParseView(total, &a) || !ParseView(add, &b) || !SumExact(a, b, scale, decimals, &value, &fraction))
        return AddAsDoubles(total, add, scale, decimals);
    return ToText(value, fraction);
}

Total::Total(QStringView text)
    : m_text(text.toString()), m_number(IsNumberText(text, 0, 0)), m_exact(m_number && ParseView(text, &m_value))
{
}

QString Total::Text() const
{
    return m_textCurrent ? m_text : ToText(m_value.mantissa, m_value.fraction);
}

void Total::SetText(const QString& text)
{
    m_text = text;
    m_textCurrent = true;
    m_exact = ParseView(QStringView(m_text), &m_value);
}

void Total::Add(const Number& add, int scale, int decimals)
{
    Int value = 0;
    int fraction = 0;
    if (!m_exact || !SumExact(m_value, add, scale, decimals, &value, &fraction)) {
        // The same number as a text: the double of its value.
        SetText(AddAsDoubles(Text(), ToText(add.mantissa, add.fraction), scale, decimals));
        return;
    }
    if (Normalize(value, fraction, &m_value)) {
        m_textCurrent = false;
        m_text.clear();
    } else {
        SetText(ToText(value, fraction));
    }
}

void Total::Add(QStringView add, int scale, int decimals)
{
    Decimal b;
    if (ParseView(add, &b))
        Add(b, scale, decimals);
    else
        SetText(AddAsDoubles(Text(), add, scale, decimals));
}

} // namespace DecimalSum
