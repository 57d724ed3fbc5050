#include "core/text/c_format.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <string>

namespace {

// No double has fraction digits beyond this many (the smallest one has
// 1074); further decimals are zeros.
constexpr int kExactDecimals = 1100;

// Whether a text that a double cannot hold (from_chars said out of range)
// is too large rather than too small: its first significant digit stands
// left of the point once the exponent is applied.
bool TooLarge(const char* begin, const char* end)
{
    const char* p = begin;
    long long magnitude = 0;   // decimal position of the first significant digit
    bool found = false;
    long long intDigits = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
        if (found || *p != '0') {
            found = true;
            ++intDigits;
        }
    }
    if (found) {
        magnitude = intDigits - 1;
    } else if (p < end && *p == '.') {
        ++p;
        long long zeros = 0;
        while (p < end && *p == '0') {
            ++zeros;
            ++p;
        }
        magnitude = -(zeros + 1);
    }
    while (p < end && *p != 'e' && *p != 'E')
        ++p;
    long long exponent = 0;
    if (p < end) {
        ++p;
        bool negative = false;
        if (p < end && (*p == '+' || *p == '-'))
            negative = *p++ == '-';
        for (; p < end && *p >= '0' && *p <= '9'; ++p)
            if (exponent < LLONG_MAX / 20)
                exponent = exponent * 10 + (*p - '0');
        if (negative)
            exponent = -exponent;
    }
    return magnitude + exponent > 0;
}

inline bool IsNumberChar(char16_t u)
{
    return (u >= u'0' && u <= u'9') || u == u'.' || u == u'e' || u == u'E' || u == u'+' || u == u'-';
}


// Skips the leading white space and one sign; the position after them.
qsizetype SkipSpaceAndSign(QStringView text, bool& negative)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && IsCSpace(text[i]))
        ++i;
    negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    return i;
}

} // namespace

QString PrintFixed(double value, int decimals)
{
    if (decimals < 0)
        decimals = 6;
    const int prec = decimals > kExactDecimals ? kExactDecimals : decimals;
    // Room for DBL_MAX's 309 integer digits, the sign, the point and prec.
    char buf[320 + kExactDecimals];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, prec);
    if (r.ec != std::errc())
        return QString();
    const qsizetype length = r.ptr - buf;
    if (decimals == prec)
        return QString::fromLatin1(buf, length);
    QString s(length + (decimals - prec), u'0');
    for (qsizetype i = 0; i < length; ++i)
        s[i] = QLatin1Char(buf[i]);
    return s;
}

int ScanInt(QStringView text, bool* ok)
{
    const qsizetype n = text.size();
    bool negative = false;
    qsizetype i = SkipSpaceAndSign(text, negative);
    long long v = 0;
    bool any = false;
    for (; i < n && IsCDigit(text[i]); ++i) {
        any = true;
        if (v <= INT_MAX)
            v = v * 10 + (text[i].unicode() - u'0');
    }
    if (ok)
        *ok = any;
    if (negative)
        v = -v;
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return int(v);
}

double ScanDouble(QStringView text, bool* ok)
{
    if (ok)
        *ok = false;
    const qsizetype n = text.size();
    bool negative = false;
    qsizetype i = SkipSpaceAndSign(text, negative);
    // A decimal number starts with a digit or the point; this also keeps
    // "inf", "nan" and a second sign out.
    if (i >= n || !(IsCDigit(text[i]) || text[i] == u'.'))
        return 0.0;
    // Latin-1 copy of the characters a decimal number is made of; from_chars
    // then takes the longest number among them. Long runs go to the heap.
    char small[64];
    std::string large;
    char* buf = small;
    qsizetype length = 0;
    for (; i < n && IsNumberChar(text[i].unicode()); ++i) {
        if (length == qsizetype(sizeof small)) {
            large.assign(small, sizeof small);
            for (; i < n && IsNumberChar(text[i].unicode()); ++i)
                large.push_back(char(text[i].unicode()));
            buf = large.data();
            length = qsizetype(large.size());
            break;
        }
        buf[length++] = char(text[i].unicode());
    }

    double v = 0.0;
    const auto r = std::from_chars(buf, buf + length, v, std::chars_format::general);
    if (r.ptr == buf)
        return 0.0;
    if (r.ec == std::errc::result_out_of_range)
        v = TooLarge(buf, r.ptr) ? HUGE_VAL : 0.0;
    if (ok)
        *ok = true;
    return negative ? -v : v;
}
