/*
 * Finds sections and values by plain substring search, keeping no parsed form: each call strips
 * blanks from the text and the name alike, so spacing never hinders a match.
 */
#include "core/text/ini_text.h"

namespace {

// Line breaks stay, because GetIniValue tells line starts and ends by them.
QString WithoutBlanks(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t'))
            out += c;
    return out;
}

} // namespace

QString GetIniSection(const QString& text, const QString& name)
{
    const QString s = WithoutBlanks(text);
    const QString heading = QLatin1Char('[') + WithoutBlanks(name) + QLatin1Char(']');
    const qsizetype at = s.indexOf(heading);
    if (at < 0)
        return QString();
    const qsizetype from = at + heading.size();
    const qsizetype end = s.indexOf(QLatin1Char('['), from);
    return s.mid(from, end < 0 ? -1 : end - from);
}

QString GetIniValue(const QString& section, const QString& key, int index)
{
    const QString s = WithoutBlanks(section);
    const QString lead = WithoutBlanks(key) + QLatin1Char('=');
    int found = -1;
    qsizetype from = 0;
    qsizetype valueAt = -1;
    // Matches inside a longer key are passed over uncounted: for key "a" in "ba=1\na=2", the hit
    // after "b" is skipped and index 0 gives "2".
    while (found < index) {
        const qsizetype at = s.indexOf(lead, from);
        if (at < 0)
            return QString();
        from = at + lead.size();
        const bool lineStart = at == 0 || s[at - 1] == QLatin1Char('\n') || s[at - 1] == QLatin1Char('\r');
        if (lineStart) {
            ++found;
            valueAt = from;
        }
    }
    qsizetype end = valueAt;
    // Stopping at either character keeps the carriage return of a CRLF ending out of the value.
    while (end < s.size() && s[end] != QLatin1Char('\n') && s[end] != QLatin1Char('\r'))
        ++end;
    return s.mid(valueAt, end - valueAt);
}
