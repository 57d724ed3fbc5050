// Dividing the body of a report sheet into printed
// pages: page columns and page rows between the fixed reference columns and
// rows, at a printing zoom, with manual breaks and strip printing.
#include "report/engine/kvar_sheet_pages.h"

#include "report/engine/kvar_support.h"

#include <algorithm>
#include <limits>
#include <utility>

using KvarSupport::At;

namespace {

int ZoomOrDefault(int zoom)
{
    return zoom > 0 ? zoom : 100;
}

qint32 To32(qint64 value)
{
    return qint32(std::clamp<qint64>(value, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

qint64 Sum(const QList<qint32>& sizes, int first, int end)
{
    qint64 sum = 0;
    for (int i = qMax(first, 0); i < end; ++i)
        sum += At(sizes, i);
    return sum;
}

// One direction of the division: the body's columns (rows) first .. end - 1.
struct Axis
{
    const QList<qint32>& sizes;
    int first;
    int end;
    int count;        // columns (rows) of the sheet
    qint64 available; // what a page offers the body
    bool stripWise;   // every body column (row) printed on its own with the fixed ones
    const QList<qint32>& breaks;

    qint64 Fixed() const { return Sum(sizes, 0, first) + Sum(sizes, end, count); }

    // The body columns after which a page ends. A column fits beside the
    // ones before it only while the total stays below the available size; a
    // break marked on a column ends the page after the column that follows.
    QList<int> PageEnds() const
    {
        const qint64 extra = stripWise ? Fixed() : 0;
        QList<int> ends;
        qint64 used = 0;
        for (int i = first; i < end; ++i) {
            used += At(sizes, i) + extra;
            const bool full = used >= available || (i + 1 < end && used + At(sizes, i + 1) + extra >= available);
            const bool broken = i > 0 && !stripWise && breaks.contains(i - 1);
            if (full || broken) {
                ends.append(i);
                used = 0;
            }
        }
        return ends;
    }

    // Page columns that hold body columns: a page end at the last body
    // column opens none.
    int PageCount() const
    {
        const QList<int> ends = PageEnds();
        return int(ends.size()) + (ends.isEmpty() || ends.last() < end - 1 ? 1 : 0);
    }

    // The body columns of page `page`, half-open; empty past the last page.
    std::pair<int, int> PageSpan(int page) const
    {
        const QList<int> ends = PageEnds();
        if (page < 0 || page > ends.size())
            return {end, end};
        const int from = page == 0 ? first : ends.at(page - 1) + 1;
        const int to = page < ends.size() ? ends.at(page) + 1 : end;
        return {from, to};
    }
};

Axis ColumnAxis(const CKvarData& d, KvarPrintStrips strips, const KvarRect& body, const KvarPair& available)
{
    return {d.arColWidth, body.left, body.right, d.nColNum, available.first, strips.columns, d.arColBreak};
}

Axis RowAxis(const CKvarData& d, KvarPrintStrips strips, const KvarRect& body, const KvarPair& available)
{
    return {d.arRowHeight, body.top, body.bottom, d.nRowNum, available.second, strips.rows, d.arRowBreak};
}

} // namespace

KvarPair KvarSheet::SumSizes(const CKvarData& data, int firstColumn, int firstRow, int columnEnd, int rowEnd)
{
    return {To32(Sum(data.arColWidth, firstColumn, columnEnd)), To32(Sum(data.arRowHeight, firstRow, rowEnd))};
}

bool KvarSheet::GetBodyRange(const CKvarData& data, KvarRect* out)
{
    const KvarRect& fixed = data.rectStatic;
    *out = {qMax(0, fixed.left), qMax(0, fixed.top), data.nColNum - qMax(0, fixed.right),
            data.nRowNum - qMax(0, fixed.bottom)};
    return out->right > out->left && out->bottom > out->top;
}

bool KvarSheet::GetPrintableSize(const CKvarData& data, int zoom, KvarPair* out)
{
    const int z = ZoomOrDefault(zoom);
    const KvarRect& m = data.rectBound;
    qint64 width = (qint64(data.sizePaper.first) - m.left - m.right) * 100 / z;
    qint64 height = (qint64(data.sizePaper.second) - m.top - m.bottom) * 100 / z;
    *out = {To32(width), To32(height)};
    KvarRect body;
    if (!GetBodyRange(data, &body))
        return false;
    width -= Sum(data.arColWidth, 0, body.left) + Sum(data.arColWidth, body.right, data.nColNum);
    height -= Sum(data.arRowHeight, 0, body.top) + Sum(data.arRowHeight, body.bottom, data.nRowNum);
    *out = {To32(width), To32(height)};
    return width > 0 && height > 0;
}

KvarPair KvarSheet::CountPrintPages(const CKvarData& data, KvarPrintStrips strips, int zoom)
{
    KvarPair available;
    KvarRect body;
    if (!GetPrintableSize(data, zoom, &available) || !GetBodyRange(data, &body))
        return {0, 0};
    const Axis columns = ColumnAxis(data, strips, body, available);
    const Axis rows = RowAxis(data, strips, body, available);
    return {columns.PageCount(), rows.PageCount()};
}

KvarRect KvarSheet::GetPageRange(const CKvarData& data, KvarPrintStrips strips, int pageColumn, int pageRow)
{
    KvarPair available;
    KvarRect body;
    if (!GetPrintableSize(data, data.nLpFact, &available) || !GetBodyRange(data, &body))
        return {};
    const Axis columns = ColumnAxis(data, strips, body, available);
    const Axis rows = RowAxis(data, strips, body, available);
    const auto [left, right] = columns.PageSpan(pageColumn);
    const auto [top, bottom] = rows.PageSpan(pageRow);
    return {left, top, right, bottom};
}

bool KvarSheet::GetPageSpans(const CKvarData& data, KvarPrintStrips strips, int zoom, QList<KvarPair>* columns,
                             QList<KvarPair>* rows)
{
    columns->clear();
    rows->clear();
    KvarPair available;
    KvarRect body;
    if (!GetPrintableSize(data, zoom, &available) || !GetBodyRange(data, &body))
        return false;
    const auto spans = [](const Axis& axis, QList<KvarPair>* out) {
        const QList<int> ends = axis.PageEnds();
        int from = axis.first;
        for (const int end : ends) {
            out->append({from, end + 1});
            from = end + 1;
        }
        if (from < axis.end || out->isEmpty())
            out->append({from, axis.end});
    };
    spans(ColumnAxis(data, strips, body, available), columns);
    spans(RowAxis(data, strips, body, available), rows);
    return true;
}

bool KvarSheet::IsColumnPageBreak(const CKvarData& data, int column)
{
    return data.arColBreak.contains(column);
}

bool KvarSheet::IsRowPageBreak(const CKvarData& data, int row)
{
    return data.arRowBreak.contains(row);
}
