// Inserting and deleting rows and columns of the report document's current
// sheet, with the pending change saving carries into the sub-tables.
#include "report/engine/kvar_doc.h"

namespace {

// Used only when the sheet has no row or column whose size could be copied.
constexpr qint32 kNewRowHeight = 70;
constexpr qint32 kNewColumnWidth = 300;
constexpr KvarPair kNewNumFormat{2, 2};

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
    // The whole block is built before the list changes, because make may read its source row out
    // of this same list.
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
    // make(r) may read from this list by its old positions, so the result grows separately and
    // replaces it only at the end. With width 3, at 1 and count 2, a row x y z becomes x n n y z.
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

// A span's first (last) column or row after count were deleted from `at` on:
// one beyond them moves back, one among them becomes `inside`.
qint32 ShiftedSpanEnd(qint32 value, int at, int count, int inside)
{
    // With 2 deleted from 3 on, 6 becomes 4, 3 and 4 become inside, and 2 stays. A count of 0
    // changes nothing.
    if (value >= at + count)
        return value - count;
    return value >= at ? inside : value;
}

// A position after count were deleted from `at` on, inside 0 .. size - 1.
int AdjustedPosition(int value, int at, int count, int size)
{
    // A deleted position lands on the first entry after the gap, or on the last one left if none
    // follows: with 3 and 4 deleted out of 5, size is 3 and 4 becomes 3, then 2. With size 0 the
    // result is 0, not -1.
    if (value >= at + count)
        value -= count;
    else if (value > at)
        value = at;
    return qMax(0, qMin(value, size - 1));
}

} // namespace

bool CKvarDoc::InsertRowsColumns(int startColumn, int startRow, int columnCount, int rowCount)
{
    // A start outside the sheet means append. It is settled here, though both inserts do the same,
    // so that the recorded change holds the real position.
    if (startColumn < 0 || startColumn > data.nColNum)
        startColumn = data.nColNum;
    if (startRow < 0 || startRow > data.nRowNum)
        startRow = data.nRowNum;
    // Columns go in first, so InsertRows checks the point limit and builds its rows with the new
    // column count.
    const bool columns = InsertColumns(startColumn, columnCount);
    const bool rows = InsertRows(startRow, rowCount);
    if (!columns && !rows)
        return false;
    // One direction can succeed while the other is refused or has a count of 0; only what was
    // really inserted is recorded, the rest as 0.
    arRowColChanges.append({startColumn, startRow, columns ? columnCount : 0, rows ? rowCount : 0});
    return true;
}

bool CKvarDoc::InsertRows(int start, int count)
{
    CKvarData& d = data;
    // The limit is on grid points, one more each way than cells: adding 2 rows to 3 rows of 4
    // columns gives 6 * 5 = 30. The sum is widened to 64 bits before it is compared.
    if (count <= 0 || d.nColNum < 0 || d.nRowNum < 0
        || (qint64(d.nRowNum) + count + 1) * (d.nColNum + 1) > CKvarData::kMaxPoints)
        return false;
    d.FitArraysToCounts();
    if (start < 0 || start > d.nRowNum)
        start = d.nRowNum;
    // Appending copies the last row. In a sheet without rows source is -1, so source + 1 is still
    // 0, the start.
    const int source = d.nRowNum == 0 ? -1 : qMin(start, d.nRowNum - 1);
    const int width = d.nColNum;

    // a vertical span holding the source row grows, one below it moves down
    for (int i = 0; i < d.arAlign.size(); ++i) {
        // A second code above 3 marks a vertical span. Spans are adjusted before the rows are
        // copied, so that the copies already hold the new ends: with source 2 and count 2, a span
        // of 1 to 4 becomes 1 to 6, and one of 3 to 5 becomes 5 to 7.
        if (d.arAlign.at(i).second <= 3)
            continue;
        if (d.arSpanStart.at(i).second > source)
            d.arSpanStart[i].second += count;
        if (d.arSpanEnd.at(i).second >= source)
            d.arSpanEnd[i].second += count;
    }

    d.arRowHeight.insert(start, count, source >= 0 ? d.arRowHeight.at(source) : kNewRowHeight);

    // new grid rows and new rows of cells come after the source row, as its
    // copies; texts and number formats go in at the start
    const auto point = [&](const QList<KvarPair>& list, KvarPair none) {
        return [&list, none, source, &d](int c) { return source >= 0 ? list.at(d.PointIndex(c, source)) : none; };
    };
    InsertRowsInto(d.arLineStyle, width + 1, source + 1, count, point(d.arLineStyle, {1, 1}));
    InsertRowsInto(d.arLineColor, width + 1, source + 1, count,
                   point(d.arLineColor, {CKvarData::kGridColor, CKvarData::kGridColor}));
    const auto cell = [&](const auto& list, auto none) {
        return [&list, none, source, &d](int c) { return source >= 0 ? list.at(d.CellIndex(c, source)) : none; };
    };
    InsertRowsInto(d.arBkColor, width, source + 1, count, cell(d.arBkColor, CKvarData::kWhite));
    InsertRowsInto(d.arAlign, width, source + 1, count, cell(d.arAlign, KvarPair{}));
    InsertRowsInto(d.arSpanStart, width, source + 1, count, cell(d.arSpanStart, KvarPair{}));
    InsertRowsInto(d.arSpanEnd, width, source + 1, count, cell(d.arSpanEnd, KvarPair{}));
    // start is either source or source + 1. Copies of a row placed before or after it give the
    // same list, so the copied formats line up with the blank rows put in here.
    InsertRowsInto(d.arNumFormat, width, start, count, [](int) { return kNewNumFormat; });
    InsertRowsInto(d.arText, width, start, count, [](int) { return QString(); });
    d.nRowNum += count;
    return true;
}

