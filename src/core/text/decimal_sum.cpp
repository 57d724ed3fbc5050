#include "core/text/decimal_sum.h"

#include "core/text/c_format.h"
#include "core/text/number_format.h"
#include "core/text/number_text.h"

#include <array>
#include <cmath>
#include <limits>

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
    // Trailing zeros of the fraction carry nothing. (The point is looked
    // for by hand: a search call costs more than these short texts.)
    qsizetype end = text.size();
    qsizetype point = -1;
    for (qsizetype k = i; k < end && point < 0; ++k)
        if (at(k) == u'.')
            point = k;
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

// 10^0 .. 10^38, the powers an Int holds.
constexpr int kPowerCount = 39;
constexpr std::array<Int, kPowerCount> kPowers = [] {
    std::array<Int, kPowerCount> p{};
    p[0] = 1;
    for (int n = 1; n < kPowerCount; ++n)
        p[n] = p[n - 1] * 10;
    return p;
}();

Int Power10(int n)
{
    if (n < kPowerCount)
        return kPowers[size_t(qMax(n, 0))];
    Int p = kPowers[kPowerCount - 1];
    for (n -= kPowerCount - 1; n > 0; --n)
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
    if (value > std::numeric_limits<qint64>::min() && value <= std::numeric_limits<qint64>::max()) {
        // Within 64 bits, as nearly every sum is: divided without the
        // 128-bit division's call.
        qint64 small = qint64(value);
        while (fraction > 0 && small % 10 == 0) {
            small /= 10;
            --fraction;
        }
        value = small;
    } else {
        while (fraction > 0 && value % 10 == 0) {
            value /= 10;
            --fraction;
        }
    }
    const Int magnitude = value < 0 ? -value : value;
    int digits = 0;
    while (digits < kPowerCount && magnitude >= kPowers[size_t(digits)])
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
    // One pass over the bytes, checking and reading together: what Parse
    // gives, zeros after the point held back until a digit follows them.
    const char* const p = text.data();
    const qsizetype n = text.size();
    qsizetype i = 0;
    const bool negative = n > 0 && p[0] == '-';
    if (negative)
        ++i;
    Decimal d;
    bool afterPoint = false;
    int heldZeros = 0;
    for (; i < n; ++i) {
        const char c = p[i];
        if (c == '.') {
            if (afterPoint)
                return false;
            afterPoint = true;
            continue;
        }
        if (c < '0' || c > '9')
            return false;
        if (afterPoint && c == '0') {
            ++heldZeros;
            continue;
        }
        for (; heldZeros > 0; --heldZeros) {
            ++d.fraction;
            if (d.digits > 0) {
                if (++d.digits > kMaxDigits || d.fraction > kMaxDigits)
                    return false;
                d.mantissa *= 10;
            }
        }
        if (afterPoint)
            ++d.fraction;
        if (d.digits == 0 && c == '0')
            continue;
        if (++d.digits > kMaxDigits || d.fraction > kMaxDigits)
            return false;
        d.mantissa = d.mantissa * 10 + (c - '0');
    }
    if (negative)
        d.mantissa = -d.mantissa;
    *out = d;
    return true;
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
