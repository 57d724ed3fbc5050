#pragma once

#include "core/db/dao_database.h"
#include "report/engine/kvar_cell_format.h"
#include "report/engine/kvar_data.h"
#include "report/engine/kvar_format_state.h"
#include "report/engine/kvar_history.h"
#include "report/engine/kvar_row_col_change.h"
#include "report/engine/kvar_sheet_pages.h"
#include "report/engine/kvar_store.h"
#include "report/engine/kvar_undo_entry.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

class CSubTableCarry;

// A report opened for editing, without its window: the sheet being edited
// and the sheet as last opened or saved, where the report is kept, the edit
// state (the cell part shown and edited), the change counters, the undo and
// redo records and the pending row and column changes.
//
// Cell texts: the operations that need no sheet (StripFormatCodes,
// GetPlainText, CopyFormatPrefix, GetPlainPart, GetStatePart, SetCellPart)
// are in ReportCellText (report_cell_text.h); those over the current sheet
// are here. Columns and rows count from 0 and lie inside the sheet. The
// grid operations over the sheet and its selection are KvarSheet's
// (kvar_sheet_*.h); the undo and redo records are a CKvarHistory; where the
// report is kept and what was last read or written there, a CKvarStore.
class CKvarDoc
{
public:
    static constexpr int kCounterCount = 10;
    // Screen pixels per 0.1 mm at zoom 100.
    static constexpr double kScreenScale = 0.379147;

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

    // --- opening (year file or report files by bDatabaseFormat; nNo,
    // sSubNo and bReadOnly set before). Messages go to the message sink,
    // passwords to the report module's user-interface services.
    // A new report: no files, the module's defaults, savedData = data.
    bool OnNewDocument();
    // Fills the sheet; savedData becomes a copy of it.
    bool OnOpenDocument(const QString& path);
    bool OpenReportContent(const QString& path);
    bool OpenFromDatabase();
    bool OpenFromFile(const QString& path);

    // --- title and path name
    // Rebuilds sPathName and sTitleText from the document's own state.
    void SetPathName();
    // A title over 30 GBK bytes becomes its first 28 bytes (characters
    // whole) and "...".
    static QString CutTitle(const QString& title);
    // Called after every SetPathName, once sTitleText is renewed (the
    // window showing the document follows it); empty for none.
    void SetTitleListener(std::function<void()> listener) { m_titleListener = std::move(listener); }

    // --- saving. Each returns false when nothing was saved; a failed save
    // shows its reason and leaves the document as it was, changes pending.
    // The question asked before closing; empty when there is nothing to ask.
    QString CloseQuestion() const;
    // Asks it: true to close (saved or not wanted), false to stay open.
    bool SaveModified();
    // The Save command.
    bool DoFileSave();
    // No path and nNo < 0 ask for a new name or number (Save As).
    bool SaveReport(const QString& path, int nNo);
    // Writes the sub-table file (sub-table mode) and, with withMother, the
    // report file.
    bool SaveToFiles(bool withMother);
    bool SaveWithRowColumnChanges();
    // True, with the list shown, when another window of the report is open.
    bool CheckOtherWindows() const;
    // The report or sub-table of the year file as the lists of open windows
    // name it: "(5)资产负债表", "(5)资产负债表/3\1".
    QString YearFileLabel() const;
    // Applies the pending changes to a stored sub-table (its counts and
    // texts); false, with the message shown, on a change that cannot apply.
    bool ApplyRowColumnChanges(const QString& label, CKvarData* sheet) const;
    // Carries the pending changes into one sub-table file through carry,
    // which writes its new bytes beside it. A file that cannot be read is
    // reported and left in the carry's record, one that cannot take the
    // changes reported and left out; false (the message shown) only when
    // the new bytes cannot be written.
    bool UpdateSubTableFile(const QString& path, CSubTableCarry* carry) const;
    // The same for every file matching pattern in folder and below (links
    // not followed) and a sub-table file beside the report file, the open
    // sub-table's own file apart; false at the first that cannot be written.
    bool UpdateSubTableFolder(const QString& pattern, const QString& folder, CSubTableCarry* carry) const;
    // Adjusts every stored sub-table of the report inside the caller's
    // transaction; database failures raise CDaoException.
    void UpdateDatabaseSubTables(CDaoDatabase* db) const;
    static void ShowSubTableError(const QString& label, int code);