bool CKvarDoc::InsertColumns(int start, int count)
{
    CKvarData& d = data;
    if (count <= 0 || d.nColNum < 0 || d.nRowNum < 0
        || (qint64(d.nColNum) + count + 1) * (d.nRowNum + 1) > CKvarData::kMaxPoints)
        return false;
    d.FitArraysToCounts();
    if (start < 0 || start > d.nColNum)
        start = d.nColNum;
    const int source = d.nColNum == 0 ? -1 : qMin(start, d.nColNum - 1);
    const int width = d.nColNum;

    // a horizontal span holding the source column grows, one beyond it moves
    for (int i = 0; i < d.arAlign.size(); ++i) {
        if (d.arAlign.at(i).first <= 3)
            continue;
        // A span that begins at the source column keeps its start and only its end moves: with
        // source 2 and count 1, 2 to 4 becomes 2 to 5.
        if (d.arSpanStart.at(i).first > source)
            d.arSpanStart[i].first += count;
        if (d.arSpanEnd.at(i).first >= source)
            d.arSpanEnd[i].first += count;
    }

    d.arColWidth.insert(start, count, source >= 0 ? d.arColWidth.at(source) : kNewColumnWidth);

    const auto point = [&](const QList<KvarPair>& list, KvarPair none) {
        return [&list, none, source, &d](int r) { return source >= 0 ? list.at(d.PointIndex(source, r)) : none; };
    };
    // Each grid row gets new points, the one below the last cell row included, hence nRowNum + 1.
    InsertColumnsInto(d.arLineStyle, d.nRowNum + 1, width + 1, source + 1, count, point(d.arLineStyle, {1, 1}));
    InsertColumnsInto(d.arLineColor, d.nRowNum + 1, width + 1, source + 1, count,
                      point(d.arLineColor, {CKvarData::kGridColor, CKvarData::kGridColor}));
    const auto cell = [&](const auto& list, auto none) {
        return [&list, none, source, &d](int r) { return source >= 0 ? list.at(d.CellIndex(source, r)) : none; };
    };
    InsertColumnsInto(d.arBkColor, d.nRowNum, width, source + 1, count, cell(d.arBkColor, CKvarData::kWhite));
    InsertColumnsInto(d.arAlign, d.nRowNum, width, source + 1, count, cell(d.arAlign, KvarPair{}));
    InsertColumnsInto(d.arSpanStart, d.nRowNum, width, source + 1, count, cell(d.arSpanStart, KvarPair{}));
    InsertColumnsInto(d.arSpanEnd, d.nRowNum, width, source + 1, count, cell(d.arSpanEnd, KvarPair{}));
    InsertColumnsInto(d.arNumFormat, d.nRowNum, width, start, count, [](int) { return kNewNumFormat; });
    InsertColumnsInto(d.arText, d.nRowNum, width, start, count, [](int) { return QString(); });
    // Raised only after the last list, because the index lookups above refer to the layout with
    // the old column count.
    d.nColNum += count;
    return true;
}

