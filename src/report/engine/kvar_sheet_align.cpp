// Alignment codes and spans of a report sheet.
#include "report/engine/kvar_sheet_align.h"

#include "report/engine/kvar_sheet_selection.h"
#include "report/engine/kvar_support.h"

using KvarSupport::At;
using KvarSupport::CutToSheet;

namespace {

// Codes up to 3 align within the cell and those above 3 span, which is why taking a code modulo 4
// can never leave a spanning one.
bool Spans(qint32 code)
{
    return code > 3;
}

} // namespace

// Only selection mode 2 is treated as a range; any other mode looks at one cell. An empty sheet
// returns the defaults, codes 0 and both directions uniform.
KvarSelectionAlignment KvarSheet::GetSelectionAlignment(const CKvarData& data)
{
    KvarSelectionAlignment result;
    if (data.nRowNum <= 0 || data.nColNum <= 0)
        return result;
    if (data.nSelMode != 2) {
        const KvarRect cell = SelectionRange(data);
        result.codes = At(data.arAlign, data.CellIndex(cell.left, cell.top));
        // a span cannot be given to one cell
        result.horizontalUniform = !Spans(result.codes.first);
        result.verticalUniform = !Spans(result.codes.second);
        return result;
    }
    // The reference is the anchor cell, not the top left one: a selection dragged from column 5
    // back to column 2 compares against column 5. The bounds keep the index valid if the anchor
    // lies outside the sheet.
    const int anchorColumn = qBound(0, data.rectSel.left, data.nColNum - 1);
    const int anchorRow = qBound(0, data.rectSel.top, data.nRowNum - 1);
    result.codes = At(data.arAlign, data.CellIndex(anchorColumn, anchorRow));
    result.multiArea = !data.arSelAreas.isEmpty();
    for (const KvarRect& area : SelectionAreas(data)) {
        for (int r = area.top; r <= area.bottom; ++r) {
            for (int c = area.left; c <= area.right; ++c) {
                const KvarPair codes = At(data.arAlign, data.CellIndex(c, r));
                result.horizontalUniform = result.horizontalUniform && codes.first == result.codes.first;
                result.verticalUniform = result.verticalUniform && codes.second == result.codes.second;
                // Once both directions differ, no further cell can change the result.
                if (!result.horizontalUniform && !result.verticalUniform)
                    return result;
            }
        }
    }
    return result;
}

bool KvarSheet::SetSelectionAlignment(CKvarData& data, int horizontal, int vertical, bool setHorizontal,
                                      bool setVertical)
{
    if (data.nRowNum <= 0 || data.nColNum <= 0)
        return false;
    data.FitArraysToCounts();
    if (data.nSelMode != 2) {
        const KvarRect cell = SelectionRange(data);
        const int i = data.CellIndex(cell.left, cell.top);
        // A spanning code is reduced here, 5 becoming 1 for instance, while a direction not
        // requested keeps its old code.
        const KvarPair old = data.arAlign.at(i);
        // one cell never gets a spanning code
        const KvarPair codes{setHorizontal ? horizontal % 4 : old.first, setVertical ? vertical % 4 : old.second};
        if (codes == old)
            return false;
        // This must come before the new codes are written, because ClearCellSpan finds the span
        // through the cell's old code. Afterwards the other cells of the span would keep their
        // codes and corners.
        ClearCellSpan(data, cell.left, cell.top, setHorizontal, setVertical);
        data.arAlign[i] = codes;
        return true;
    }
    if (IsMultiArea(data) && ((setHorizontal && Spans(horizontal)) || (setVertical && Spans(vertical))))
        return false; // spans are refused over several areas
    // Old spans go first, including their parts outside the area, which would otherwise still
    // point into it. Unlike the single cell, a range reports true even when its codes were already
    // the same.
    for (const KvarRect& a : SelectionAreas(data)) {
        ClearSpansInArea(data, a.left, a.top, a.right, a.bottom, setHorizontal, setVertical);
        SetAreaAlignment(data, horizontal, vertical, a.left, a.top, a.right, a.bottom, setHorizontal, setVertical);
    }
    return true;
}

