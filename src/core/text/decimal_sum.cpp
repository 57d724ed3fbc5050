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

// 10^0 .. 10^(count - 1) in T.
template <typename T, int count>
constexpr std::array<T, count> PowersOfTen()
{
    std::array<T, count> p{};
    p[0] = 1;
    for (int n = 1; n < count; ++n)
        p[n] = p[n - 1] * 10;
    return p;
}

// 10^0 .. 10^38, the powers an Int holds.
constexpr int kPowerCount = 39;
constexpr std::array<Int, kPowerCount> kPowers = PowersOfTen<Int, kPowerCount>();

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
    // Digit by digit, within 64 bits where the value fits (a division of
    // 128 bits is a call).
    const auto write = [&p, fraction](auto v) {
        int place = 0;
        bool shown = false;
        for (; place < fraction; ++place) {
            const int digit = int(v % 10);
            v /= 10;
            if (digit != 0 || shown) {
                *--p = char('0' + digit);
                shown = true;
            }
        }
        if (shown)
            *--p = '.';
        do {
            *--p = char('0' + int(v % 10));
            v /= 10;
        } while (v > 0);
    };
    if (value <= std::numeric_limits<quint64>::max())
        write(quint64(value));
    else
        write(value);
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

// ParsePlain for a text of at most 19 bytes: no more than 19 digits, read
// within 64 bits and within every limit of the exact sum.
bool ParseShortPlain(const char* p, qsizetype n, Number* out)
{
    qsizetype i = 0;
    const bool negative = n > 0 && p[0] == '-';
    if (negative)
        ++i;
    while (i < n && p[i] == '0')
        ++i; // leading zeros carry nothing
    quint64 mantissa = 0;
    int digits = 0;
    for (; i < n; ++i) {
        const unsigned digit = unsigned(static_cast<unsigned char>(p[i])) - '0';
        if (digit > 9)
            break;
        mantissa = mantissa * 10 + digit;
        ++digits;
    }
    int fraction = 0;
    if (i < n) {
        if (p[i] != '.')
            return false;
        // Zeros after the point are held back until a digit follows them:
        // trailing ones carry nothing.
        int heldZeros = 0;
        for (++i; i < n; ++i) {
            const unsigned digit = unsigned(static_cast<unsigned char>(p[i])) - '0';
            if (digit > 9)
                return false;
            if (digit == 0) {
                ++heldZeros;
                continue;
            }
            const int step = heldZeros + 1;
            mantissa = mantissa * quint64(kPowers[size_t(step)]) + digit;
            fraction += step;
            digits = digits > 0 ? digits + step : 1;
            heldZeros = 0;
        }
    }
    const Int value = Int(mantissa);
    *out = {negative ? -value : value, fraction, digits};
    return true;
}

// 10^0 .. 10^18, the powers a qint64 holds.
constexpr int kSmallPowerCount = 19;
constexpr std::array<qint64, kSmallPowerCount> kSmallPowers = PowersOfTen<qint64, kSmallPowerCount>();

// The decimal digits of n (none for 0): its bit length gives the count
// or one more.
int DigitCount(quint64 n)
{
    if (n == 0)
        return 0;
    // 1233 / 4096 is just above log10(2).
    const int guess = ((64 - __builtin_clzll(n)) * 1233) >> 12;
    return guess + (n >= quint64(kSmallPowers[size_t(guess)]) ? 1 : 0);
}

// SumExact followed by Normalize where both numbers, aligned at the longer
// fraction, have at most 18 digits, as nearly every sum has: the same
// result within 64 bits. False, with *out unchanged, for any other sum.
bool SumSmall(const Decimal& a, const Decimal& add, int scale, int decimals, Decimal* out)
{
    if (decimals < 0)
        return false;
    const int bFraction = add.fraction + scale;
    int fraction = qMax(a.fraction, bFraction);
    const int aShift = fraction - a.fraction;
    const int bShift = fraction - bFraction;
    if (fraction >= kSmallPowerCount || a.digits + aShift >= kSmallPowerCount
        || add.digits + bShift >= kSmallPowerCount)
        return false;
    // Each term below 10^18: the sum stays below 2 * 10^18.
    qint64 sum =
        qint64(a.mantissa) * kSmallPowers[size_t(aShift)] + qint64(add.mantissa) * kSmallPowers[size_t(bShift)];
    if (fraction > decimals) {
        const qint64 unit = kSmallPowers[size_t(fraction - decimals)];
        const qint64 rest = sum % unit;
        qint64 rounded = sum / unit;
        if ((rest < 0 ? -rest : rest) * 2 >= unit)
            rounded += sum < 0 ? -1 : 1;
        sum = rounded;
        fraction = decimals;
    }
    while (fraction > 0 && sum % 10 == 0) {
        sum /= 10;
        --fraction;
    }
    *out = {sum, fraction, DigitCount(quint64(sum < 0 ? -sum : sum))};
    return true;
}

} // namespace

bool Parse(QStringView text, Number* out)
{
    return ParseView(text, out);
}

bool ParsePlain(QLatin1StringView text, Number* out)
{
    if (text.size() <= 19)
        return ParseShortPlain(text.data(), text.size(), out);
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
    if (m_exact && SumSmall(m_value, add, scale, decimals, &m_value)) {
        m_textCurrent = false;
        m_text.clear();
        return;
    }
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
