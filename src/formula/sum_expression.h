#pragma once

#include <QString>
#include <QStringList>

// The sum of the numbers among texts as a calculator expression: each text
// without its thousands separators (",") and blanks, kept when it is a
// number, the kept ones joined by "+" ("1,000", "2", "abc" give "1000+2").
// A text without a digit ("-", ".") is no number here.
QString SumExpression(const QStringList& texts);
