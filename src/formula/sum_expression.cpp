/*
 * Filters a list of texts down to its numbers and joins them with plus signs.
 */
#include "formula/sum_expression.h"

#include "core/text/number_text.h"

#include <algorithm>

QString SumExpression(const QStringList& texts)
{
    QStringList terms;
    // By value, so the removals leave the caller's list untouched.
    for (QString text : texts) {
        text.remove(u',');
        text.remove(u' ');
        const bool digit = std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
        if (!text.isEmpty() && digit && IsNumberText(text, 0, 0))
            terms.append(text);
    }
    return terms.join(u'+');
}
