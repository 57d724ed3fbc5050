#pragma once

#include <QString>

class CCaculate;
class CCaculateChild;

// The stock functions of formulas: "ch" + a field word + an optional number,
// with the arguments (codes, month, data file). They sum the quantity or
// amount of the P3 rows of a year file that meet the codes (items,
// warehouses, bill kinds, parties: "\"-separated parts, ";"-separated codes
// in each), the month and the word's movement:
//   fj received, fd issued, nj net, nd net reversed (bill lines of the
//   months); yjc, ydc the balance at the start of the month (earlier rows and
//   the opening rows); yjm, ydm at its end; the "d" words other than fd
//   reverse the sign.
// A word in lower case sums amounts, one with capitals quantities; a number
// after a lower-case word keeps sale lines only and, for 0, 1 and 2, sums
// the net sales, the sales before discount or the tax.
namespace ChStockFunction {

// 1 evaluated (value and type set), 0 not a stock function, -1 failed (the
// evaluator holds the error).
int Eval(CCaculate* evaluator, const QString& name, const QString& args, QString& value, int& type);

// The evaluation of a recognised function: word is the canonical word,
// lowerCase tells how it was written, number the digits after it.
int EvalStock(CCaculateChild* evaluator, bool lowerCase, const QString& word, const QString& number,
              const QString& args, QString& value, int& type);

} // namespace ChStockFunction
