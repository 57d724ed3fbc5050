/*
 * Builds, copies and compares report sheets in memory, and turns text changes into blocks that can
 * be applied and undone. The per-cell and per-point lists are flat and read through nRowNum and
 * nColNum, so the counts and lists have to change together. The comparisons each cover one part of
 * a sheet. MakeTextDiff and ApplyTextDiff share one block format, and the block ApplyTextDiff
 * returns can be passed to it again to take the change back.
 */
#include "report/engine/kvar_data.h"

#include "core/session/operator.h"
#include "core/text/text_grid.h"
#include "report/engine/kvar_support.h"
#include "report/engine/report_cell_text.h"

namespace {

using KvarSupport::At;

// The index uses d's own column count, so sheets of different widths can be compared at the same
// column and row.
QString TextAt(const CKvarData& d, int column, int row)
{
    return At(d.arText, d.CellIndex(column, row));
}

} // namespace

CKvarData::CKvarData()
{
    sCopyRight = Magic();
    // Without rows and columns there are (0 + 1) * (0 + 1) = 1 grid points, so each line list
    // starts with one entry.
    arLineStyle.append({1, 1});
    arLineColor.append({kGridColor, kGridColor});
    rectBound = {200, 250, 200, 200};
    rectStatic = {1, 2, 1, 1};
    sizePaper = {2100, 2970};
    vars.Clear();
}

// Runs the default constructor first, because CopyFrom leaves vars alone; the copy starts with
// cleared variables. Assignment instead keeps the variables the target already had.
CKvarData::CKvarData(const CKvarData& other) : CKvarData()
{
    CopyFrom(other);
}

CKvarData& CKvarData::operator=(const CKvarData& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

// Both the copy constructor and the assignment rest on this list, so a new member must be added
// here by hand or copies lose it without notice. The moves are defaulted and need no such care.
void CKvarData::CopyFrom(const CKvarData& o)
{
    sTitle = o.sTitle;
    srptNo = o.srptNo;
    sSumProgram = o.sSumProgram;
    sNa = o.sNa;
    sCopyRight = o.sCopyRight;
    sWritePsd = o.sWritePsd;
    sReadPsd = o.sReadPsd;
    nRowNum = o.nRowNum;
    nColNum = o.nColNum;
    arText = o.arText;
    arAlign = o.arAlign;
    arSpanStart = o.arSpanStart;
    arSpanEnd = o.arSpanEnd;
    arBkColor = o.arBkColor;
    arLineStyle = o.arLineStyle;
    arLineColor = o.arLineColor;
    arColWidth = o.arColWidth;
    arRowHeight = o.arRowHeight;
    nLpFact = o.nLpFact;
    nScrFact = o.nScrFact;
    ptCurCell = o.ptCurCell;
    nTextScroll = o.nTextScroll;
    nCaret = o.nCaret;
    nSelMode = o.nSelMode;
    rectSel = o.rectSel;
    nTextSelStart = o.nTextSelStart;
    nTextSelEnd = o.nTextSelEnd;
    arSelAreas = o.arSelAreas;
    rectBound = o.rectBound;
    rectStatic = o.rectStatic;
    sizePaper = o.sizePaper;
    arColBreak = o.arColBreak;
    arRowBreak = o.arRowBreak;
    bIsRowFirst = o.bIsRowFirst;
    arNumFormat = o.arNumFormat;
    m_repeatedRows = o.m_repeatedRows;
}

QString CKvarData::StoredPasswordForm(const QString& stored)
{
    return COperator::StoredForm(stored);
}

int CKvarData::CellCount() const
{
    return nRowNum > 0 && nColNum > 0 ? nRowNum * nColNum : 0;
}

// Zero counts are valid here and still give a point; only a negative count gives 0. A sheet of 3
// rows and 4 columns has 12 cells but 4 * 5 = 20 points.
int CKvarData::PointCount() const
{
    return nRowNum >= 0 && nColNum >= 0 ? (nRowNum + 1) * (nColNum + 1) : 0;
}

// Lists are cut or extended at their end only; nothing is moved to a new layout. If nColNum goes
// from 2 to 3, entry 2 changes from column 0 of row 1 to column 2 of row 0. Added backgrounds are
// 0, not kWhite.
void CKvarData::FitArraysToCounts()
{
    const qsizetype rows = qMax(0, nRowNum), columns = qMax(0, nColNum);
    const qsizetype cells = rows * columns, points = (rows + 1) * (columns + 1);
    arRowHeight.resize(rows);
    arColWidth.resize(columns);
    arLineStyle.resize(points);
    arLineColor.resize(points);
    arBkColor.resize(cells);
    arAlign.resize(cells);
    arSpanStart.resize(cells);
    arSpanEnd.resize(cells);
    arNumFormat.resize(cells);
    arText.resize(cells);
}

// A changed sSumProgram does not show here; IsSameFormats compares it.
bool CKvarData::IsSameInfo(const CKvarData& o) const
{
    return sNa == o.sNa && srptNo == o.srptNo && sCopyRight == o.sCopyRight && sWritePsd == o.sWritePsd
           && sReadPsd == o.sReadPsd && nRowNum == o.nRowNum && nColNum == o.nColNum;
}

bool CKvarData::IsSamePageSetup(const CKvarData& o) const
{
    return bIsRowFirst == o.bIsRowFirst && nScrFact == o.nScrFact && nLpFact == o.nLpFact && rectBound == o.rectBound
           && rectStatic == o.rectStatic && sizePaper == o.sizePaper;
}

bool CKvarData::IsSamePageBreaks(const CKvarData& o) const
{
    return arColBreak == o.arColBreak && arRowBreak == o.arRowBreak;
}

bool CKvarData::IsSameSizes(const CKvarData& o) const
{
    return arRowHeight == o.arRowHeight && arColWidth == o.arColWidth;
}

bool CKvarData::IsSameFormats(const CKvarData& o) const
{
    // With other counts the same index would mean another cell, so the sheets differ before any
    // list is read.
    if (nRowNum != o.nRowNum || nColNum != o.nColNum)
        return false;
    for (int r = 0; r <= nRowNum; ++r) {
        for (int c = 0; c <= nColNum; ++c) {
            const int p = PointIndex(c, r);
            if (At(arLineStyle, p) != At(o.arLineStyle, p) || At(arLineColor, p) != At(o.arLineColor, p))
                return false;
            // Points run one further than cells in both directions. Those in the last row and
            // column carry lines only, and a cell index made from them would be wrong.
            if (r == nRowNum || c == nColNum)
                continue;
            const int i = CellIndex(c, r);
            if (At(arBkColor, i) != At(o.arBkColor, i) || At(arAlign, i) != At(o.arAlign, i)
                || At(arSpanStart, i) != At(o.arSpanStart, i) || At(arSpanEnd, i) != At(o.arSpanEnd, i)
                || At(arNumFormat, i) != At(o.arNumFormat, i))
                return false;
        }
    }
    return sSumProgram == o.sSumProgram;
}

// Compares the flat lists without the counts: a 2 by 3 and a 3 by 2 sheet holding the same texts
// in sequence are equal here.
bool CKvarData::IsSameTexts(const CKvarData& o) const
{
    return arText == o.arText;
}

bool CKvarData::IsSameVars(const CKvarData& o) const
{
    return vars == o.vars;
}

QString CKvarData::MakeTextDiff(const CKvarData& other, KvarRect* box) const
{
    const int columns = qMin(nColNum, other.nColNum);
    const int rows = qMin(nRowNum, other.nRowNum);
    if (columns <= 0 || rows <= 0)
        return QString();
    // Starts inside out, so the first difference sets all four sides. If only (3, 1) and (1, 2)
    // differ, given as column and row, the box becomes left 1, top 1, right 3, bottom 2 and the
    // block has two lines of three cells.
    KvarRect area{columns - 1, rows - 1, 0, 0};
    bool any = false;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (TextAt(*this, c, r) == TextAt(other, c, r))
                continue;
            any = true;
            area.left = qMin(area.left, c);
            area.top = qMin(area.top, r);
            area.right = qMax(area.right, c);
            area.bottom = qMax(area.bottom, r);
        }
    }
    // Without a difference the box receives the inside-out start values, and without a common area
    // it is not written at all, so it means something only when the returned block is not empty.
    if (box)
        *box = area;
    if (!any)
        return QString();
    QString block;
    for (int r = area.top; r <= area.bottom; ++r) {
        for (int c = area.left; c <= area.right; ++c) {
            const QString theirs = TextAt(other, c, r);
            block += theirs == TextAt(*this, c, r) ? QString(ReportCellText::kUnchangedMark) : theirs;
            block += c != area.right ? QLatin1Char('\t') : QLatin1Char('\n');
        }
    }
    return block;
}

