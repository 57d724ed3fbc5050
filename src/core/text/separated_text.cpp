/*
 * Splits a text in one left-to-right scan shared by both public functions: ForEachField reports
 * each field as a start and end position, and the caller counts it or stops at the one it wants.
 */
#include "core/text/separated_text.h"

namespace {

// Calls visit(start, end) for every field until it returns false.
template <typename Visit>
void ForEachField(const QString& text, QChar separator, QChar quote, Visit visit)
{
    const bool quoting = !quote.isNull();
    bool inside = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A quote flips the state but stays part of the field. With ; as separator and ' as quote,
        // a;'b;c' has two fields.
        if (quoting && c == quote) {
            inside = !inside;
        } else if (c == separator && !inside) {
            if (!visit(start, i))
                return;
            start = i + 1;
        }
    }
    // No separator ends the last field, so it is reported here; "a;" therefore has two fields, the
    // second empty.
    visit(start, text.size());
}

} // namespace

int CountFields(const QString& text, QChar separator, QChar quote)
{
    int n = 0;
    ForEachField(text, separator, quote, [&](qsizetype, qsizetype) { ++n; return true; });
    return n;
}

QString GetField(const QString& text, int n, QChar separator, QChar quote)
{
    QString field;
    int index = 0;
    ForEachField(text, separator, quote, [&](qsizetype start, qsizetype end) {
        if (index++ == n) {
            field = text.mid(start, end - start);
            return false;
        }
        return true;
    });
    return field;
}
