#pragma once

#include "report/engine/kvar_data.h"
#include "report/engine/kvar_pair.h"
#include "report/engine/kvar_rect.h"

#include <QList>

// How the body is printed: every body row (column) as a strip of its own
// beside the fixed ones.
struct KvarPrintStrips
{
    bool rows = false;
    bool columns = false;
};

// Dividing a sheet's body into printed pages: body cells per page (sizes
// in 0.1 mm, zoom in percent, 0 or less taken as 100; ranges half-open:
// first column, first row, column end, row end).
namespace KvarSheet {

// The widths of columns firstColumn .. columnEnd - 1 and the heights of
// rows firstRow .. rowEnd - 1.
KvarPair SumSizes(const CKvarData& data, int firstColumn, int firstRow, int columnEnd, int rowEnd);
// The cells between the fixed reference columns and rows; false when it
// holds no column or no row.
bool GetBodyRange(const CKvarData& data, KvarRect* out);
// The size a page offers the body at the zoom; false when there is no
// body (out: the page inside its margins) or the fixed parts fill it.
bool GetPrintableSize(const CKvarData& data, int zoom, KvarPair* out);
// (page columns, page rows), each counting pages that hold body cells;
// (0, 0) when nothing can be printed.
KvarPair CountPrintPages(const CKvarData& data, KvarPrintStrips strips, int zoom);
// The body cells of a page at the printing zoom; (0, 0, 0, 0) when
// nothing can be printed, empty for a page past the last.
KvarRect GetPageRange(const CKvarData& data, KvarPrintStrips strips, int pageColumn, int pageRow);
// The body columns (rows) of every page column (row) at the zoom, each
// half-open (first, end), computed once; false, both empty, when nothing
// can be printed.
bool GetPageSpans(const CKvarData& data, KvarPrintStrips strips, int zoom, QList<KvarPair>* columns,
                  QList<KvarPair>* rows);
bool IsColumnPageBreak(const CKvarData& data, int column);
bool IsRowPageBreak(const CKvarData& data, int row);

} // namespace KvarSheet
