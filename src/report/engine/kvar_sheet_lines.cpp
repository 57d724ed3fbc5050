// Line styles, line colours and backgrounds of the selection's edges and
// inner lines of a report sheet.
#include "report/engine/kvar_sheet_lines.h"

#include "report/engine/kvar_sheet_selection.h"
#include "report/engine/kvar_support.h"

using KvarSupport::At;

namespace {

// The classes of a range's lines, edges in the order of KvarSelectionLines.
enum LineClass { kLeft = 0, kTop = 1, kRight = 2, kBottom = 3, kInner = 4, kClassCount = 5 };

// One segment of a grid point: the vertical one (first) or the horizontal
// one (second).
qint32& Segment(KvarPair& pair, bool vertical)
{
    return vertical ? pair.first : pair.second;
}

qint32 SegmentOf(const QList<KvarPair>& list, qsizetype point, bool vertical)
{
    const KvarPair pair = At(list, point);
    return vertical ? pair.first : pair.second;
}

// Calls visit(point, vertical, class) for every line of the range: the
// vertical lines down from points (left .. right + 1, top .. bottom) and the
// horizontal lines right from points (left .. right, top .. bottom + 1).
// Lines beyond these (the horizontal line of point (right + 1, top) is the
// top of the cell beside the range) are not visited.
template <typename Visit>
void ForEachLine(const CKvarData& d, const KvarRect& s, Visit visit)
{
    for (int r = s.top; r <= s.bottom + 1; ++r) {
        for (int c = s.left; c <= s.right + 1; ++c) {
            const int point = d.PointIndex(c, r);
            if (r <= s.bottom)
                visit(point, true, c == s.left ? kLeft : c == s.right + 1 ? kRight : kInner);
            if (c <= s.right)
                visit(point, false, r == s.top ? kTop : r == s.bottom + 1 ? kBottom : kInner);
        }
    }
}

} // namespace

bool KvarSheet::GetSelectionLines(const CKvarData& data, KvarSelectionLines* out)
{
    if (data.nRowNum <= 0 || data.nColNum <= 0 || IsMultiArea(data))
        return false;
    const KvarRect s = SelectionRange(data);
    const int topLeft = data.PointIndex(s.left, s.top);
    const struct
    {
        int point;
        bool vertical;
    } reference[kInner] = {{topLeft, true},
                           {topLeft, false},
                           {data.PointIndex(s.right + 1, s.bottom), true},
                           {data.PointIndex(s.right, s.bottom + 1), false}};
    std::array<qint32, kClassCount> style{}, color{};
    std::array<bool, kClassCount> styleSame, colorSame;
    styleSame.fill(true);
    colorSame.fill(true);
    for (int k = 0; k < kInner; ++k) {
        style[k] = SegmentOf(data.arLineStyle, reference[k].point, reference[k].vertical);
        color[k] = SegmentOf(data.arLineColor, reference[k].point, reference[k].vertical);
    }
    // the inner reference: the line below the first row of three or more
    // rows, else the line right of the first column of three or more columns
    if (s.bottom - s.top >= 2 || s.right - s.left >= 2) {
        const bool rows = s.bottom - s.top >= 2;
        const int point = rows ? data.PointIndex(s.left, s.top + 1) : data.PointIndex(s.left + 1, s.top);
        style[kInner] = SegmentOf(data.arLineStyle, point, !rows);
        color[kInner] = SegmentOf(data.arLineColor, point, !rows);
    } else {
        style[kInner] = 1;
        color[kInner] = CKvarData::kGridColor;
        styleSame[kInner] = colorSame[kInner] = false;
    }
    ForEachLine(data, s, [&](int point, bool vertical, int k) {
        styleSame[k] = styleSame[k] && SegmentOf(data.arLineStyle, point, vertical) == style[k];
        colorSame[k] = colorSame[k] && SegmentOf(data.arLineColor, point, vertical) == color[k];
    });
    const qint32 background = At(data.arBkColor, data.CellIndex(s.left, s.top));
    bool backgroundSame = true;
    for (int r = s.top; r <= s.bottom && backgroundSame; ++r) {
        for (int c = s.left; c <= s.right && backgroundSame; ++c)
            backgroundSame = At(data.arBkColor, data.CellIndex(c, r)) == background;
    }
    for (int k = 0; k < kInner; ++k) {
        out->edgeStyle[k] = style[k];
        out->edgeStyleGiven[k] = styleSame[k];
        out->edgeColor[k] = color[k];
        out->edgeColorGiven[k] = colorSame[k];
    }
    out->innerStyle = style[kInner];
    out->innerStyleGiven = styleSame[kInner];
    out->innerColor = color[kInner];
    out->innerColorGiven = colorSame[kInner];
    out->background = background;
    out->backgroundGiven = backgroundSame;
    return true;
}

bool KvarSheet::SetSelectionLines(CKvarData& data, const KvarSelectionLines& lines)
{
    if (data.nRowNum <= 0 || data.nColNum <= 0 || IsMultiArea(data))
        return false;
    data.FitArraysToCounts();
    const KvarRect s = SelectionRange(data);
    const auto style = [&](int k) { return k == kInner ? lines.innerStyle : lines.edgeStyle[k]; };
    const auto styleGiven = [&](int k) { return k == kInner ? lines.innerStyleGiven : lines.edgeStyleGiven[k]; };
    const auto color = [&](int k) { return k == kInner ? lines.innerColor : lines.edgeColor[k]; };
    const auto colorGiven = [&](int k) { return k == kInner ? lines.innerColorGiven : lines.edgeColorGiven[k]; };
    ForEachLine(data, s, [&](int point, bool vertical, int k) {
        if (styleGiven(k))
            Segment(data.arLineStyle[point], vertical) = style(k);
        if (colorGiven(k))
            Segment(data.arLineColor[point], vertical) = color(k);
    });
    if (lines.backgroundGiven) {
        for (int r = s.top; r <= s.bottom; ++r) {
            for (int c = s.left; c <= s.right; ++c)
                data.arBkColor[data.CellIndex(c, r)] = lines.background;
        }
    }
    return true;
}
