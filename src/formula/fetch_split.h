#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace FetchSplit {

// The text cut at every separator that lies outside string literals
// (double quotes); an empty text gives one empty part.
inline QStringList SplitOutsideQuotes(QStringView text, QChar separator)
{
    QStringList parts;
    bool inString = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'"')
            inString = !inString;
        else if (!inString && text[i] == separator) {
            parts.append(text.mid(start, i - start).toString());
            start = i + 1;
        }
    }
    parts.append(text.mid(start).toString());
    return parts;
}

} // namespace FetchSplit