bool CKvarDoc::DeleteRowsColumns(int firstColumn, int firstRow, int columnCount, int rowCount)
{
    CKvarData& d = data;
    const int a = firstColumn, b = firstRow, c = columnCount, rows = rowCount;
    // Unlike inserting, nothing is clamped: a range that leaves the sheet is refused before any
    // list is touched. One count may be 0, to delete in one direction only.
    if (c < 0 || rows < 0 || (c == 0 && rows == 0) || a < 0 || b < 0 || (a >= d.nColNum && b >= d.nRowNum)
        || qint64(a) + c > d.nColNum || qint64(b) + rows > d.nRowNum)
        return false;
    d.FitArraysToCounts();
    const int width = d.nColNum;
    if (rows > 0) {
        const qsizetype cells = qsizetype(rows) * width, points = qsizetype(rows) * (width + 1);
        for (auto* list : {&d.arAlign, &d.arSpanStart, &d.arSpanEnd, &d.arNumFormat})
            list->remove(qsizetype(b) * width, cells);
        d.arText.remove(qsizetype(b) * width, cells);
        d.arBkColor.remove(qsizetype(b) * width, cells);
        // The removed grid rows are b to b + rows - 1, and b + rows is at most nRowNum, so the
        // bottom grid row stays.
        d.arLineStyle.remove(qsizetype(b) * (width + 1), points);
        d.arLineColor.remove(qsizetype(b) * (width + 1), points);
        d.arRowHeight.remove(b, rows);
    }
    if (c > 0) {
        // The rows are already gone, so columns are cut from what remains; width is still the old
        // column count, which each list has until it is cut.
        const int left = d.nRowNum - rows;
        for (auto* list : {&d.arAlign, &d.arSpanStart, &d.arSpanEnd, &d.arNumFormat})
            RemoveColumnsFrom(*list, left, width, a, c);
        RemoveColumnsFrom(d.arText, left, width, a, c);
        RemoveColumnsFrom(d.arBkColor, left, width, a, c);
        // the bottom grid row too
        RemoveColumnsFrom(d.arLineStyle, left + 1, width + 1, a, c);
        RemoveColumnsFrom(d.arLineColor, left + 1, width + 1, a, c);
        d.arColWidth.remove(a, c);
    }
    // Lowered before the positions below are adjusted, since AdjustCellAfterDelete clamps to the
    // new counts.
    d.nColNum -= c;
    d.nRowNum -= rows;

    // spans shrink; one left with a single column (row) becomes a plain code
    for (int i = 0; i < d.arAlign.size(); ++i) {
        KvarPair& align = d.arAlign[i];
        KvarPair& from = d.arSpanStart[i];
        KvarPair& to = d.arSpanEnd[i];
        if (align.first > 3) {
            // A start among the deleted columns moves to a, where the next column now stands, and
            // an end to a - 1, the last column before them. With 2 and 3 deleted, 1 to 5 becomes 1
            // to 3, while 1 to 3 becomes 1 to 1 and is no span any more, so a code of 6 drops to
            // 2.
            from.first = ShiftedSpanEnd(from.first, a, c, a);
            to.first = ShiftedSpanEnd(to.first, a, c, a - 1);
            if (from.first >= to.first) {
                align.first %= 4;
                from.first = to.first = 0;
            }
        }
        if (align.second > 3) {
            from.second = ShiftedSpanEnd(from.second, b, rows, b);
            to.second = ShiftedSpanEnd(to.second, b, rows, b - 1);
            if (from.second >= to.second) {
                align.second %= 4;
                from.second = to.second = 0;
            }
        }
    }

    d.ptCurCell = AdjustCellAfterDelete(d.ptCurCell, a, b, c, rows);
    const KvarPair anchor = AdjustCellAfterDelete({d.rectSel.left, d.rectSel.top}, a, b, c, rows);
    const KvarPair end = AdjustCellAfterDelete({d.rectSel.right, d.rectSel.bottom}, a, b, c, rows);
    d.rectSel = {anchor.first, anchor.second, end.first, end.second};
    d.nSelMode = 0;
    // Negative counts mark a deletion. Entries are appended in the order of the changes, so each
    // position refers to the sheet as the earlier ones left it.
    arRowColChanges.append({a, b, -c, -rows});
    return true;
}

KvarPair CKvarDoc::AdjustCellAfterDelete(KvarPair cell, int firstColumn, int firstRow, int columnCount,
                                         int rowCount) const
{
    return {AdjustedPosition(cell.first, firstColumn, columnCount, data.nColNum),
            AdjustedPosition(cell.second, firstRow, rowCount, data.nRowNum)};
}
