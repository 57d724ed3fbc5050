#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

// Reading and checking numbers and codes typed as text.

// A plain decimal number: optional leading "-", digits, at most one ".".
// Leading zeros of the integer part and trailing zeros of the fraction do
// not count against the limits; a limit of 0 or less is no limit. The
// empty text, "-", "." and "-." pass (they are numbers being typed).
bool IsNumberText(QStringView text, int maxIntDigits, int maxDecimals);

// The number in the text when IsNumberText accepts it, otherwise 0.
// TextToInt("12.7") is 12, TextToInt("1a") is 0.
int TextToInt(const QString& text);
long TextToLong(const QString& text);
double TextToDouble(const QString& text);

// Every character is a decimal digit (true for the empty text).
bool IsAllDigits(const QString& text);

// A hierarchical code such as 01-3-12: digits and separators only, no
// separator at either end or twice in a row, every segment but the first
// starting with 1 to 9, and at most maxSeparators separators (negative:
// any number). The empty text passes.
bool IsClassCodeText(const QString& code, int maxSeparators, QChar separator = u'-');
