/*
 * Reads and writes the cells of the sheet being edited, decides whether the document has unsaved
 * changes, and carries out row and column changes. Cell access turns column and row into an index
 * into the sheet's lists and leaves the splitting of a text into parts to ReportCellText; the edit
 * state selects the part. Row and column changes are made by KvarSheet and queued here in the
 * order they happen, and the queue counts as modification until it is emptied. Writing a cell
 * touches neither counters nor undo records, so the caller has to record the change itself.
 */
#include "report/engine/kvar_doc.h"

#include "core/text/c_format.h"
#include "core/text/number_format.h"
#include "core/text/number_text.h"
#include "report/engine/bb_data_type.h"
#include "report/engine/kvar_sheet_rows_columns.h"
#include "report/engine/kvar_support.h"
#include "report/engine/report_cell_text.h"

#include <algorithm>

using KvarSupport::At;

// A point holds the vertical line below it and the horizontal line to its right, so a cell owns
// only its left and top edges. For cell (2, 3) the right edge comes from point (3, 3) and the
// bottom edge from point (2, 4). Neighbours share these entries, and changing one changes the edge
// of both cells.
void CKvarDoc::GetCellFormat(int column, int row, CKvarCellFormat* out) const
{
    const int here = data.PointIndex(column, row);
    const int right = data.PointIndex(column + 1, row);
    const int below = data.PointIndex(column, row + 1);
    const int cell = data.CellIndex(column, row);
    out->edgeStyle = {At(data.arLineStyle, here).first, At(data.arLineStyle, here).second,
                      At(data.arLineStyle, right).first, At(data.arLineStyle, below).second};
    out->edgeColor = {At(data.arLineColor, here).first, At(data.arLineColor, here).second,
                      At(data.arLineColor, right).first, At(data.arLineColor, below).second};
    out->background = At(data.arBkColor, cell, 0xFFFFFF);
    out->align = At(data.arAlign, cell);
    out->spanStart = At(data.arSpanStart, cell);
    out->spanEnd = At(data.arSpanEnd, cell);
}

QString CKvarDoc::GetCellPartText(int column, int row, int part) const
{
    const QString cell = At(data.arText, data.CellIndex(column, row));
    const QString part0 = ReportCellText::GetPart(cell, 0);
    if (part == 0)
        return part0;
    return ReportCellText::CopyFormatPrefix(part0, ReportCellText::GetPart(cell, part));
}

QString CKvarDoc::GetCellStateText(int column, int row, bool keepCodes, bool formatNumber) const
{
    const int i = data.CellIndex(column, row);
    const QString text = ReportCellText::GetStatePart(At(data.arText, i), nEditState, keepCodes);
    if (!formatNumber)
        return text;
    // The leading codes are set aside so that the number test and the conversion see the bare
    // text; they are put back in front of the formatted number.
    const qsizetype lead = ReportCellText::LeadingCodesLength(text);
    const QString rest = text.mid(lead);
    // A cell without an entry gets 2 as both the fewest and the most decimals. A negative first
    // value marks a text cell, whose digits are shown as typed.
    const KvarPair format = At(data.arNumFormat, i, KvarPair{2, 2});
    if (format.first < 0 || !IsNumberText(rest, 0, 0))
        return text;
    return text.left(lead) + FormatNumber(ScanDouble(rest), 0, format.first, format.second);
}

void CKvarDoc::SetCellText(int column, int row, const QString& text)
{
    const int i = data.CellIndex(column, row);
    if (i >= 0 && i < data.arText.size())
        ReportCellText::SetCellPart(data.arText[i], text, nEditState);
}

void CKvarDoc::GetAllCellParts(QStringList& out, int part) const
{
    // Multiplied in 64 bits, as 70000 rows by 70000 columns would overflow an int. A negative
    // product leaves out untouched.
    const qint64 cells = qint64(data.nRowNum) * data.nColNum;
    if (cells < 0)
        return;
    out.resize(cells);
    for (qint64 i = 0; i < cells; ++i)
        out[i] = ReportCellText::GetPlainPart(At(data.arText, i), part);
}

