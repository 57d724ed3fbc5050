#pragma once

#include <QString>
#include <QStringView>

// Splitting of raw argument texts, shared by the evaluator's parts.
namespace CalcSplit {

// Space, TAB, CR and LF: the blanks between tokens.
inline bool IsBlank(char16_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

inline bool IsBlankText(QStringView s)
{
    for (QChar c : s)
        if (!IsBlank(c.unicode()))
            return false;
    return true;
}

// The text without its leading and trailing blanks.
inline QString TrimBlanks(QStringView text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && IsBlank(text[b].unicode()))
        ++b;
    while (e > b && IsBlank(text[e - 1].unicode()))
        --e;
    return text.mid(b, e - b).toString();
}

// Calls each(index, start, end) for every top-level argument: the text is cut
// at commas outside string literals and brackets. each returns false to stop.
template <typename F>
void ForEachArgument(QStringView args, F&& each)
{
    int depth = 0;
    bool inString = false;
    qsizetype start = 0;
    int index = 0;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const char16_t c = args[i].unicode();
        if (c == '"') {
            inString = !inString;
        } else if (!inString) {
            if (c == '(' || c == '[') {
                ++depth;
            } else if (c == ')' || c == ']') {
                --depth;
            } else if (c == ',' && depth == 0) {
                if (!each(index++, start, i))
                    return;
                start = i + 1;
            }
        }
    }
    each(index, start, args.size());
}

} // namespace CalcSplit
