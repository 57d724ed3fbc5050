#include "formula/calc_text.h"

#include "core/text/gbk.h"

#include <charconv>
#include <climits>
#include <cmath>

namespace CalcText {

namespace {

// Number of QChar units of the character at i (2 for a surrogate pair).
inline qsizetype Units(QStringView s, qsizetype i)
{
    return (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) ? 2 : 1;
}

inline int WidthAt(QStringView s, qsizetype i)
{
    return s[i].unicode() < 0x80 ? 1 : 2;
}

} // namespace

QString MidBytes(QStringView text, int start, int count)
{
    if (start < 0)
        start = 0;
    const long long end = count < 0 ? LLONG_MAX : (long long)start + count;
    QString out;
    long long pos = 0;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = Units(text, i);
        const int w = WidthAt(text, i);
        if (pos >= end)
            break;
        if (pos >= start && pos + w <= end)
            out += text.mid(i, n);
        pos += w;
        i += n;
    }
    return out;
}

QString LeftBytes(QStringView text, int count)
{
    if (count < 0)
        return QString();
    return Gbk::Left(text, count);
}

QString RightBytes(QStringView text, int count)
{
    if (count < 0)
        return QString();
    const int width = Gbk::Width(text);
    if (count >= width)
        return text.toString();
    return MidBytes(text, width - count, -1);
}

int CompareBytes(const QString& a, const QString& b)
{
    bool ascii = true;
    for (QChar c : a)
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii)
        for (QChar c : b)
            if (c.unicode() >= 0x80) {
                ascii = false;
                break;
            }
    if (ascii)
        return QStringView(a).compare(QStringView(b), Qt::CaseSensitive);
    const QByteArray x = Gbk::Encode(a);
    const QByteArray y = Gbk::Encode(b);
    const qsizetype n = qMin(x.size(), y.size());
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char p = static_cast<unsigned char>(x[i]);
        const unsigned char q = static_cast<unsigned char>(y[i]);
        if (p != q)
            return p < q ? -1 : 1;
    }
    return x.size() == y.size() ? 0 : (x.size() < y.size() ? -1 : 1);
}

QString ReplaceAll(const QString& text, const QString& find, const QString& replace)
{
    if (find.isEmpty())
        return text;
    QString out;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(find, from);
        if (at < 0)
            break;
        out += QStringView(text).mid(from, at - from);
        out += replace;
        from = at + find.size();
    }
    out += QStringView(text).mid(from);
    return out;
}

namespace {

QString MoneyDigit(int digit, int position)
{
    static const char16_t* const digits[] = {u"", u"壹", u"贰", u"叁", u"肆",
                                             u"伍", u"陆", u"柒", u"捌", u"玖"};
    if (position < -2 || position > 11)
        return QString();
    const char16_t* unit = u"";
    switch (position) {
    case 0: unit = u"元"; break;
    case 1: case 5: case 9: unit = u"拾"; break;
    case 2: case 6: case 10: unit = u"佰"; break;
    case 3: case 7: case 11: unit = u"仟"; break;
    case 4: unit = u"万"; break;
    case 8: unit = u"亿"; break;
    case -1: unit = u"角"; break;
    case -2: unit = u"分"; break;
    }
    if (digit == 0)
        return (position == 0 || position == 4 || position == 8) ? QString::fromUtf16(unit)
                                                                  : QString();
    return QString::fromUtf16(digits[digit]) + QString::fromUtf16(unit);
}

} // namespace

QString MoneyToChinese(double amount)
{
    const QString sign = amount < -0.009 ? QStringLiteral("负") : QString();
    const double x = std::fabs(amount);
    if (!(x >= 0.005) || !std::isfinite(x))
        return QString();
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, 2);
    QString s = QString::fromLatin1(buf, r.ec == std::errc() ? r.ptr - buf : 0);
    s.remove(QLatin1Char('.'));
    const int n = int(s.size());
    QString out;
    bool leading = true;
    bool previousZero = false;
    for (int i = 0; i < n; ++i) {
        const int d = s[i].unicode() - '0';
        if (d < 0 || d > 9)
            continue;
        if (leading && d == 0)
            continue;
        leading = false;
        if (d != 0 && previousZero && !out.isEmpty())
            out += QStringLiteral("零");
        out += MoneyDigit(d, n - i - 3);
        previousZero = d == 0;
    }
    out.replace(QStringLiteral("亿万"), QStringLiteral("亿"));
    if (n > 0 && s[n - 1] == u'0')
        out += QStringLiteral("整");
    return sign + out;
}

QString NumberToChineseDigits(long long n)
{
    static const char16_t digits[] = u"○一二三四五六七八九";
    const QString t = QString::number(n);
    QString out;
    for (QChar c : t) {
        if (c.isDigit())
            out += QChar(digits[c.unicode() - '0']);
        else
            out += c;
    }
    return out;
}

} // namespace CalcText