void KvarSheet::ClearSpansInArea(CKvarData& data, int left, int top, int right, int bottom, bool horizontal,
                                 bool vertical)
{
    KvarRect area{left, top, right, bottom};
    if (!CutToSheet(&area, data))
        return;
    for (int r = area.top; r <= area.bottom; ++r) {
        for (int c = area.left; c <= area.right; ++c) {
            // Clearing a span resets its other cells too, so later cells of the same span no
            // longer pass this test and the work is done once.
            const KvarPair codes = At(data.arAlign, data.CellIndex(c, r));
            if ((horizontal && Spans(codes.first)) || (vertical && Spans(codes.second)))
                ClearCellSpan(data, c, r, horizontal, vertical);
        }
    }
}

void KvarSheet::ClearCellSpan(CKvarData& data, int column, int row, bool horizontal, bool vertical)
{
    if (column < 0 || row < 0 || column >= data.nColNum || row >= data.nRowNum)
        return;
    data.FitArraysToCounts();
    const int i = data.CellIndex(column, row);
    const KvarPair codes = data.arAlign.at(i);
    // The codes were copied before any reset, so they still describe the span while its cells are
    // being cleared.
    if ((!horizontal && !vertical) || (!Spans(codes.first) && !Spans(codes.second)))
        return;
    // the whole span, the cell itself always included
    KvarRect cells{column, row, column, row};
    // Both directions set the extent even if only one is to be cleared, since a span both ways
    // covers a block. With columns 1 to 4 and rows 3 to 5, a horizontal request resets the
    // horizontal part of all 12 cells and keeps their vertical codes.
    if (Spans(codes.first)) {
        cells.left = qMin(column, data.arSpanStart.at(i).first);
        cells.right = qMax(column, data.arSpanEnd.at(i).first);
    }
    if (Spans(codes.second)) {
        cells.top = qMin(row, data.arSpanStart.at(i).second);
        cells.bottom = qMax(row, data.arSpanEnd.at(i).second);
    }
    // Stored corners may reach past the present sheet, so the block is cut before its cells are
    // indexed.
    CutToSheet(&cells, data);
    for (int r = cells.top; r <= cells.bottom; ++r) {
        for (int c = cells.left; c <= cells.right; ++c) {
            const int k = data.CellIndex(c, r);
            if (horizontal) {
                data.arAlign[k].first = 0;
                data.arSpanStart[k].first = data.arSpanEnd[k].first = 0;
            }
            if (vertical) {
                data.arAlign[k].second = 0;
                data.arSpanStart[k].second = data.arSpanEnd[k].second = 0;
            }
        }
    }
}

// Every cell stores the corners, so the span can be found from any of them: a spanning code over
// columns 2 to 4 gives each cell start 2 and end 4, a plain code gives 0 and 0. Older spans
// reaching outside the area are not dissolved here, so ClearSpansInArea has to run first.
void KvarSheet::SetAreaAlignment(CKvarData& data, int horizontal, int vertical, int left, int top, int right,
                                 int bottom, bool setHorizontal, bool setVertical)
{
    KvarRect area{left, top, right, bottom};
    if (!CutToSheet(&area, data))
        return;
    data.FitArraysToCounts();
    for (int r = area.top; r <= area.bottom; ++r) {
        for (int c = area.left; c <= area.right; ++c) {
            const int k = data.CellIndex(c, r);
            if (setHorizontal) {
                data.arAlign[k].first = horizontal;
                data.arSpanStart[k].first = Spans(horizontal) ? area.left : 0;
                data.arSpanEnd[k].first = Spans(horizontal) ? area.right : 0;
            }
            if (setVertical) {
                data.arAlign[k].second = vertical;
                data.arSpanStart[k].second = Spans(vertical) ? area.top : 0;
                data.arSpanEnd[k].second = Spans(vertical) ? area.bottom : 0;
            }
        }
    }
}
