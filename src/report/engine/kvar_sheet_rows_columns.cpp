// Inserting and deleting rows and columns of a report sheet: each change
// comes back for saving to carry into the sub-tables.
#include "report/engine/kvar_sheet_rows_columns.h"

namespace {

constexpr qint32 kNewRowHeight = 70;
constexpr qint32 kNewColumnWidth = 300;
constexpr KvarPair kNewNumFormat{2, 2};
constexpr KvarPair kNewLineStyle{1, 1};
constexpr KvarPair kNewLineColor{CKvarData::kGridColor, CKvarData::kGridColor};

// Inserts the block into the list at the index.
template <typename T>
void InsertBlock(QList<T>& list, qsizetype at, const QList<T>& block)
{
    QList<T> out;
    out.reserve(list.size() + block.size());
    out.append(list.mid(0, at));
    out.append(block);
    out.append(list.mid(at));
    list = std::move(out);
}

// Inserts count rows of `width` entries before row `at` of a row-major list;
// entry c of every new row is make(c).
template <typename T, typename Make>
void InsertRowsInto(QList<T>& list, int width, int at, int count, Make make)
{
    QList<T> block;
    block.reserve(qsizetype(width) * count);
    for (int k = 0; k < count; ++k) {
        for (int c = 0; c < width; ++c)
            block.append(make(c));
    }
    InsertBlock(list, qsizetype(at) * width, block);
}

// Inserts count entries before column `at` of each of `rows` rows of `width`
// entries; the new entries of row r are make(r).
template <typename T, typename Make>
void InsertColumnsInto(QList<T>& list, int rows, int width, int at, int count, Make make)
{
    QList<T> out;
    out.reserve(list.size() + qsizetype(rows) * count);
    for (int r = 0; r < rows; ++r) {
        const qsizetype row = qsizetype(r) * width;
        out.append(list.mid(row, at));
        out.append(QList<T>(count, make(r)));
        out.append(list.mid(row + at, width - at));
    }
    list = std::move(out);
}

// Removes count entries from column `at` on in each of `rows` rows of
// `width` entries.
template <typename T>
void RemoveColumnsFrom(QList<T>& list, int rows, int width, int at, int count)
{
    QList<T> out;
    out.reserve(qsizetype(rows) * (width - count));
    for (int r = 0; r < rows; ++r) {
        const qsizetype row = qsizetype(r) * width;
        out.append(list.mid(row, at));
        out.append(list.mid(row + at + count, width - at - count));
    }
    list = std::move(out);
}

// The sheet along its rows or along its columns: a line is a row (a
// column), `across` counts along the other direction.
struct Lines
{
    CKvarData& d;
    bool rows;

    int Count() const { return rows ? d.nRowNum : d.nColNum; }
    int Across() const { return rows ? d.nColNum : d.nRowNum; }
    // The value of a pair that belongs to this direction: the row of a span
    // corner, the vertical alignment code; the column, the horizontal code.
    qint32& Of(KvarPair& pair) const { return rows ? pair.second : pair.first; }
    int Cell(int line, int k) const { return rows ? d.CellIndex(k, line) : d.CellIndex(line, k); }
    int Point(int line, int k) const { return rows ? d.PointIndex(k, line) : d.PointIndex(line, k); }

    // Inserts count lines before line `at` of a per-cell list (per-point with
    // points); entry k of every new line is make(k).
    template <typename T, typename Make>
    void Insert(QList<T>& list, bool points, int at, int count, Make make) const
    {
        const int extra = points ? 1 : 0;
        if (rows)
            InsertRowsInto(list, d.nColNum + extra, at, count, make);
        else
            InsertColumnsInto(list, d.nRowNum + extra, d.nColNum + extra, at, count, make);
    }
};

// Inserts count rows (columns) before `start`, or after the last one when
// start lies outside. The new lines copy the formats and lines of the one
// they are inserted at (the last when appending; defaults in a sheet
// without any) and get empty texts and the number format (2, 2).
bool InsertLines(CKvarData& d, bool rows, int start, int count)
{
    const Lines lines{d, rows};
    if (count <= 0 || d.nColNum < 0 || d.nRowNum < 0
        || (qint64(lines.Count()) + count + 1) * (lines.Across() + 1) > CKvarData::kMaxPoints)
        return false;
    d.FitArraysToCounts();
    if (start < 0 || start > lines.Count())
        start = lines.Count();
    const int source = lines.Count() == 0 ? -1 : qMin(start, lines.Count() - 1);

    // a span holding the source line grows, one beyond it moves on
    for (int i = 0; i < d.arAlign.size(); ++i) {
        if (lines.Of(d.arAlign[i]) <= 3)
            continue;
        if (lines.Of(d.arSpanStart[i]) > source)
            lines.Of(d.arSpanStart[i]) += count;
        if (lines.Of(d.arSpanEnd[i]) >= source)
            lines.Of(d.arSpanEnd[i]) += count;
    }

    QList<qint32>& sizes = rows ? d.arRowHeight : d.arColWidth;
    sizes.insert(start, count, source >= 0 ? sizes.at(source) : rows ? kNewRowHeight : kNewColumnWidth);

    // grid lines and cell formats come in after the source line, as its
    // copies; texts and number formats at the start
    const auto copy = [&lines, source](const auto& list, bool points, auto none) {
        return [&list, &lines, source, points, none](int k) {
            return source < 0 ? none : list.at(points ? lines.Point(source, k) : lines.Cell(source, k));
        };
    };
    lines.Insert(d.arLineStyle, true, source + 1, count, copy(d.arLineStyle, true, kNewLineStyle));
    lines.Insert(d.arLineColor, true, source + 1, count, copy(d.arLineColor, true, kNewLineColor));
    lines.Insert(d.arBkColor, false, source + 1, count, copy(d.arBkColor, false, CKvarData::kWhite));
    for (QList<KvarPair>* list : {&d.arAlign, &d.arSpanStart, &d.arSpanEnd})
        lines.Insert(*list, false, source + 1, count, copy(*list, false, KvarPair{}));
    lines.Insert(d.arNumFormat, false, start, count, [](int) { return kNewNumFormat; });
    lines.Insert(d.arText, false, start, count, [](int) { return QString(); });
    (rows ? d.nRowNum : d.nColNum) += count;
    return true;
}

// A span's first (last) column or row after count were deleted from `at` on:
// one beyond them moves back, one among them becomes `inside`.
qint32 ShiftedSpanEnd(qint32 value, int at, int count, int inside)
{
    if (value >= at + count)
        return value - count;
    return value >= at ? inside : value;
}

// A position after count were deleted from `at` on, inside 0 .. size - 1.
int AdjustedPosition(int value, int at, int count, int size)
{
    if (value >= at + count)
        value -= count;
    else if (value > at)
        value = at;
    return qMax(0, qMin(value, size - 1));
}

} // namespace

