#pragma once

#include "report/engine/kvar_cell_format.h"
#include "report/engine/kvar_data.h"
#include "report/engine/kvar_row_col_change.h"
#include "report/engine/kvar_undo_entry.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// A report opened for editing, without its window: the sheet being edited
// and the sheet as last opened or saved, where the report is kept, the edit
// state (the cell part shown and edited), the change counters, the undo and
// redo records and the pending row and column changes.
//
// Cell texts: the operations that need no sheet (StripFormatCodes,
// GetPlainText, CopyFormatPrefix, GetPlainPart, GetStatePart, SetCellPart)
// are in ReportCellText (report_cell_text.h); those over the current sheet
// are here. Columns and rows count from 0 and lie inside the sheet.
class CKvarDoc
{
public:
    static constexpr int kUndoLimit = 20;
    static constexpr int kCounterCount = 10;

    CKvarDoc() = default;
    CKvarDoc(const CKvarDoc&) = delete;
    CKvarDoc& operator=(const CKvarDoc&) = delete;

    // --- the sheet's formats
    void GetCellFormat(int column, int row, CKvarCellFormat* out) const;

    // --- cell texts
    // Part 0 as stored; parts 1 to 3 behind the leading codes of part 0.
    QString GetCellPartText(int column, int row, int part) const;
    // The text of the edit state; with formatNumber a number text is shown
    // in the cell's number format (a text cell as it stands).
    QString GetCellStateText(int column, int row, bool keepCodes, bool formatNumber) const;
    // Writes the text as the part of the edit state.
    void SetCellText(int column, int row, const QString& text);
    // Every cell's part without codes, row by row.
    void GetAllCellParts(QStringList& out, int part) const;
    // Writes one value per cell as the part (part 0 behind the cell's
    // leading codes). False, nothing changed, unless there is exactly one
    // value per cell.
    bool SetAllCellParts(const QStringList& values, int part);

    // --- state
    // Not for an empty sheet or a read-only document; a report not yet
    // stored is; otherwise any pending row or column change or change count.
    bool IsModified() const;
    // A new report: edit state 0, the module's default variables, no
    // sub-table, counters 0.
    void ResetForNewReport();
    void ClearChangeCounters();

    // --- undo and redo
    // Stores a record on the undo list (toUndo; at most kUndoLimit, the
    // oldest going with its snapshot) or the redo list, with the edit state
    // and, with usePosition, the sheet's caret and current cell, and counts
    // it (kind 10 not): one more change on the undo side, one less on redo.
    void AddUndoRecord(CKvarUndoEntry entry, bool usePosition, bool toUndo, bool clearRedo);
    // Takes the newest record of a list; false when it is empty.
    bool PopUndoRecord(CKvarUndoEntry* out, bool fromUndo);
    // The newest record stops being typing in progress.
    void CloseTypingUndo();
    // Moves the counters for a record of a kind made in an edit state (part);
    // nothing for a read-only document or a kind no record has.
    void CountChange(bool add, int part, int kind);
    // The lines "0 column width" and "1 row height" for every size given
    // that differs from the sheet's; kind 3. True when any.
    bool MakeSizeUndoText(const QList<qint32>& widths, const QList<qint32>& heights, CKvarUndoEntry* out) const;
    void ApplySizeUndoText(const CKvarUndoEntry& entry);
    // The lines "0 cell h v", "1 cell column row" (span start) and "2 cell
    // column row" (span end) for every given value that differs; kind 4.
    bool MakeAlignUndoText(const QList<KvarPair>& aligns, const QList<KvarPair>& spanStarts,
                           const QList<KvarPair>& spanEnds, CKvarUndoEntry* out) const;
    void ApplyAlignUndoText(const CKvarUndoEntry& entry);
    // The lines "0 point vertical horizontal" (styles), "1 point vertical
    // horizontal" (colours) and "2 cell background 0" for every given value
    // that differs; kind 5.
    bool MakeLineUndoText(const QList<KvarPair>& styles, const QList<KvarPair>& colors,
                          const QList<qint32>& backgrounds, CKvarUndoEntry* out) const;
    void ApplyLineUndoText(const CKvarUndoEntry& entry);

    // --- members
    CKvarData data;             // the sheet being edited
    CKvarData savedData;        // the sheet as last opened or saved, variables included
    bool bCompareOnSave = true; // savedData is what is stored
    bool bBoldState = false;    // character formats of the selection
    bool bItalicState = false;
    bool bUnderlineState = false;
    int nHAlignState = 0; // alignment of the selection
    int nVAlignState = 0;
    int nEditState = 0; // the cell part shown and edited, 0 to 3
    std::array<int, kCounterCount> nChangeCount{};
    QString sFilePath;              // file storage: the report file (*.JVQ)
    QString sSubFilePath;           // file storage: the open sub-table file (*.BSJ)
    bool bSubTable = false;         // a sub-table is open over its mother
    bool bReadOnly = false;         // nothing counts as a change, nothing is saved
    bool bDatabaseFormat = true;    // kept in the year file, else in files
    int nNo = -1;                   // report number in the year file, -1 not yet stored
    QString sSubNo;                 // number path of the open sub-table
    QList<CKvarUndoEntry> undoList; // oldest first
    QList<CKvarUndoEntry> redoList;
    QList<CKvarData> undoSnapshots; // one per kind-10 record of the list, in order
    QList<CKvarData> redoSnapshots;
    QList<KvarRowColChange> arRowColChanges;
};
