#pragma once

#include <QString>
#include <QStringList>

class CCaculate;

// The syntax of a form's column formulas on top of the formula language:
// "#cN" is the value of the row's N-th shown column, "#cA:B" the sum of the
// columns A to B, and "@nn" the formula of the nn-th template column.
namespace ColumnFormula {

// The variable of a shown column: "#c" and its position + 1.
QString Variable(int shownPosition);

// Expands every "#cA:B" into "(#cA+#cA+1+...+#cB)", left to right; B is
// capped at maxColumns. Stops at the first ":" that is not such a range.
void ExpandColumnRanges(QString& text, int maxColumns);

// Replaces "@nn" (template position + 1, two digits) in every formula by
// that column's formula. Formulas change in place, position by position, so
// a reference brought in by an inserted formula is expanded only when its
// position comes later. A formula that would grow beyond
// CCaculate::kMaxTextLength is left as it was; the positions of those
// formulas come back.
QList<int> ExpandReferences(QStringList& formulas);

// Readies one column formula for the evaluator: strips its comments, reads
// its case label into *label and expands its column ranges. False when a
// comment mark stands in a text literal that is never closed.
bool Prepare(CCaculate& calc, QString& text, int maxColumns, int* label);

} // namespace ColumnFormula
