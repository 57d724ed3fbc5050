#pragma once

#include <QList>
#include <QtGlobal>

#include <climits>

// A pending insertion (positive change) or deletion (negative) of columns
// or rows since the last save, which saving carries into the sub-tables.
struct KvarRowColChange
{
    qint32 nStartCol = 0;
    qint32 nStartRow = 0;
    qint32 nColChange = 0;
    qint32 nRowChange = 0;
};

// Carries the changes into a cell block of columns x rows (texts row by
// row, of any text type whose default is the empty text): 0, or the code
// of the change that cannot apply (-2 to -4), or -5 when the counts do not
// end as the report's (reportColumns x reportRows).
template <typename Text>
int KvarCarryChanges(const QList<KvarRowColChange>& changes, int reportColumns, int reportRows, qint32& columns,
                     qint32& rows, QList<Text>& texts)
{
    int error = 0;
    for (const KvarRowColChange& change : changes) {
        const int c = change.nStartCol, r = change.nStartRow;
        int dc = change.nColChange, dr = change.nRowChange;
        if ((dc > 0 && dr < 0) || (dc < 0 && dr > 0)) {
            error = -2;
            break;
        }
        if (c < 0 || r < 0) {
            error = -3;
            break;
        }
        const bool remove = qint64(dc) + dr < 0;
        if (dc == INT_MIN || dr == INT_MIN) { // a deletion no sheet holds
            error = -4;
            break;
        }
        dc = qAbs(dc);
        dr = qAbs(dr);
        if (c > columns || r > rows) {
            error = -3;
            break;
        }
        if (remove) {
            if (c == columns && r == rows) {
                error = -3;
                break;
            }
            if (qint64(c) + dc > columns || qint64(r) + dr > rows) {
                error = -4;
                break;
            }
        }
        texts.resize(qsizetype(columns) * qMax(0, rows));
        if (dr > 0) {
            const qsizetype at = qsizetype(r) * columns, count = qsizetype(dr) * columns;
            if (remove)
                texts.remove(at, count);
            else
                texts.insert(at, count, Text());
            rows += remove ? -dr : dr;
        }
        if (dc > 0) {
            const int oldColumns = columns;
            columns += remove ? -dc : dc;
            QList<Text> adjusted;
            adjusted.reserve(qsizetype(columns) * rows);
            for (int row = 0; row < rows; ++row) {
                const qsizetype first = qsizetype(row) * oldColumns;
                for (int col = 0; col < oldColumns; ++col) {
                    if (col == c && !remove)
                        for (int k = 0; k < dc; ++k)
                            adjusted << Text();
                    if (!remove || col < c || col >= c + dc)
                        adjusted << texts.value(first + col);
                }
                if (!remove && c == oldColumns)
                    for (int k = 0; k < dc; ++k)
                        adjusted << Text();
            }
            texts = adjusted;
        }
    }
    if (error == 0 && (columns != reportColumns || rows != reportRows))
        error = -5;
    return error;
}
