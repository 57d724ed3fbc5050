/*
 * Sets number formats from lines of column, row and a format pair, and returns lines of the same
 * form holding the pairs it replaced in the cells that changed.
 */
#include "report/engine/kvar_doc.h"

QString CKvarDoc::ApplyNumberFormatUndoText(const QString& text)
{
    QString inverse;
    qsizetype from = 0;
    for (;;) {
        const qsizetype end = text.indexOf(QLatin1Char('\n'), from);
        // No newline left and an empty line both end the loop; text after the last newline is
        // ignored.
        if (end <= from)
            break;
        const QStringList numbers = text.mid(from, end - from).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        from = end + 1;
        const auto number = [&numbers](int i, int missing) {
            bool ok = false;
            const int n = i < numbers.size() ? numbers.at(i).toInt(&ok) : missing;
            return ok || i >= numbers.size() ? n : missing;
        };
        const int column = number(0, -1);
        const int row = number(1, -1);
        if (column < 0 || row < 0 || column >= data.nColNum || row >= data.nRowNum)
            continue;
        const KvarPair pair{number(2, 2), number(3, 2)};
        const int i = data.CellIndex(column, row);
        // Cells beyond the end of the list count as 2, 2, so setting 2 2 there adds no inverse
        // line.
        if (i >= data.arNumFormat.size())
            data.arNumFormat.resize(i + 1, KvarPair{2, 2});
        const KvarPair present = data.arNumFormat.at(i);
        if (present == pair)
            continue;
        inverse += QStringLiteral("%1 %2 %3 %4\n").arg(column).arg(row).arg(present.first).arg(present.second);
        data.arNumFormat[i] = pair;
    }
    return inverse;
}
