#include "forms/designer/heading_cells.h"

#include "forms/form_template.h"

#include <QList>
#include <QPair>
#include <QSet>

namespace {
bool Covers(const CFormTopWord& w, int col, int row)
{
    return col >= w.nCol1 && col <= w.nCol2 && row >= w.nRow1 && row <= w.nRow2;
}
} // namespace

int CHeadingCells::ShownColumnCount(const CFormTemplate& t)
{
    int n = 0;
    for (const CFormColumn& c : t.m_aColumns)
        if (c.IsShown())
            ++n;
    return n;
}

int CHeadingCells::HighestUsedRow(const CFormTemplate& t)
{
    int row = 1;
    for (const CFormTopWord& w : t.m_aTopWords)
        row = qMax(row, qMax(w.nRow1, w.nRow2));
    return row;
}

QString CHeadingCells::CheckCoverage(const CFormTemplate& t)
{
    QList<QPair<int, int>> cells;
    for (const CFormTopWord& w : t.m_aTopWords) {
        if (w.nCol2 < w.nCol1 || w.nRow2 < w.nRow1)
            return QStringLiteral("警告：栏头单元格定义存在不合适的矩形块\n左上角(%1,%2)，右下角(%3,%4)！！\n存盘吗？")
                .arg(w.nCol1)
                .arg(w.nRow1)
                .arg(w.nCol2)
                .arg(w.nRow2);
        for (int c = w.nCol1; c <= w.nCol2; ++c)
            for (int r = w.nRow1; r <= w.nRow2; ++r)
                cells.append({c, r});
    }
    QSet<QPair<int, int>> distinct(cells.begin(), cells.end());
    if (distinct.size() != cells.size())
        return QStringLiteral("警告：栏头单元格定义存在重复矩形块！！ 存盘吗？");
    if (cells.size() != ShownColumnCount(t) * t.nTopNum)
        return QStringLiteral("警告：栏头单元块未定义完备！ 存盘吗？");
    return QString();
}

bool CHeadingCells::FirstUncovered(const CFormTemplate& t, int* col, int* row)
{
    const int columns = ShownColumnCount(t);
    for (int r = 1; r <= t.nTopNum; ++r) {
        for (int c = 1; c <= columns; ++c) {
            bool covered = false;
            for (const CFormTopWord& w : t.m_aTopWords)
                if (Covers(w, c, r)) {
                    covered = true;
                    break;
                }
            if (!covered) {
                *col = c;
                *row = r;
                return true;
            }
        }
    }
    return false;
}

bool CHeadingCells::Overlaps(const CFormTemplate& t, const CFormTopWord& block, int skip)
{
    for (int i = 0; i < t.m_aTopWords.size(); ++i) {
        if (i == skip)
            continue;
        const CFormTopWord& w = t.m_aTopWords[i];
        // Two rectangles share a cell when they overlap on both axes.
        if (block.nCol1 <= w.nCol2 && w.nCol1 <= block.nCol2 && block.nRow1 <= w.nRow2 && w.nRow1 <= block.nRow2)
            return true;
    }
    return false;
}

bool CHeadingCells::IsInside(const CFormTemplate& t, const CFormTopWord& b)
{
    const int columns = ShownColumnCount(t);
    return b.nCol1 >= 1 && b.nRow1 >= 1 && b.nCol2 <= columns && b.nRow2 <= t.nTopNum && b.nCol1 <= b.nCol2
           && b.nRow1 <= b.nRow2;
}