    // --- commands of the document
    // Save, Save As and the text export: the sheet has cells, not read-only.
    bool CanSave() const;
    // The text export: one line per row, cells separated by TAB, each its
    // mother text without codes or, when that is blank, its child value.
    QString TextExport() const;
    // The export's proposed file name (characters a name may not hold
    // replaced by "_").
    QString DefaultTextName() const;
    bool OnSaveAsText();
    // Commands 43349 (file) and 32850 (year file).
    void SetStorageFormat(bool database);

    // The year file: the one set, else the session's.
    CDaoDatabase* Database() const { return m_store.Database(); }

    // --- rows and columns: the sheet's operations (kvar_sheet_rows_columns.h)
    // whose change joins the pending ones; true when the sheet changed.
    bool InsertRowsColumns(int startColumn, int startRow, int columnCount, int rowCount);
    bool DeleteRowsColumns(int firstColumn, int firstRow, int columnCount, int rowCount);
    // Inserts (insert) or deletes rows and columns as above and, when the
    // sheet changed, records it for undo: the sheet as it was becomes the
    // record's snapshot, the change its text "column row columns rows "
    // (negative counts for a deletion). True when the sheet changed.
    bool ChangeRowsColumns(bool insert, int startColumn, int startRow, int columnCount, int rowCount);
    // Changes of rows and columns not yet carried into the sub-tables.
    const QList<KvarRowColChange>& RowColChanges() const { return arRowColChanges; }
    void AddRowColChange(const KvarRowColChange& change) { arRowColChanges.append(change); }
    void SetRowColChanges(QList<KvarRowColChange> changes) { arRowColChanges = std::move(changes); }
    // Takes back the newest pending change; false when there is none.
    bool RemoveLastRowColChange();

    // --- undo and redo
    const CKvarHistory& History() const { return m_history; }
    // Stores a record on the undo list (toUndo; at most
    // CKvarHistory::kUndoLimit, the oldest going with its snapshot) or the
    // redo list, with the edit state and, with usePosition, the sheet's caret
    // and current cell, and counts it (kind 10 not): one more change on the
    // undo side, one less on redo.
    void AddUndoRecord(CKvarUndoEntry entry, bool usePosition, bool toUndo, bool clearRedo);
    // Takes the newest record of a list; false when it is empty.
    bool PopUndoRecord(CKvarUndoEntry* out, bool fromUndo) { return m_history.Pop(out, fromUndo); }
    // The newest record stops being typing in progress.
    void CloseTypingUndo() { m_history.CloseTyping(); }
    // Forgets every undo and redo record and snapshot.
    void ClearHistory() { m_history.Clear(); }
    // Takes the newest rows-and-columns snapshot of one side, keeping the
    // sheet being edited on the other; false, nothing changed, when that
    // side has none.
    bool SwapRowColSnapshot(bool fromUndo, CKvarData* out) { return m_history.SwapSnapshot(fromUndo, data, out); }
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
    // Applies number-format lines "column row fewest most" (kind 6; missing
    // values 2 and 2; the walk stops at an empty line) and returns the lines
    // that undo them: those cells whose pair changed, with their former pair.
    QString ApplyNumberFormatUndoText(const QString& text);

    // --- the sheet being edited, and the sheet as last opened or saved
    // (variables included)
    const CKvarData& Sheet() const { return data; }
    CKvarData& EditSheet() { return data; }
    const CKvarData& SavedSheet() const { return savedData; }
    // savedData is what is stored.
    bool CompareOnSave() const { return bCompareOnSave; }

    // --- the edit state
    // The cell part shown and edited, 0 to 3.
    int EditState() const { return nEditState; }
    void SetEditState(int state) { nEditState = state; }
    // Character formats and alignment of the selection, as the bars show them.
    const KvarFormatState& FormatState() const { return m_formatState; }
    void SetFormatState(const KvarFormatState& state) { m_formatState = state; }
    // Screen pixels per 0.1 mm at zoom 100.
    double ScreenScaleX() const { return dScreenScaleX; }
    double ScreenScaleY() const { return dScreenScaleY; }
    void SetScreenScale(double x, double y)
    {
        dScreenScaleX = x;
        dScreenScaleY = y;
    }
    KvarPrintStrips PrintStrips() const { return m_printStrips; }
    void SetPrintStrips(KvarPrintStrips strips) { m_printStrips = strips; }
    const std::array<int, kCounterCount>& ChangeCounts() const { return nChangeCount; }
    void SetChangeCount(int index, int count) { nChangeCount.at(index) = count; }
    // One more change on a counter.
    void AddChangeCount(int index) { ++nChangeCount.at(index); }

