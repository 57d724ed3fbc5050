#pragma once

#include <QString>

// Amounts and numbers written in Chinese figures for business forms.

// The amount in capital figures: 1234.5 gives 壹仟贰佰叁拾肆元伍角整,
// -12 gives 负壹拾贰元整; below half a fen, infinity and NaN the empty text.
// Correct below one trillion yuan.
QString MoneyToChinese(double amount);

// The capital digit (none for 0) and the unit of the position: 0 元,
// 1/5/9 拾, 2/6/10 佰, 3/7/11 仟, 4 万, 8 亿, -1 角, -2 分. A zero digit
// gets only the units of positions 0, 4 and 8. Empty outside -2 to 11.
QString ChineseMoneyDigit(int digit, int position);

// n with each digit as ○一二三四五六七八九 (years on forms).
QString NumberToChineseDigits(qint64 n);
