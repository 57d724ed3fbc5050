#include "formula/calc_number.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <string>

namespace CalcNumber {

namespace {

inline bool IsCSpace(char16_t c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

inline bool IsDigit(char16_t c) { return c >= '0' && c <= '9'; }

// Writes |value| with a fixed number of decimals into out (no sign for zero).
std::string FixedText(double value, int decimals)
{
    std::string out(400 + decimals, '\0');
    auto r = std::to_chars(out.data(), out.data() + out.size(), value,
                           std::chars_format::fixed, decimals);
    out.resize(r.ec == std::errc() ? r.ptr - out.data() : 0);
    return out;
}

} // namespace

double ReadDouble(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && IsCSpace(text[i].unicode()))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Gather the characters a decimal number can be made of.
    char buf[512];
    int len = 0;
    while (i < n && len < int(sizeof buf)) {
        const char16_t c = text[i].unicode();
        if (!(IsDigit(c) || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-'))
            break;
        buf[len++] = char(c);
        ++i;
    }
    if (len == 0 || buf[0] == '+' || buf[0] == '-')
        return 0.0;
    double v = 0.0;
    auto r = std::from_chars(buf, buf + len, v, std::chars_format::general);
    if (r.ptr == buf)
        return 0.0;
    if (r.ec == std::errc::result_out_of_range) {
        // Too large gives infinity, too small gives zero, as strtod does.
        int exp = 0;
        for (const char* p = buf; p < r.ptr; ++p)
            if (*p == 'e' || *p == 'E') {
                exp = std::atoi(p + 1);
                break;
            }
        v = exp > 0 ? HUGE_VAL : 0.0;
    }
    return negative ? -v : v;
}

int ReadInt(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && IsCSpace(text[i].unicode()))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    long long v = 0;
    while (i < n && IsDigit(text[i].unicode())) {
        if (v <= INT_MAX)
            v = v * 10 + (text[i].unicode() - '0');
        ++i;
    }
    if (negative)
        v = -v;
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return int(v);
}

bool IsNumberText(QStringView text)
{
    qsizetype i = 0;
    if (!text.isEmpty() && text[0] == u'-')
        i = 1;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == '.') {
            if (point)
                return false;
            point = true;
        } else if (!IsDigit(c)) {
            return false;
        }
    }
    return true;
}

int TextToInt(QStringView text)
{
    return IsNumberText(text) ? ReadInt(text) : 0;
}

double RoundTo(double value, int decimals)
{
    if (decimals < 0 || !std::isfinite(value))
        return value;
    value += value >= 0 ? 1e-10 : -1e-10;
    const std::string t = FixedText(value, decimals);
    double v = 0.0;
    std::from_chars(t.data(), t.data() + t.size(), v);
    return v;
}

QString Format(double value, int minDecimals, int maxDecimals)
{
    if (minDecimals < 0)
        minDecimals = 0;
    if (maxDecimals < minDecimals)
        maxDecimals = minDecimals;
    // Beyond this no double has digits left to show.
    if (maxDecimals > 340)
        maxDecimals = 340;
    if (minDecimals > maxDecimals)
        minDecimals = maxDecimals;
    if (!std::isfinite(value))
        return QString();
    const double v = RoundTo(value, maxDecimals);
    if (std::fabs(v) <= 1e-7)
        return QString();
    const bool negative = v < -1e-7;
    std::string t = FixedText(std::fabs(v), maxDecimals);
    const auto point = t.find('.');
    if (point != std::string::npos) {
        size_t keep = t.size();
        while (keep > point + 1 + minDecimals && t[keep - 1] == '0')
            --keep;
        if (keep == point + 1)
            keep = point;
        t.resize(keep);
    }
    QString out;
    out.reserve(int(t.size()) + 1);
    if (negative)
        out += QLatin1Char('-');
    out += QLatin1StringView(t.data(), qsizetype(t.size()));
    return out;
}

QString Canonical(double value)
{
    return Format(value, 0, 6);
}

QString Fixed6(double value)
{
    std::string t(400, '\0');
    auto r = std::to_chars(t.data(), t.data() + t.size(), value, std::chars_format::fixed, 6);
    t.resize(r.ec == std::errc() ? r.ptr - t.data() : 0);
    return QString::fromLatin1(t.data(), qsizetype(t.size()));
}

} // namespace CalcNumber