std::optional<KvarRowColChange> KvarSheet::InsertRowsColumns(CKvarData& data, int startColumn, int startRow,
                                                             int columnCount, int rowCount)
{
    if (startColumn < 0 || startColumn > data.nColNum)
        startColumn = data.nColNum;
    if (startRow < 0 || startRow > data.nRowNum)
        startRow = data.nRowNum;
    const bool columns = InsertLines(data, false, startColumn, columnCount);
    const bool rows = InsertLines(data, true, startRow, rowCount);
    if (!columns && !rows)
        return std::nullopt;
    return KvarRowColChange{startColumn, startRow, columns ? columnCount : 0, rows ? rowCount : 0};
}

std::optional<KvarRowColChange> KvarSheet::DeleteRowsColumns(CKvarData& data, int firstColumn, int firstRow,
                                                             int columnCount, int rowCount)
{
    CKvarData& d = data;
    const int a = firstColumn, b = firstRow, c = columnCount, rows = rowCount;
    if (c < 0 || rows < 0 || (c == 0 && rows == 0) || a < 0 || b < 0 || (a >= d.nColNum && b >= d.nRowNum)
        || qint64(a) + c > d.nColNum || qint64(b) + rows > d.nRowNum)
        return std::nullopt;
    d.FitArraysToCounts();
    const int width = d.nColNum;
    if (rows > 0) {
        const qsizetype cells = qsizetype(rows) * width, points = qsizetype(rows) * (width + 1);
        for (QList<KvarPair>* list : {&d.arAlign, &d.arSpanStart, &d.arSpanEnd, &d.arNumFormat})
            list->remove(qsizetype(b) * width, cells);
        d.arText.remove(qsizetype(b) * width, cells);
        d.arBkColor.remove(qsizetype(b) * width, cells);
        d.arLineStyle.remove(qsizetype(b) * (width + 1), points);
        d.arLineColor.remove(qsizetype(b) * (width + 1), points);
        d.arRowHeight.remove(b, rows);
    }
    if (c > 0) {
        const int left = d.nRowNum - rows;
        for (QList<KvarPair>* list : {&d.arAlign, &d.arSpanStart, &d.arSpanEnd, &d.arNumFormat})
            RemoveColumnsFrom(*list, left, width, a, c);
        RemoveColumnsFrom(d.arText, left, width, a, c);
        RemoveColumnsFrom(d.arBkColor, left, width, a, c);
        // the bottom grid row too
        RemoveColumnsFrom(d.arLineStyle, left + 1, width + 1, a, c);
        RemoveColumnsFrom(d.arLineColor, left + 1, width + 1, a, c);
        d.arColWidth.remove(a, c);
    }
    d.nColNum -= c;
    d.nRowNum -= rows;

    // spans shrink; one left with a single column (row) becomes a plain code
    for (const Lines lines : {Lines{d, false}, Lines{d, true}}) {
        const int at = lines.rows ? b : a, count = lines.rows ? rows : c;
        for (int i = 0; i < d.arAlign.size(); ++i) {
            qint32& code = lines.Of(d.arAlign[i]);
            qint32& from = lines.Of(d.arSpanStart[i]);
            qint32& to = lines.Of(d.arSpanEnd[i]);
            if (code <= 3)
                continue;
            from = ShiftedSpanEnd(from, at, count, at);
            to = ShiftedSpanEnd(to, at, count, at - 1);
            if (from >= to) {
                code %= 4;
                from = to = 0;
            }
        }
    }

    d.ptCurCell = AdjustCellAfterDelete(data, d.ptCurCell, a, b, c, rows);
    const KvarPair anchor = AdjustCellAfterDelete(data, {d.rectSel.left, d.rectSel.top}, a, b, c, rows);
    const KvarPair end = AdjustCellAfterDelete(data, {d.rectSel.right, d.rectSel.bottom}, a, b, c, rows);
    d.rectSel = {anchor.first, anchor.second, end.first, end.second};
    d.nSelMode = 0;
    return KvarRowColChange{a, b, -c, -rows};
}

KvarPair KvarSheet::AdjustCellAfterDelete(const CKvarData& data, KvarPair cell, int firstColumn, int firstRow,
                                          int columnCount, int rowCount)
{
    return {AdjustedPosition(cell.first, firstColumn, columnCount, data.nColNum),
            AdjustedPosition(cell.second, firstRow, rowCount, data.nRowNum)};
}
