/*
 * Measures a text grid, picks single cells out of it and words its line or column ranges for
 * messages, scanning the text anew on each call and keeping no parsed form.
 */
#include "core/text/text_grid.h"

#include <algorithm>

TextGridSize CountTextGrid(const QString& text)
{
    TextGridSize size;
    const qsizetype last = text.size() - 1;
    int rows = 0;
    int maxTabs = 0;
    int tabs = 0;
    bool anyTab = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\n') {
            ++rows;
            tabs = 0;
        } else if (c == u'\t') {
            anyTab = true;
            // For a, TAB, b, line feed, c, TAB the first line raises maxTabs to 1 and the closing
            // TAB is passed over, which gives 1 row and 2 columns.
            if (i != last)
                maxTabs = std::max(maxTabs, ++tabs);
        }
    }
    if (rows == 0 && !anyTab)
        return size;
    size.rows = rows;
    size.columns = 1 + maxTabs;
    return size;
}

QString GetTextGridCell(const QString& text, int row, int column)
{
    if (row < 0 || column < 0)
        return QString();
    qsizetype start = 0;
    for (int r = 0; r < row; ++r) {
        const qsizetype lf = text.indexOf(u'\n', start);
        if (lf < 0)
            return QString();
        start = lf + 1;
    }
    qsizetype end = text.indexOf(u'\n', start);
    if (end < 0)
        end = text.size();
    for (int c = 0; c < column; ++c) {
        const qsizetype tab = text.indexOf(u'\t', start);
        // The search does not stop at the line's end, so a TAB at or after end belongs to a later
        // line and this line has too few cells.
        if (tab < 0 || tab >= end)
            return QString();
        start = tab + 1;
    }
    qsizetype stop = text.indexOf(u'\t', start);
    if (stop < 0 || stop > end)
        stop = end;
    return text.mid(start, stop - start);
}

QString TextGridRangeName(int first, int last, const QString& unit)
{
    return first == last ? QStringLiteral("第%1%2").arg(first).arg(unit)
                         : QStringLiteral("第%1至%2%3").arg(first).arg(last).arg(unit);
}
