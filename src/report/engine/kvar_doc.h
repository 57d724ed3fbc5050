#pragma once

#include "core/db/dao_database.h"
#include "report/engine/kvar_cell_format.h"
#include "report/engine/kvar_data.h"
#include "report/engine/kvar_row_col_change.h"
#include "report/engine/kvar_selection_alignment.h"
#include "report/engine/kvar_selection_lines.h"
#include "report/engine/kvar_selection_sizes.h"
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
// are here. Columns and rows count from 0 and lie inside the sheet.
class CKvarDoc
{
public:
    static constexpr int kUndoLimit = 20;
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
    // Applies the pending changes to a stored sub-table (its counts and
    // texts); false, with the message shown, on a change that cannot apply.
    bool ApplyRowColumnChanges(const QString& label, CKvarData* sheet) const;
    // Carries the pending changes into one sub-table file through carry,
    // which writes its new bytes beside it. A file that cannot be read or
    // take the changes is reported and left out; false (the message shown)
    // only when the new bytes cannot be written.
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

    // The year file: pDatabase when set, else the session's.
    CDaoDatabase* Database() const;

    // --- the selection (rectSel holds anchor and end; areas are inclusive)
    // Brings rectSel's columns into 0 .. nColNum - 1 and its rows into
    // 0 .. nRowNum - 1 (all 0 on an empty sheet).
    void ClampSelection();
    // Whether the area holds the cell; row -1 stands for a column header (the
    // area must cover every row), column -1 for a row header (every column),
    // both for the corner (the whole sheet).
    bool AreaContains(int left, int top, int right, int bottom, int column, int row) const;
    // Whether a cell-range selection (mode 2) holds the cell or header, in a
    // stored area or in the current range.
    bool IsInMultiSelection(int column, int row) const;
    // Mode 2 with stored areas.
    bool IsMultiArea() const;
    // The range an operation works on: the current range in mode 2, else the
    // current cell; normalised and brought into the sheet.
    KvarRect SelectionRange() const;
    // Every area of the selection, stored ones first, the current range last;
    // each normalised and cut to the sheet (one wholly outside left out).
    QList<KvarRect> SelectionAreas() const;
    // The start of a click or a moving key at a cell, by the keys held:
    // neither Shift nor Ctrl empties the stored areas (true when there were
    // any); Ctrl alone stores the current range (normalised), selects a
    // range (mode 2) and anchors it at the cell; Shift changes nothing.
    bool BeginSelectionArea(int column, int row, bool shift, bool ctrl);

    // --- alignment and spans (the operations below change the sheet only:
    // they record no undo, count no change and repaint nothing)
    KvarSelectionAlignment GetSelectionAlignment() const;
    // One cell takes the codes modulo 4 (never a span), false when they equal
    // its own; over one range a spanning code makes the range one span; over
    // several areas a spanning code is refused (false, nothing changed).
    bool SetSelectionAlignment(int horizontal, int vertical, bool setHorizontal, bool setVertical);
    // Clears every span of the requested directions that a cell of the area
    // belongs to.
    void ClearSpansInArea(int left, int top, int right, int bottom, bool horizontal, bool vertical);
    // Resets the whole span the cell belongs to, in the requested directions,
    // to code 0 and span entries 0.
    void ClearCellSpan(int column, int row, bool horizontal, bool vertical);
    // Writes the codes into every cell of the area; a spanning code makes the
    // area its span.
    void SetAreaAlignment(int horizontal, int vertical, int left, int top, int right, int bottom, bool setHorizontal,
                          bool setVertical);

    // --- lines and backgrounds of the selection's edges and inner lines
    // False, out untouched, for an empty sheet or several areas.
    bool GetSelectionLines(KvarSelectionLines* out) const;
    // Applies the values whose flag is set; false, nothing changed, for an
    // empty sheet or several areas.
    bool SetSelectionLines(const KvarSelectionLines& lines);

    // --- column widths and row heights
    // A size in pixels on the screen stored in 0.1 mm at the screen zoom.
    void SetColumnWidthFromScreen(int column, int pixels);
    void SetRowHeightFromScreen(int row, int pixels);
    // The end of a border drag (column and row -1, or column -1 and row):
    // when a single range spanning whole columns (rows) holds the dragged
    // one, every column (row) of it takes the size and true comes back.
    bool ResizeSelectionFromScreen(int column, int row, int pixels);
    KvarSelectionSizes GetSelectionSizes() const;
    // The widths of the range's columns and the heights of its rows.
    void SetRangeSizes(const KvarRect& range, int width, int height, bool setWidths, bool setHeights);

    // --- rows and columns. Each call that changes the sheet appends its
    // pending change to arRowColChanges and returns true.
    // Inserts columns before startColumn, then rows before startRow; a start
    // below 0 or past the end appends. New rows and columns take the formats
    // of the one they are inserted at (or the last), empty texts and the
    // number format (2, 2).
    bool InsertRowsColumns(int startColumn, int startRow, int columnCount, int rowCount);
    // Deletes columnCount columns from firstColumn and rowCount rows from
    // firstRow; spans shrink; the current cell stays inside, selection mode 0.
    bool DeleteRowsColumns(int firstColumn, int firstRow, int columnCount, int rowCount);
    // A cell position (column, row) as it is after such a deletion.
    KvarPair AdjustCellAfterDelete(KvarPair cell, int firstColumn, int firstRow, int columnCount, int rowCount) const;

