#include "core/text/gbk.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace Gbk {

namespace {

// Length in QChar units and the code point starting at i.
inline char32_t CodePointAt(QStringView s, qsizetype i, qsizetype* units)
{
    const QChar c = s[i];
    if (c.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
        *units = 2;
        return QChar::surrogateToUcs4(c, s[i + 1]);
    }
    *units = 1;
    return c.unicode();
}

} // namespace

int Width(QStringView s)
{
    int w = 0;
    for (qsizetype i = 0; i < s.size();) {
        qsizetype n;
        w += CharWidth(CodePointAt(s, i, &n));
        i += n;
    }
    return w;
}

qsizetype FitLength(QStringView s, int maxBytes)
{
    int w = 0;
    qsizetype i = 0;
    while (i < s.size()) {
        qsizetype n;
        const int cw = CharWidth(CodePointAt(s, i, &n));
        if (w + cw > maxBytes)
            break;
        w += cw;
        i += n;
    }
    return i;
}

QString Left(QStringView s, int maxBytes)
{
    return s.left(FitLength(s, maxBytes)).toString();
}

// GB18030 writes every GBK character as GBK does and every other character
// too, so nothing is lost and a GBK reader still reads the GBK part.
QByteArray Encode(QStringView s)
{
    QStringEncoder enc("GB18030");
    return enc.encode(s);
}

QString Decode(const QByteArray& bytes)
{
    QStringDecoder dec("GB18030");
    return dec.decode(bytes);
}

} // namespace Gbk