    // --- where the report is kept (set before opening)
    // Nothing counts as a change, nothing is saved.
    bool IsReadOnly() const { return bReadOnly; }
    void SetReadOnly(bool readOnly) { bReadOnly = readOnly; }
    // Kept in the year file, else in files.
    bool IsDatabaseFormat() const { return m_store.IsDatabaseFormat(); }
    void SetDatabaseFormat(bool database) { m_store.SetDatabaseFormat(database); }
    // Report number in the year file, -1 not yet stored.
    int Number() const { return m_store.Number(); }
    void SetNumber(int number) { m_store.SetNumber(number); }
    // Number path of the open sub-table.
    const QString& SubNumber() const { return m_store.SubNumber(); }
    void SetSubNumber(const QString& subNo) { m_store.SetSubNumber(subNo); }
    // A sub-table is open over its mother.
    bool IsSubTable() const { return bSubTable; }
    void SetSubTable(bool subTable) { bSubTable = subTable; }
    // File storage: the report file (*.JVQ) and the open sub-table file (*.BSJ).
    const QString& FilePath() const { return m_store.FilePath(); }
    void SetFilePath(const QString& path) { m_store.SetFilePath(path); }
    const QString& SubFilePath() const { return m_store.SubFilePath(); }
    void SetSubFilePath(const QString& path) { m_store.SetSubFilePath(path); }
    // The year file when not the session's.
    void SetDatabase(CDaoDatabase* db) { m_store.SetDatabase(db); }
    // Where the document takes its work session from, as it is each time
    // (CKvarStore::SetSessionSource): set by whoever opens the report.
    void SetSessionSource(std::shared_ptr<const CKvSessionSource> source)
    {
        m_store.SetSessionSource(std::move(source));
    }
    // The session as it is now: the year file, year and operator its
    // formulas evaluate in.
    CKvSession Session() const { return m_store.Session(); }
    // As SetPathName made them: the path name and the window title.
    const QString& PathName() const { return sPathName; }
    const QString& TitleText() const { return sTitleText; }

private:
    CKvarData data;             // the sheet being edited
    CKvarData savedData;        // the sheet as last opened or saved, variables included
    bool bCompareOnSave = true; // savedData is what is stored
    KvarFormatState m_formatState;
    int nEditState = 0;
    double dScreenScaleX = kScreenScale;
    double dScreenScaleY = kScreenScale;
    KvarPrintStrips m_printStrips;
    std::array<int, kCounterCount> nChangeCount{};
    bool bSubTable = false;
    bool bReadOnly = false;
    CKvarHistory m_history;
    QList<KvarRowColChange> arRowColChanges;
    QString sPathName;
    QString sTitleText;
    CKvarStore m_store;
    std::function<void()> m_titleListener;

    bool CheckReportPassword(const QString& name, const QString& stored) const;
    void DigestPlainPasswords();
    bool SaveToYearFile(int nNo);
    // Runs write through the store; false, the failure shown, when it
    // refuses or fails.
    bool WriteYearFile(const std::function<bool(CDaoDatabase*, CKvarStore::YearFileWrite*, QString*)>& write);
    bool SaveAsNewNumber();
    bool SaveRowColumnChangesToYearFile();
    // Writes the open sub-table's file and, with withMother, the report
    // file unless the sub-table's window left it as it is; with check (the
    // caller holding the report's lock) each only when it is as this
    // document last read or wrote it.
    bool WriteReportFiles(bool withMother, bool check, QString* error);
    // Whether the report file holds the sheet, the child-table values and
    // the window's places apart, as last opened or saved.
    bool IsReportFileCurrent() const;
    bool SaveFilesWithCarry();
    void AfterSave();
};