    // --- pagination: body cells per printed page (sizes in 0.1 mm, zoom in
    // percent, 0 or less taken as 100; ranges half-open: first column, first
    // row, column end, row end)
    // The widths of columns firstColumn .. columnEnd - 1 and the heights of
    // rows firstRow .. rowEnd - 1.
    KvarPair SumSizes(int firstColumn, int firstRow, int columnEnd, int rowEnd) const;
    // The cells between the fixed reference columns and rows; false when it
    // holds no column or no row.
    bool GetBodyRange(KvarRect* out) const;
    // The size a page offers the body at the zoom; false when there is no
    // body (out: the page inside its margins) or the fixed parts fill it.
    bool GetPrintableSize(int zoom, KvarPair* out) const;
    // (page columns, page rows), each counting pages that hold body cells;
    // (0, 0) when nothing can be printed.
    KvarPair CountPrintPages(int zoom) const;
    // The body cells of a page at the printing zoom; (0, 0, 0, 0) when
    // nothing can be printed, empty for a page past the last.
    KvarRect GetPageRange(int pageColumn, int pageRow) const;
    // The body columns (rows) of every page column (row) at the zoom, each
    // half-open (first, end), computed once; false, both empty, when nothing
    // can be printed.
    bool GetPageSpans(int zoom, QList<KvarPair>* columns, QList<KvarPair>* rows) const;
    bool IsColumnPageBreak(int column) const;
    bool IsRowPageBreak(int row) const;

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
    // Applies number-format lines "column row fewest most" (kind 6; missing
    // values 2 and 2; the walk stops at an empty line) and returns the lines
    // that undo them: those cells whose pair changed, with their former pair.
    QString ApplyNumberFormatUndoText(const QString& text);

    // --- members
    CKvarData data;             // the sheet being edited
    CKvarData savedData;        // the sheet as last opened or saved, variables included
    bool bCompareOnSave = true; // savedData is what is stored
    bool bBoldState = false;    // character formats of the selection
    bool bItalicState = false;
    bool bUnderlineState = false;
    int nHAlignState = 0; // alignment of the selection
    int nVAlignState = 0;
    int nEditState = 0;                  // the cell part shown and edited, 0 to 3
    double dScreenScaleX = kScreenScale; // screen pixels per 0.1 mm at zoom 100
    double dScreenScaleY = kScreenScale;
    bool bPrintRowWise = false; // every body row printed as a strip of its own
    bool bPrintColWise = false; // every body column printed as one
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
    QString sPathName;               // as SetPathName made it
    QString sTitleText;              // the window title
    CDaoDatabase* pDatabase = nullptr; // the year file, when not the session's

private:
    std::function<void()> m_titleListener;

    bool CheckReportPassword(const QString& name, const QString& stored) const;
    void UpgradeLegacyPasswords();
    bool SaveToYearFile(int nNo);
    // The year file's report as this document last read or wrote it: the
    // parts as loaded, and the file's stamp when nothing can have changed
    // since without the stamp moving.
    struct StoredState
    {
        CKvarData sheet;
        DaoChangeStamp stamp;
    };
    // Whether the parts are in the year file as this document last read or
    // wrote them; else *error says they were changed. *allKnown: every part
    // is, not only those asked.
    bool IsStoredUnchanged(int number, const QString& sub, CKvarData::StoredParts parts, CDaoDatabase* db,
                           bool* allKnown, QString* error) const;
    // The state once the parts were written (read back in the write's
    // transaction), the others' kept; with othersKnown (the others are as
    // this document knows them) the file's stamp too.
    StoredState StoredStateNow(int number, const QString& sub, CKvarData::StoredParts parts, bool othersKnown,
                               CDaoDatabase* db) const;
    // What a write of the year file wrote: where, which parts, and whether
    // the others are as this document knows them.
    struct YearFileWrite
    {
        int number = -1;
        QString sub;
        CKvarData::StoredParts parts = 0;
        bool othersKnown = false;
    };
    // Runs write in one immediate transaction of the year file and keeps the
    // state it leaves; false, the failure shown, when it refuses or fails.
    bool WriteYearFile(const std::function<bool(CDaoDatabase*, YearFileWrite*, QString*)>& write);
    bool SaveAsNewNumber();
    bool SaveRowColumnChangesToYearFile();
    // Writes the open sub-table's file and, with withMother, the report
    // file unless the sub-table's window left it as it is; with check each
    // only when it is as this document last read or wrote it.
    bool WriteReportFiles(bool withMother, bool check, QString* error);
    // Whether the report file holds the sheet, the child-table values and
    // the window's places apart, as last opened or saved.
    bool IsReportFileCurrent() const;
    // Whether the report file (with report) and the open sub-table's file
    // (with sub) are as this document last read or wrote them; else *error
    // says they were changed.
    bool AreFilesAsKnown(bool report, bool sub, QString* error) const;
    bool SaveFilesWithCarry();
    void AfterSave();
    void SetSizeFromScreen(QList<qint32>& sizes, int count, int index, int pixels, double scale);

    StoredState m_stored; // year file
    // Files: CKvarData::FileMark of the report file and of the open
    // sub-table's file as last read or written here (empty: there was no
    // such file); none when not known.
    std::optional<QByteArray> m_reportFileMark;
    std::optional<QByteArray> m_subFileMark;
};
