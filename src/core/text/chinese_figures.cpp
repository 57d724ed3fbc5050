/*
 * Spells amounts and whole numbers in Chinese figures. An amount is rounded to a string of fen,
 * and each digit is then turned into figure and unit by its distance from the end.
 */
#include "core/text/chinese_figures.h"

#include "core/text/c_format.h"

#include <cmath>

QString ChineseMoneyDigit(int digit, int position)
{
    static const char16_t* const kDigits[] = {u"", u"壹", u"贰", u"叁", u"肆", u"伍",
                                              u"陆", u"柒", u"捌", u"玖"};
    if (position < -2 || position > 11 || digit < 0 || digit > 9)
        return QString();
    QString unit;
    switch (position) {
    case -2: unit = QStringLiteral("分"); break;
    case -1: unit = QStringLiteral("角"); break;
    case 0: unit = QStringLiteral("元"); break;
    case 4: unit = QStringLiteral("万"); break;
    case 8: unit = QStringLiteral("亿"); break;
    case 1: case 5: case 9: unit = QStringLiteral("拾"); break;
    case 2: case 6: case 10: unit = QStringLiteral("佰"); break;
    default: unit = QStringLiteral("仟"); break;
    }
    // These units close a group of digits, so they appear even after a zero: 10 gives 壹拾元.
    if (digit == 0)
        return (position == 0 || position == 4 || position == 8) ? unit : QString();
    return QString::fromUtf16(kDigits[digit]) + unit;
}

QString MoneyToChinese(double amount)
{
    const QString sign = amount < -0.009 ? QStringLiteral("负") : QString();
    const double x = amount < 0 ? -amount : amount;
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(x >= 0.005) || !std::isfinite(x))
        return QString();

    const QString s = PrintFixed(x, 2).remove(u'.');
    const qsizetype n = s.size();
    QString out;
    bool leading = true;
    for (qsizetype i = 0; i < n; ++i) {
        const int digit = s[i].unicode() - u'0';
        // The last two digits are 角 and 分: 1234.5 becomes "123450", whose first digit gets
        // position 3, 仟.
        const int position = int(n - i - 3);
        if (leading && digit == 0)
            continue;
        leading = false;
        // Only the last zero of a run precedes a nonzero digit, so 1005 gets a single 零: 壹仟零伍元整.
        if (digit != 0 && i > 0 && s[i - 1] == u'0' && !out.isEmpty())
            out += QStringLiteral("零");
        out += ChineseMoneyDigit(digit, position);
    }
    // With positions 4 to 7 all zero, 万 directly follows 亿: 壹亿万元 becomes 壹亿元.
    out.replace(QStringLiteral("亿万"), QStringLiteral("亿"));
    if (s.endsWith(u'0'))
        out += QStringLiteral("整");
    return sign + out;
}

QString NumberToChineseDigits(qint64 n)
{
    static const char16_t kFigures[] = u"○一二三四五六七八九";
    QString s = QString::number(n);
    for (QChar& c : s)
        if (IsCDigit(c))
            c = QChar(kFigures[c.unicode() - u'0']);
    return s;
}
