/*
 * Cuts, trims and replaces text in independent functions that share no state. TrimText edits its
 * argument in place, ReplaceAllWithin writes through a pointer, and the others return their
 * result. Positions are UTF-16 units, except that the GBK overload of DropTrailingLeadByte steps
 * through bytes.
 */
#include "core/text/text_helpers.h"

#include "core/text/c_format.h"

QString TextBeforeLast(const QString& text, QChar ch)
{
    const qsizetype i = text.lastIndexOf(ch);
    return i < 0 ? QString() : text.left(i);
}

QString ReplaceAll(const QString& text, const QString& find, const QString& replace)
{
    // QString::replace would insert the replacement around every character if find were empty.
    if (find.isEmpty())
        return text;
    QString out = text;
    out.replace(find, replace);
    return out;
}

bool ReplaceAllWithin(const QString& text, const QString& find, const QString& replace, qsizetype maxLength,
                      QString* out)
{
    qint64 length = text.size();
    if (!find.isEmpty()) {
        const qint64 growth = qint64(replace.size()) - find.size();
        // Stepping past the whole match counts the same non-overlapping occurrences that
        // ReplaceAll replaces: "aaaa" holds "aa" twice.
        for (qsizetype at = text.indexOf(find); at >= 0; at = text.indexOf(find, at + find.size())) {
            length += growth;
            if (length > maxLength)
                return false;
        }
    }
    if (length > maxLength)
        return false;
    *out = ReplaceAll(text, find, replace);
    return true;
}

bool TrimText(QString& text, int mode)
{
    switch (mode) {
    case 1: {
        qsizetype i = 0;
        while (i < text.size() && IsCSpace(text[i]))
            ++i;
        text.remove(0, i);
        break;
    }
    case 2: {
        qsizetype n = text.size();
        while (n > 0 && IsCSpace(text[n - 1]))
            --n;
        text.truncate(n);
        break;
    }
    // Only the blank itself goes; TABs and line breaks stay.
    case 3:
        text.remove(u' ');
        break;
    default:
        break;
    }
    for (QChar c : text)
        if (!IsCSpace(c))
            return false;
    return true;
}

QString TrimCharSet(const QString& text, const QString& chars)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && chars.contains(text[begin]))
        ++begin;
    while (end > begin && chars.contains(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

QByteArray DropTrailingLeadByte(const QByteArray& gbk)
{
    qsizetype i = 0;
    while (i < gbk.size()) {
        // The walk has to start at the front, because a second byte can also be 0x80 or above and
        // the last byte alone does not tell which half it is. B0 A1 B0 steps from 0 to 2, finds no
        // partner and keeps two bytes.
        if (static_cast<unsigned char>(gbk[i]) >= 0x80) {
            if (i + 1 >= gbk.size())
                return gbk.left(i);
            i += 2;
        } else {
            ++i;
        }
    }
    return gbk;
}

QString DropTrailingLeadByte(const QString& text)
{
    if (!text.isEmpty() && text.back().isHighSurrogate())
        return text.left(text.size() - 1);
    return text;
}

QString LeftCharacters(const QString& text, int count)
{
    qsizetype i = 0;
    // A surrogate without its partner counts as one character, and a count of 0 or less gives the
    // empty text.
    for (int n = 0; n < count && i < text.size(); ++n)
        i += (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2 : 1;
    return text.left(i);
}
