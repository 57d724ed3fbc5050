/*
 * Treats the heading as a grid of shown columns by rows, checks how the word blocks cover it, and
 * shifts the blocks when a column comes or goes. Block columns are shown numbers counted from 1,
 * not layout positions; ShownIndex translates between the two. SetShown combines this with
 * RemoveColumn and InsertColumn, which change only the words, while the column's own flag is set
 * in between. Block corners are inclusive, so a block from 2 to 2 is one column wide.
 */
#include "forms/designer/heading_cells.h"

#include "forms/form_template.h"

#include <QList>
#include <QPair>
#include <QSet>
#include <QStringList>

#include <algorithm>

namespace {
// A block whose corners are reversed covers no cell at all.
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
    // Both rows are compared because a stored block may have its corners in the wrong order.
    for (const CFormTopWord& w : t.m_aTopWords)
        row = qMax(row, qMax(w.nRow1, w.nRow2));
    return row;
}

QString CHeadingCells::CheckCoverage(const CFormTemplate& t)
{
    QList<QPair<int, int>> cells;
    for (const CFormTopWord& w : t.m_aTopWords) {
        // Reversed blocks are caught first: the loops below would run zero times for them and they
        // would add no cells.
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
    // Each block is spread into single cells, and a set drops repeats. Blocks over columns 1-2 and
    // 2-3 of one row give four cells but three distinct ones, hence an overlap.
    QSet<QPair<int, int>> distinct(cells.begin(), cells.end());
    if (distinct.size() != cells.size())
        return QStringLiteral("警告：栏头单元格定义存在重复矩形块！！ 存盘吗？");
    // Three shown columns and two heading rows call for six cells; another total leads to the
    // detailed warning.
    if (cells.size() != ShownColumnCount(t) * t.nTopNum)
        return IncompleteWarning(t);
    return QString();
}

QString CHeadingCells::IncompleteWarning(const CFormTemplate& t)
{
    // The shown columns with a cell no word covers, and the words that
    // reach beyond the shown columns or the heading rows.
    QStringList bare;
    int shown = 0;
    for (const CFormColumn& c : t.m_aColumns) {
        if (!c.IsShown())
            continue;
        ++shown;
        for (int r = 1; r <= t.nTopNum; ++r)
            if (!std::any_of(t.m_aTopWords.begin(), t.m_aTopWords.end(),
                             [&](const CFormTopWord& w) { return Covers(w, shown, r); })) {
                // One uncovered row is enough to name the column, and leaving the loop keeps it
                // from being named twice.
                bare << QStringLiteral("第%1栏“%2”").arg(shown).arg(c.Name());
                break;
            }
    }
    QStringList beyond;
    for (const CFormTopWord& w : t.m_aTopWords)
        if (w.nCol2 > shown || w.nRow2 > t.nTopNum)
            beyond << QStringLiteral("“%1”").arg(w.sWords);
    QString text = QStringLiteral("警告：栏头单元块未定义完备！");
    if (!bare.isEmpty())
        text += QStringLiteral("\n没有完整栏头的栏：") + bare.join(QStringLiteral("、"));
    if (!beyond.isEmpty())
        text += QStringLiteral("\n超出显示栏的栏头：") + beyond.join(QStringLiteral("、"));
    return text + QStringLiteral("\n存盘吗？");
}

int CHeadingCells::ShownIndex(const CFormTemplate& t, int position)
{
    int k = 0;
    // Only columns before the position are counted, so the result does not depend on whether the
    // column itself is shown. For shown, hidden, shown, position 2 gives 2.
    for (int i = 0; i < position && i < t.m_aColumns.size(); ++i)
        k += t.m_aColumns[i].IsShown() ? 1 : 0;
    return k + 1;
}

QList<CFormTopWord> CHeadingCells::RemoveColumn(CFormTemplate& t, int shown)
{
    QList<CFormTopWord> own;
    QList<CFormTopWord> kept;
    for (CFormTopWord w : t.m_aTopWords) {
        // Removing column 3 turns a span 2-4 into 2-3 and moves a word at 5 to 4, while 1-2 stays.
        // A block 3-3 has to be taken out first, or narrowing would reverse it to 3-2.
        if (w.nCol1 == shown && w.nCol2 == shown) {
            own.append(w); // the column's own words go with it
            continue;
        }
        if (w.nCol1 <= shown && shown <= w.nCol2)
            --w.nCol2; // a span over it loses that column
        else if (w.nCol1 > shown)
            --w.nCol1, --w.nCol2;
        kept.append(w);
    }
    t.m_aTopWords = kept;
    return own;
}

void CHeadingCells::InsertColumn(CFormTemplate& t, int shown, const QString& name, const QList<CFormTopWord>& own)
{
    // A form without heading words shows none: it is left so.
    if (t.m_aTopWords.isEmpty() && own.isEmpty())
        return;
    for (CFormTopWord& w : t.m_aTopWords) {
        // The left test is strict, so a span starting at the new column moves instead of widening.
        // Inserting at 3 turns 2-4 into 2-5 and 3-4 into 4-5, and leaves 1-2 alone.
        if (w.nCol1 < shown && shown <= w.nCol2)
            ++w.nCol2; // a span over both its neighbours takes it in
        else if (w.nCol1 >= shown)
            ++w.nCol1, ++w.nCol2;
    }
    // The test reads the live word list, so blocks appended below count as covering in later
    // calls.
    const auto covered = [&t, shown](int row) {
        return std::any_of(t.m_aTopWords.begin(), t.m_aTopWords.end(),
                           [&](const CFormTopWord& w) { return Covers(w, shown, row); });
    };
    // Its own words come back where they fit; the rows left get blocks of
    // its name, one per run of rows.
    for (CFormTopWord w : own) {
        // The column may return at another place, so its words take the new number and keep only
        // their rows. A word is restored whole or not at all.
        w.nCol1 = w.nCol2 = shown;
        bool free = w.nRow1 >= 1 && w.nRow2 <= t.nTopNum;
        for (int r = w.nRow1; free && r <= w.nRow2; ++r)
            free = !covered(r);
        if (free)
            t.m_aTopWords.append(w);
    }
    for (int r = 1; r <= t.nTopNum; ++r) {
        if (covered(r))
            continue;
        // With three rows and only row 2 covered, rows 1 and 3 get a block each; with none
        // covered, a single block spans 1 to 3. Setting r to the end of the run skips the rows
        // just filled.
        int last = r;
        while (last + 1 <= t.nTopNum && !covered(last + 1))
            ++last;
        CFormTopWord w;
        w.Set(shown, r, shown, last, name);
        t.m_aTopWords.append(w);
        r = last;
    }
}

void CHeadingCells::SetShown(CFormTemplate& t, int position, bool shown)
{
    CFormColumn& c = t.m_aColumns[position];
    // Without this return, showing a shown column again would push the words to its right one
    // column too far.
    if (c.IsShown() == shown)
        return;
    // The words taken out are not kept, so a column hidden and shown again gets plain blocks with
    // its name.
    if (!shown)
        RemoveColumn(t, ShownIndex(t, position));
    // The type is the id plus 100 while shown: id 7 is stored as 107 when shown and 7 when hidden.
    c.nType = c.Id() + (shown ? 100 : 0);
    if (shown)
        InsertColumn(t, ShownIndex(t, position), c.Name());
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
    // The outputs are left unset here, so the caller must look at the result first.
    return false;
}

bool CHeadingCells::Overlaps(const CFormTemplate& t, const CFormTopWord& block, int skip)
{
    for (int i = 0; i < t.m_aTopWords.size(); ++i) {
        // Skipping lets a block being edited be compared with the others without hitting its own
        // old place.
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
    // With no shown columns no block can be inside, since its first column would have to be at
    // least 1 and its last at most 0.
    const int columns = ShownColumnCount(t);
    return b.nCol1 >= 1 && b.nRow1 >= 1 && b.nCol2 <= columns && b.nRow2 <= t.nTopNum && b.nCol1 <= b.nCol2
           && b.nRow1 <= b.nRow2;
}