bool CKvarDoc::SetAllCellParts(const QStringList& values, int part)
{
    if (values.size() != qint64(data.nRowNum) * data.nColNum)
        return false;
    for (qsizetype i = 0; i < values.size() && i < data.arText.size(); ++i) {
        QString& cell = data.arText[i];
        // The codes at the head of part 0 carry the cell's character format, so they are copied
        // from the old text before it is overwritten. The other parts are stored as given.
        const QString value = part == 0 ? ReportCellText::CopyFormatPrefix(cell, values.at(i)) : values.at(i);
        ReportCellText::SetCellPart(cell, value, part);
    }
    return true;
}

bool CKvarDoc::IsModified() const
{
    if (data.nRowNum <= 0 || data.nColNum <= 0 || bReadOnly)
        return false;
    if (m_store.IsDatabaseFormat() ? m_store.Number() < 0 : m_store.FilePath().isEmpty())
        return true;
    if (!arRowColChanges.isEmpty())
        return true;
    // Tested against zero and not for being positive: undoing a change made before the last save
    // takes a counter to -1, and the sheet then differs from the stored one too. Counters are
    // looked at one by one, so +1 and -1 do not cancel out.
    return std::any_of(nChangeCount.begin(), nChangeCount.end(), [](int n) { return n != 0; });
}

// The report number is taken from the store, so it has to be set there beforehand. Old variables
// are removed before the defaults are set, so none of them survives into the new report.
void CKvarDoc::ResetForNewReport()
{
    nEditState = 0;
    data.vars.nSoft = CBbDataType::kModuleId;
    data.vars.nNo = m_store.Number();
    data.vars.m_vars.RemoveAll();
    data.vars.SetDefaults();
    bSubTable = false;
    ClearChangeCounters();
}

// Pending row and column changes are kept, so IsModified can still be true afterwards.
void CKvarDoc::ClearChangeCounters()
{
    nChangeCount.fill(0);
    m_formatState = {};
}

bool CKvarDoc::InsertRowsColumns(int startColumn, int startRow, int columnCount, int rowCount)
{
    const std::optional<KvarRowColChange> change =
        KvarSheet::InsertRowsColumns(data, startColumn, startRow, columnCount, rowCount);
    // Appended in order, because the positions of a later change refer to the grid the earlier
    // ones left behind.
    if (change)
        arRowColChanges.append(*change);
    return change.has_value();
}

bool CKvarDoc::DeleteRowsColumns(int firstColumn, int firstRow, int columnCount, int rowCount)
{
    const std::optional<KvarRowColChange> change =
        KvarSheet::DeleteRowsColumns(data, firstColumn, firstRow, columnCount, rowCount);
    if (change)
        arRowColChanges.append(*change);
    return change.has_value();
}

bool CKvarDoc::ChangeRowsColumns(bool insert, int startColumn, int startRow, int columnCount, int rowCount)
{
    // Copied before the change, since the sheet cannot be rebuilt from the change record: deleted
    // cells are gone. When nothing changes the copy is simply dropped.
    CKvarData before(data);
    const bool changed = insert ? InsertRowsColumns(startColumn, startRow, columnCount, rowCount)
                                : DeleteRowsColumns(startColumn, startRow, columnCount, rowCount);
    if (!changed)
        return false;
    const KvarRowColChange& c = arRowColChanges.last();
    m_history.AddSnapshot(std::move(before));
    CKvarUndoEntry entry;
    entry.nKind = KvarUndoRowsColumns;
    // Inserting two columns at column 3, row 0 gives "3 0 2 0 ", deleting them "3 0 -2 0 ".
    entry.sText = QStringLiteral("%1 %2 %3 %4 ").arg(c.nStartCol).arg(c.nStartRow).arg(c.nColChange).arg(c.nRowChange);
    // The redo records are cleared, as they describe a sheet with the former rows and columns.
    AddUndoRecord(entry, true, true, true);
    return true;
}

// Drops only the queued record; the sheet itself is not turned back.
bool CKvarDoc::RemoveLastRowColChange()
{
    if (arRowColChanges.isEmpty())
        return false;
    arRowColChanges.removeLast();
    return true;
}
