/*
 * Converts column letters, which count in base 26 without a zero digit, and steps numbers at the
 * end of codes as text, so leading zeros survive.
 */
#include "core/text/column_letters.h"

#include "core/text/c_format.h"

QString ColumnIndexToLetters(int index)
{
    QString s;
    if (index < 0)
        return s;
    long long n = index;
    for (;;) {
        s.prepend(QChar(u'A' + int(n % 26)));
        // The minus 1 makes up for the missing zero: 27 writes B, then 27 / 26 - 1 = 0 writes A,
        // giving "AB".
        n = n / 26 - 1;
        if (n < 0)
            break;
    }
    return s;
}

int ColumnLettersToIndex(const QString& letters)
{
    int n = 0;
    for (QChar c : letters)
        n = 26 * n + (c.unicode() - u'A' + 1);
    return n - 1;
}

bool StepTrailingNumber(QString& code, bool bUp)
{
    qsizetype start = code.size();
    while (start > 0 && IsCDigit(code[start - 1]))
        --start;
    if (start == code.size())
        return false;
    QString digits = code.mid(start);
    qsizetype i = digits.size() - 1;
    for (;; --i) {
        // Work is done on a copy of the digits, so returning here leaves code untouched.
        if (i < 0)
            return false;   // carry or borrow out of the run
        const char16_t d = digits[i].unicode();
        if (bUp) {
            if (d != u'9') {
                digits[i] = QChar(d + 1);
                break;
            }
            digits[i] = u'0';
        } else {
            if (d != u'0') {
                digits[i] = QChar(d - 1);
                break;
            }
            digits[i] = u'9';
        }
    }
    code = code.left(start) + digits;
    return true;
}
