/*
 * Rewrites the column notation of a form into text in the plain formula language. ExpandReferences
 * works on the whole list of formulas, since one column's text goes into another's; Prepare then
 * handles a single formula. Prepare has no step for "@nn", so references must be resolved
 * beforehand.
 */
#include "formula/column_formula.h"

#include "core/text/number_format.h"
#include "core/text/text_helpers.h"
#include "formula/caculate.h"

#include <algorithm>

namespace {

// Reads ASCII digits only, as isDigit alone would accept digits of other scripts. *end equal to
// from means there was no digit; a number too large for an int gives 0.
int LeadingNumber(const QString& text, qsizetype from, qsizetype* end)
{
    qsizetype i = from;
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 0x80)
        ++i;
    *end = i;
    return i > from ? text.mid(from, i - from).toInt() : 0;
}

} // namespace

namespace ColumnFormula {

QString Variable(int shownPosition)
{
    return QStringLiteral("#c") + QString::number(shownPosition + 1);
}

void ExpandColumnRanges(QString& text, int maxColumns)
{
    // Each pass removes the first colon, so the loop ends. "#c2:4" splits into "#c2" and "4",
    // giving a = 2 and b = 4, and becomes "(#c2+#c3+#c4)"; the brackets keep the sum together
    // beside other operators.
    for (;;) {
        const qsizetype colon = text.indexOf(QLatin1Char(':'));
        if (colon < 0)
            return;
        const QString left = text.left(colon);
        const QString right = text.mid(colon + 1);
        const qsizetype hash = left.lastIndexOf(QLatin1Char('#'));
        const qsizetype c = left.lastIndexOf(QLatin1Char('c'));
        if (hash < 0 || c != hash + 1 || left.size() < 3 || right.isEmpty())
            return;
        qsizetype endA = 0;
        const int a = LeadingNumber(left, c + 1, &endA);
        qsizetype endB = 0;
        int b = LeadingNumber(right, 0, &endB);
        if (b > maxColumns)
            b = maxColumns;
        QString expanded = left.left(hash) + QStringLiteral("(#c");
        for (int i = a; i < b; ++i)
            expanded += QString::number(i) + QStringLiteral("+#c");
        expanded += (endB > 0 ? QString::number(b) : QString()) + QLatin1Char(')') + right.mid(endB);
        text = expanded;
    }
}

QList<int> ExpandReferences(QStringList& formulas)
{
    // Most layouts have no reference and no formula over the length: they
    // stay as they are.
    const auto changes = [](const QString& f) { return f.contains(QLatin1Char('@')) || f.size() > CCaculate::kMaxTextLength; };
    if (std::none_of(formulas.cbegin(), formulas.cend(), changes))
        return {};
    // The untouched texts are kept because a formula may already hold several insertions when a
    // later one makes it too long.
    const QStringList stored = formulas;
    QList<int> overlong;
    const int n = int(formulas.size());
    for (int i = 0; i < n; ++i) {
        QString digits;
        FormatZeroPadded(i + 1, &digits, 2, true);
        const QString ref = QLatin1Char('@') + digits;
        for (int j = 0; j < n; ++j) {
            if (j == i || overlong.contains(j))
                continue;
            // A formula without a reference stays as it is (most columns
            // have none).
            if (!formulas[j].contains(QLatin1Char('@')) && formulas[j].size() <= CCaculate::kMaxTextLength)
                continue;
            // The expansion's length is known before it is made.
            QString expanded;
            // With "@02", "@03" and "5", position 2 turns the first into "@03", and position 3
            // then turns both into "5".
            if (ReplaceAllWithin(formulas[j], ref, formulas[i], CCaculate::kMaxTextLength, &expanded)) {
                formulas[j] = expanded;
            } else {
                // Once listed, this column receives no more insertions, but its stored text is
                // still inserted where others refer to it.
                formulas[j] = stored[j];
                overlong.append(j);
            }
        }
    }
    // Columns were added in the order they failed, not by position.
    std::sort(overlong.begin(), overlong.end());
    return overlong;
}

bool Prepare(CCaculate& calc, QString& text, int maxColumns, int* label)
{
    // Comments go first, so a label or colon inside one is not taken for syntax. On failure *label
    // is not written, and text may already be partly stripped.
    if (!calc.StripLineComment(text) || !calc.StripBlockComments(text, 0) || !calc.StripBlockComments(text, 1))
        return false;
    *label = calc.ReadCaseLabel(text);
    ExpandColumnRanges(text, maxColumns);
    return true;
}

} // namespace ColumnFormula
