#include "core/text/number_text.h"

#include "core/text/c_format.h"

bool IsNumberText(QStringView text, int maxIntDigits, int maxDecimals)
{
    // One pass (the formula tokenizer calls this for every number): count
    // the integer digits from the first non-zero one and the decimals up to
    // the last non-zero one.
    const qsizetype n = text.size();
    qsizetype i = n > 0 && text[0] == u'-' ? 1 : 0;
    qsizetype intDigits = 0;
    qsizetype decimals = 0;
    qsizetype fraction = -1;   // digits after the point so far; -1 before it
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'.') {
            if (fraction >= 0)
                return false;
            fraction = 0;
        } else if (!IsCDigit(c)) {
            return false;
        } else if (fraction >= 0) {
            ++fraction;
            if (c != u'0')
                decimals = fraction;
        } else if (intDigits > 0 || c != u'0') {
            ++intDigits;
        }
    }
    return (maxIntDigits <= 0 || intDigits <= maxIntDigits)
        && (maxDecimals <= 0 || decimals <= maxDecimals);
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
