#include "core/text/c_format.h"

#include <charconv>
#include <climits>
#include <string>

QString PrintFixed(double value, int decimals)
{
    if (decimals < 0)
        decimals = 6;
    // Large enough for DBL_MAX with a generous number of decimals.
    char buf[400 + 64];
    const int prec = decimals > 60 ? 60 : decimals;
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, prec);
    if (r.ec != std::errc())
        return QString();
    QString s = QString::fromLatin1(buf, r.ptr - buf);
    if (decimals > prec)
        s += QString(decimals - prec, u'0');
    return s;
}

namespace {

// Latin-1 copy of the number-like head of a text, white space skipped.
std::string NumberHead(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && IsCSpace(text[i]))
        ++i;
    std::string out;
    for (; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u >= 0x80 || IsCSpace(text[i]))
            break;
        out.push_back(char(u));
    }
    return out;
}

} // namespace

int ScanInt(QStringView text, bool* ok)
{
    const std::string s = NumberHead(text);
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    long long v = 0;
    bool any = false;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        any = true;
        if (v <= LLONG_MAX / 20)
            v = v * 10 + (s[i] - '0');
    }
    if (ok)
        *ok = any;
    if (!any)
        return 0;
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
    const std::string s = NumberHead(text);
    size_t start = 0;
    if (!s.empty() && s[0] == '+') {
        start = 1;
        if (s.size() > 1 && (s[1] == '+' || s[1] == '-')) {   // "+-1" is no number
            if (ok)
                *ok = false;
            return 0.0;
        }
    }
    double v = 0;
    const auto r = std::from_chars(s.data() + start, s.data() + s.size(), v);
    if (ok)
        *ok = r.ec == std::errc();
    return r.ec == std::errc() ? v : 0.0;
}
