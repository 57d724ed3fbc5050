#include "core/text/number_format.h"

#include "core/text/c_format.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>

double RoundTo(double value, int decimals)
{
    if (decimals < 0 || !std::isfinite(value))
        return value;
    // Written with "%.*lf" and read back; beyond 1100 decimals every double
    // is written exactly, so more change nothing.
    if (decimals > 1100)
        decimals = 1100;
    const double nudged = value + 1e-10 * (value >= 0 ? 1.0 : -1.0);
    char buf[320 + 1100];
    const auto w = std::to_chars(buf, buf + sizeof buf, nudged, std::chars_format::fixed, decimals);
    double v = 0.0;
    std::from_chars(buf, w.ptr, v, std::chars_format::fixed);
    return v;
}

namespace {

// Drops the zeros after the decimal point beyond keepDecimals, and the point
// itself when no decimal is left.
void DropTrailingZeros(QString& t, int keepDecimals)
{
    const qsizetype point = t.indexOf(u'.');
    if (point < 0)
        return;
    while (t.size() - point - 1 > keepDecimals && t.endsWith(u'0'))
        t.chop(1);
    if (t.endsWith(u'.'))
        t.chop(1);
}

} // namespace

namespace {

constexpr int kFastDecimals = 9;
constexpr quint64 kPow10[] = {1ULL,
                              10ULL,
                              100ULL,
                              1000ULL,
                              10000ULL,
                              100000ULL,
                              1000000ULL,
                              10000000ULL,
                              100000000ULL,
                              1000000000ULL,
                              10000000000ULL,
                              100000000000ULL,
                              1000000000000ULL,
                              10000000000000ULL,
                              100000000000000ULL,
                              1000000000000000ULL};
// Below this many units a number of at most 15 significant digits goes to
// the nearest double and back to the same digits.
constexpr quint64 kFastUnits = kPow10[15];

// The value as RoundTo(value, decimals) leaves it, as a count of
// 10^-decimals units and a sign: the nudged value times 10^decimals, worked
// out exactly in integers and rounded half to even as the C library writes
// it. False where the general path is needed: a value that is not finite,
// more than kFastDecimals decimals, or kFastUnits units or more.
bool RoundedUnits(double value, int decimals, quint64* units, bool* negative)
{
    if (decimals > kFastDecimals || !std::isfinite(value))
        return false;
    const double nudged = value + 1e-10 * (value >= 0 ? 1.0 : -1.0);
    *negative = std::signbit(nudged);
    const quint64 bits = std::bit_cast<quint64>(nudged) & ~(quint64(1) << 63);
    const int exponent = int(bits >> 52);
    quint64 mantissa = bits & ((quint64(1) << 52) - 1);
    // |nudged| is mantissa / 2^shift.
    int shift = 1074;
    if (exponent != 0) {
        mantissa |= quint64(1) << 52;
        shift = 1075 - exponent;
    }
    if (shift <= 0)
        return false; // 2^52 or more
    if (shift >= 128) {
        *units = 0; // far below half a unit
        return true;
    }
    using U128 = unsigned __int128;
    const U128 scaled = U128(mantissa) * kPow10[decimals];
    U128 whole = scaled >> shift;
    const U128 rest = scaled - (whole << shift);
    const U128 half = U128(1) << (shift - 1);
    if (rest > half || (rest == half && (whole & 1) != 0))
        ++whole;
    if (whole >= kFastUnits)
        return false;
    *units = quint64(whole);
    return true;
}

// FormatNumber over the digits of the rounded value: `digits` holds the
// integer digits then the kept fraction digits, `integers` of them before
// the point; `grouped` puts the separators between thousands.
QString Lay(const char* digits, int size, int integers, bool negative, int width, bool grouped)
{
    const int sign = negative ? 1 : 0;
    const int text = size + (size > integers ? 1 : 0);
    if (width > 0 && text + sign > width)
        return QString(width, u'*');
    int groups = grouped ? (integers - 1) / 3 : 0;
    if (width > 0 && text + groups + sign > width)
        groups = 0; // the separators do not fit
    const int length = std::max(text + groups + sign, width);
    QString r(length, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(r.data());
    char16_t* end = out + length;
    char16_t* at = end - (text + groups + sign);
    std::fill(out, at, u' ');
    if (negative)
        *at++ = u'-';
    for (int i = 0; i < integers; ++i) {
        if (groups > 0 && i > 0 && (integers - i) % 3 == 0)
            *at++ = u',';
        *at++ = char16_t(digits[i]);
    }
    if (size > integers) {
        *at++ = u'.';
        for (int i = integers; i < size; ++i)
            *at++ = char16_t(digits[i]);
    }
    return r;
}

// The general path: the value rounded and written with every digit.
QString FormatNumberInGeneral(double value, int width, int minDecimals, int maxDecimals, bool grouped)
{
    const double v = RoundTo(value, maxDecimals);
    if (AbsDouble(v) <= 1e-7)
        return QString(width, u' ');
    const QString t = PrintFixed(AbsDouble(v), maxDecimals);
    const qsizetype point = t.indexOf(u'.');
    const qsizetype integers = point >= 0 ? point : t.size();
    qsizetype size = t.size();
    if (point >= 0) {
        while (size - point - 1 > minDecimals && t[size - 1] == u'0')
            --size;
        if (size == point + 1)
            --size;
    }
    // Digits only: the point comes back in Lay.
    QByteArray digits = t.left(size).toLatin1();
    if (point >= 0 && size > point)
        digits.remove(point, 1);
    return Lay(digits.constData(), int(digits.size()), int(integers), v < -1e-7, width, grouped);
}

QString FormatNumberGrouped(double value, int width, int minDecimals, int maxDecimals, bool grouped)
{
    width = std::abs(width);
    if (minDecimals < 0)
        minDecimals = 0;
    if (maxDecimals < minDecimals)
        maxDecimals = minDecimals;

    quint64 units = 0;
    bool negative = false;
    if (!RoundedUnits(value, maxDecimals, &units, &negative))
        return FormatNumberInGeneral(value, width, minDecimals, maxDecimals, grouped);
    // Within 1e-7 of zero: the units are at most 10^-7 of a whole.
    if (units == 0 || (maxDecimals >= 7 && units <= kPow10[maxDecimals - 7]))
        return QString(width, u' ');

    // The digits, the fraction's trailing zeros dropped down to minDecimals.
    char buffer[32];
    char* end = buffer + sizeof buffer;
    char* at = end;
    int decimals = maxDecimals;
    quint64 rest = units;
    while (decimals > minDecimals && rest % 10 == 0) {
        rest /= 10;
        --decimals;
    }
    for (int i = 0; i < decimals; ++i) {
        *--at = char('0' + rest % 10);
        rest /= 10;
    }
    int integers = 0;
    do {
        *--at = char('0' + rest % 10);
        rest /= 10;
        ++integers;
    } while (rest != 0);
    return Lay(at, int(end - at), integers, negative, width, grouped);
}

} // namespace

QString FormatNumber(double value, int width, int minDecimals, int maxDecimals)
{
    return FormatNumberGrouped(value, width, minDecimals, maxDecimals, true);
}

QString FormatUngroupedNumber(double value, int minDecimals, int maxDecimals)
{
    return FormatNumberGrouped(value, 0, minDecimals, maxDecimals, false);
}

QString FormatIntNumber(int value, int width, int minDecimals, int maxDecimals)
{
    return FormatNumber(double(value), width, minDecimals, maxDecimals);
}

QString NumberToShortText(double value, int decimals, bool bKeepDecimals)
{
    int d = decimals < 0 ? 0 : decimals;
    if (d > 4)
        d = 4;
    QString t = (d > 0 && bKeepDecimals) ? PrintFixed(value, d) : PrintFixed(value, 4);
    DropTrailingZeros(t, d);
    return t;
}

bool FormatZeroPadded(int value, QString* out, int width, bool bShowZero)
{
    if (value == 0 && !bShowZero) {
        out->clear();
        return false;
    }
    const long long magnitude = value < 0 ? -static_cast<long long>(value) : value;
    QString s = QString::number(magnitude);
    bool ok = value >= 0;
    const int w = width < 0 ? 0 : width;
    if (s.size() > w) {
        s = s.right(w);
        ok = false;
    } else if (s.size() < w) {
        s = QString(w - s.size(), u'0') + s;
    }
    *out = s;
    return ok;
}

bool PadNumberText(QString* text, int width, bool bShowZero)
{
    return FormatZeroPadded(ScanInt(*text), text, width, bShowZero);
}

int SignWithTolerance(double x)
{
    if (x > 1e-7)
        return 1;
    if (x < -1e-7)
        return -1;
    return 0;
}

QString FormatPlainNumber(double value, int minDecimals, int maxDecimals)
{
    if (minDecimals < 0)
        minDecimals = 0;
    if (maxDecimals < minDecimals)
        maxDecimals = minDecimals;
    // Beyond this no double that is not written as the empty text has digits
    // left to show.
    if (maxDecimals > 340)
        maxDecimals = 340;
    if (minDecimals > maxDecimals)
        minDecimals = maxDecimals;
    if (!std::isfinite(value))
        return QString();
    // The cell text of the number, worked out in integers where it can be;
    // zero comes back as the null text.
    QString t = FormatNumberGrouped(value, 0, minDecimals, maxDecimals, false);
    return t.isEmpty() ? QString() : t;
}
