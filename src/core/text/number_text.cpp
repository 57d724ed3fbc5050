#include "core/text/number_text.h"

#include "core/text/c_format.h"

bool IsNumberText(const QString& text, int maxIntDigits, int maxDecimals)
{
    QStringView s(text);
    if (s.lastIndexOf(u'-') > 0)
        return false;
    if (s.startsWith(u'-'))
        s = s.mid(1);
    if (s.startsWith(u"0."))
        s = s.mid(1);

    const qsizetype point = s.indexOf(u'.');
    QStringView intPart = point >= 0 ? s.left(point) : s;
    QStringView fraction = point >= 0 ? s.mid(point + 1) : QStringView();
    for (QChar c : intPart)
        if (!IsCDigit(c))
            return false;
    for (QChar c : fraction)
        if (!IsCDigit(c))
            return false;

    while (!intPart.isEmpty() && intPart.front() == u'0')
        intPart = intPart.mid(1);
    while (!fraction.isEmpty() && fraction.back() == u'0')
        fraction.chop(1);

    return (maxIntDigits <= 0 || intPart.size() <= maxIntDigits)
        && (maxDecimals <= 0 || fraction.size() <= maxDecimals);
}

int TextToInt(const QString& text)
{
    return IsNumberText(text, -1, -1) ? ScanInt(text) : 0;
}

long TextToLong(const QString& text)
{
    return TextToInt(text);
}

double TextToDouble(const QString& text)
{
    return IsNumberText(text, -1, -1) ? ScanDouble(text) : 0.0;
}

bool IsAllDigits(const QString& text)
{
    for (QChar c : text)
        if (!IsCDigit(c))
            return false;
    return true;
}

bool IsClassCodeText(const QString& code, int maxSeparators, QChar separator)
{
    if (code.isEmpty())
        return true;
    if (code.front() == separator || code.back() == separator)
        return false;
    int separators = 0;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == separator) {
            const QChar next = code[i + 1];   // never past the end: the code does not end with it
            if (next == separator || next == u'0')
                return false;
            ++separators;
        } else if (!IsCDigit(c)) {
            return false;
        }
    }
    return maxSeparators < 0 || separators <= maxSeparators;
}
