// A report sheet's selection: where it lies and which areas an
// operation works on.
#include "report/engine/kvar_sheet_selection.h"

#include "report/engine/kvar_support.h"

using KvarSupport::CutToSheet;
using KvarSupport::Normalized;

namespace {

// With count 0 the inner minimum is -1 and the outer maximum lifts it to 0, so an empty sheet
// gives 0, which is not a valid index there.
int Clamp(int value, int count)
{
    return qMax(0, qMin(value, count - 1));
}

} // namespace

// Each edge is clamped on its own and anchor and end are not swapped, so a range dragged backwards
// stays backwards.
void KvarSheet::ClampSelection(CKvarData& data)
{
    KvarRect& s = data.rectSel;
    s.left = Clamp(s.left, data.nColNum);
    s.right = Clamp(s.right, data.nColNum);
    s.top = Clamp(s.top, data.nRowNum);
    s.bottom = Clamp(s.bottom, data.nRowNum);
}

bool KvarSheet::AreaContains(const CKvarData& data, int left, int top, int right, int bottom, int column, int row)
{
    const bool allRows = top <= 0 && bottom >= data.nRowNum - 1;
    const bool allColumns = left <= 0 && right >= data.nColNum - 1;
    const bool holdsColumn = left <= column && column <= right;
    const bool holdsRow = top <= row && row <= bottom;
    // The -1 cases come before the plain test, which would fail for them: with top 0, row -1 is
    // not inside the area.
    if (column == -1 && row == -1)
        return allRows && allColumns;
    if (row == -1)
        return allRows && holdsColumn;
    if (column == -1)
        return allColumns && holdsRow;
    return holdsColumn && holdsRow;
}

bool KvarSheet::IsInMultiSelection(const CKvarData& data, int column, int row)
{
    if (data.nSelMode != 2)
        return false;
    for (const KvarRect& a : data.arSelAreas) {
        if (AreaContains(data, a.left, a.top, a.right, a.bottom, column, row))
            return true;
    }
    // The current range may run backwards, so it is normalised here; stored areas were already
    // normalised by BeginSelectionArea.
    const KvarRect s = Normalized(data.rectSel);
    return AreaContains(data, s.left, s.top, s.right, s.bottom, column, row);
}

bool KvarSheet::IsMultiArea(const CKvarData& data)
{
    return data.nSelMode == 2 && !data.arSelAreas.isEmpty();
}

KvarRect KvarSheet::SelectionRange(const CKvarData& data)
{
    KvarRect range = data.nSelMode == 2 ? data.rectSel
                                        : KvarRect{data.ptCurCell.first, data.ptCurCell.second, data.ptCurCell.first,
                                                   data.ptCurCell.second};
    // A range outside the sheet is pulled to the nearest edge, not dropped: columns 7 to 9 of a
    // 5-column sheet become 4 to 4.
    range = Normalized(range);
    range.left = Clamp(range.left, data.nColNum);
    range.right = Clamp(range.right, data.nColNum);
    range.top = Clamp(range.top, data.nRowNum);
    range.bottom = Clamp(range.bottom, data.nRowNum);
    return range;
}

QList<KvarRect> KvarSheet::SelectionAreas(const CKvarData& data)
{
    QList<KvarRect> areas;
    if (data.nSelMode == 2) {
        for (KvarRect a : data.arSelAreas) {
            if (CutToSheet(&a, data))
                areas.append(a);
        }
    }
    // SelectionRange returns cell (0, 0) even for an empty sheet, so without this test a cell that
    // does not exist would be listed.
    if (data.nColNum > 0 && data.nRowNum > 0)
        areas.append(SelectionRange(data));
    return areas;
}

bool KvarSheet::BeginSelectionArea(CKvarData& data, int column, int row, bool shift, bool ctrl)
{
    if (shift)
        return false;
    if (ctrl) {
        // The old range must be stored before its anchor is overwritten below. Right and bottom
        // keep their old values, so the new range is complete only once the end is set too.
        data.arSelAreas.append(Normalized(data.rectSel));
        data.nSelMode = 2;
        data.rectSel.left = column;
        data.rectSel.top = row;
        return false;
    }
    const bool had = !data.arSelAreas.isEmpty();
    data.arSelAreas.clear();
    return had;
}
