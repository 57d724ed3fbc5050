/*
 * Cuts and compares texts by their width in GBK bytes while working on UTF-16 strings. The three
 * cutting functions take whole characters only, so a result can be narrower than asked; RightBytes
 * turns its request into a start offset for MidBytes.
 */
#include "formula/calc_text.h"

#include "core/text/gbk.h"

#include <climits>

namespace CalcText {

QString MidBytes(QStringView text, int start, int count)
{
    if (start < 0)
        start = 0;
    // Skip the characters before start, and one that straddles it.
    qsizetype from = Gbk::FitLength(text, start);
    long long pos = Gbk::Width(text.left(from));
    // Here the character at from straddles start. For "a中b" with start 2, pos is 1, so 中 is
    // skipped and pos becomes 3; a surrogate pair is skipped whole.
    if (pos < start && from < text.size()) {
        const bool pair = text[from].isHighSurrogate() && from + 1 < text.size()
                          && text[from + 1].isLowSurrogate();
        from += pair ? 2 : 1;
        pos += 2;
    }
    const QStringView rest = text.mid(from);
    if (count < 0)
        return rest.toString();
    // The skipped half counts against the range: with count 2 above, room is 2 + 2 - 3 = 1, giving
    // "b". The 64-bit sum cannot overflow.
    const long long room = (long long)start + count - pos;
    return Gbk::Left(rest, room > INT_MAX ? INT_MAX : int(room));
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
    // ASCII code units equal their GBK bytes, so this gives the same order without encoding either
    // text.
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

} // namespace CalcText
