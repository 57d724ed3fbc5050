/*
 * Splits a clipboard text once into lines and cells, then answers from that split which cells go
 * into which body columns and what found no place. The size counted from the text decides how many
 * lines and columns a paste has; the split lines only supply the cell texts.
 */
#include "forms/grid_paste.h"

#include <algorithm>

CGridPaste::CGridPaste(const QString& text) : m_size(CountTextGrid(text))
{
    // A text ending in a line feed splits into one more, empty, line than it has line feeds, so
    // m_lines can be longer than m_size.rows.
    const QStringList lines = text.split(u'\n');
    m_lines.reserve(lines.size());
    for (const QString& line : lines)
        m_lines.append(line.split(u'\t'));
}

QString CGridPaste::Cell(int line, int column) const
{
    if (line < 0 || line >= m_lines.size())
        return QString();
    return m_lines[line].value(column);
}

QList<CGridPaste::Piece> CGridPaste::LineCells(int line, int firstColumn, int columnCount) const
{
    QList<Piece> pieces;
    // With 3 clipboard columns pasted at column 2 of a body of 4, last is 4 and only columns 2 and
    // 3 are filled.
    const int last = std::min(firstColumn + m_size.columns, columnCount);
    if (line < 0 || line >= m_lines.size() || firstColumn >= last)
        return pieces;
    const QStringList& cells = m_lines[line];
    pieces.reserve(last - firstColumn);
    for (const bool empties : {true, false})
        for (int j = firstColumn; j < last; ++j) {
            // A line shorter than the widest yields empty texts here, so its missing cells are
            // cleared too.
            const QString text = cells.value(j - firstColumn);
            if (text.isEmpty() == empties)
                pieces.append({j, text});
        }
    return pieces;
}

QString CGridPaste::LeftOut(int placed, int firstColumn, int columnCount) const
{
    QStringList parts;
    if (placed < m_size.rows)
        parts << QStringLiteral("粘贴内容的%1超出表格的最后一行，没有粘贴！")
                     .arg(TextGridRangeName(placed + 1, m_size.rows, QStringLiteral("行")));
    // The clipboard columns (counted from 0) that find no body column.
    const int firstBeyond = std::max(0, columnCount - firstColumn);
    int lastFilled = -1;
    for (int i = 0; i < std::min<int>(placed, m_lines.size()); ++i) {
        const QStringList& cells = m_lines[i];
        // Searches from the right and stops at the furthest column already found, so a line is
        // only searched where it could extend the range.
        for (int j = int(cells.size()) - 1; j >= std::max(firstBeyond, lastFilled + 1); --j)
            if (!cells[j].isEmpty()) {
                lastFilled = j;
                break;
            }
    }
    if (lastFilled >= firstBeyond)
        parts << QStringLiteral("粘贴内容的%1超出表格的最后一栏，没有粘贴！")
                     .arg(TextGridRangeName(firstBeyond + 1, lastFilled + 1, QStringLiteral("栏")));
    return parts.join(u'\n');
}