QString CKvarData::ApplyTextDiff(const QString& block, int column, int row)
{
    const TextGridSize size = CountTextGrid(block);
    if (size.rows <= 0 && size.columns <= 0)
        return QString();
    const QString unchanged(ReportCellText::kUnchangedMark);
    QString undo;
    undo.reserve(block.size());
    // One walk over the block: line i, then its cells by TAB (missing ones
    // empty).
    qsizetype lineStart = 0;
    for (int i = 0; i < size.rows; ++i) {
        // After a last line without a line feed, lineStart is one past the block's end; the line
        // then counts as having no cells left.
        qsizetype lineEnd = lineStart <= block.size() ? block.indexOf(QLatin1Char('\n'), lineStart) : -1;
        if (lineEnd < 0)
            lineEnd = block.size();
        qsizetype cellStart = qMin(lineStart, lineEnd);
        bool lineLeft = lineStart <= block.size();
        for (int j = 0; j < size.columns; ++j) {
            QStringView cell;
            if (lineLeft) {
                // The search may find a TAB of a later line; a stop at or after lineEnd therefore
                // marks the last cell of this line.
                qsizetype stop = block.indexOf(QLatin1Char('\t'), cellStart);
                const bool last = stop < 0 || stop >= lineEnd;
                if (last)
                    stop = lineEnd;
                cell = QStringView(block).mid(cellStart, stop - cellStart);
                cellStart = stop + 1;
                lineLeft = !last;
            }
            const int c = column + j;
            const int r = row + i;
            // The cell has already been cut from the block, so skipping it here does not shift the
            // cells that follow.
            if (c < 0 || r < 0 || c >= nColNum || r >= nRowNum)
                continue;
            const int index = CellIndex(c, r);
            if (index >= arText.size())
                continue;
            const QString old = arText.at(index);
            // A cell missing from a short line is empty rather than marked unchanged, so it clears
            // the text it falls on.
            const bool changed = cell != unchanged && cell != old;
            if (changed)
                arText[index] = cell.toString();
            undo += changed ? old : unchanged;
            // A line of the undo block also ends at the sheet's last column, as the cells beyond
            // it are skipped and add no separator. With 5 columns, a block 4 wide placed at column
            // 3 gives undo lines of two cells.
            undo += j != size.columns - 1 && c != nColNum - 1 ? QLatin1Char('\t') : QLatin1Char('\n');
        }
        lineStart = lineEnd + 1;
    }
    return undo;
}
