#pragma once

#include "formula/formula_var_set.h"
#include "report/engine/kvar_pair.h"
#include "report/engine/kvar_rect.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class CDaoDatabase;
class CTableDumpReader;
class CTableDumpWriter;

// The whole content of one report sheet. A value class: it draws nothing
// and knows no window. Copying copies everything but the variables;
// moving moves them too.
//
// Cells are stored row by row: cell (column c, row r), both from 0, has index
// c + r * nColNum in every per-cell array. Grid points are the cells'
// corners, (nRowNum + 1) * (nColNum + 1) of them, point (c, r) at index
// c + r * (nColNum + 1): the top-left corner of cell (c, r). Its first value
// belongs to the vertical segment running down from it (the cell's left
// edge), its second to the horizontal one running right (the top edge).
//
// Codes: line style 0 none, 1 thin, 2 thick, 3 dotted; horizontal alignment
// 0 left, 1 right, 2 centre, 3 distributed, 4 to 7 the same across columns;
// vertical 0 centre, 1 bottom, 2 top, 4 across rows; number format (fewest,
// most decimals), (-1, 0) a text cell, default (2, 2). Sizes, margins and
// paper in 0.1 mm. Colours are 0x00BBGGRR.
//
// Storage: the report tables of the year file (kvar_data_db.cpp) and the
// report (*.JVQ) and sub-table (*.BSJ) files (kvar_data_file.cpp).
class CKvarData
{
public:
    // The format magic of every report.
    static QString Magic() { return QStringLiteral("Kvar-> 1.0"); }
    // The most grid points a sheet read from a file or a year file may have.
    static constexpr qint64 kMaxPoints = qint64(1) << 24;
    // Lines of a new sheet and of rows or columns inserted beside none.
    static constexpr qint32 kGridColor = 0xC0C0C0;
    // The background of a cell without a stored or neighbouring one.
    static constexpr qint32 kWhite = 0xFFFFFF;
    // A stored password as it is written: a password stored as typed goes
    // out as its digest; a digest, "" or a damaged one
    // (COperator::IsDamagedPassword) as it is.
    static QString StoredPasswordForm(const QString& stored);

    // A new sheet: no rows or columns, one grid point, A4 portrait.
    CKvarData();
    // A copy takes everything but the variables (see CopyFrom)...
    CKvarData(const CKvarData& other);
    CKvarData& operator=(const CKvarData& other);
    // ...a move takes the variables too, so a sheet returned from a function
    // or kept in a list keeps them.
    CKvarData(CKvarData&& other) = default;
    CKvarData& operator=(CKvarData&& other) = default;
    ~CKvarData() = default;

    // Copies everything but vars.
    void CopyFrom(const CKvarData& other);

    // --- geometry
    int CellCount() const;
    int PointCount() const;
    int CellIndex(int column, int row) const { return column + row * nColNum; }
    int PointIndex(int column, int row) const { return column + row * (nColNum + 1); }
    bool IsLandscape() const { return bIsRowFirst / 2 != 0; }
    // Every per-row, per-column, per-cell and per-point list made exactly as
    // long as the counts require; entries added are 0.
    void FitArraysToCounts();

    // --- comparisons, each true when equal (the compare-on-save)
    // sNa, srptNo, sCopyRight, both passwords and the counts.
    bool IsSameInfo(const CKvarData& other) const;
    bool IsSamePageSetup(const CKvarData& other) const;
    bool IsSamePageBreaks(const CKvarData& other) const;
    bool IsSameSizes(const CKvarData& other) const;
    // Counts, lines and colours of every grid point, every cell's background,
    // alignment, span and number format, and sSumProgram.
    bool IsSameFormats(const CKvarData& other) const;
    bool IsSameTexts(const CKvarData& other) const;
    bool IsSameVars(const CKvarData& other) const;

    // --- the year file's report tables (nNo the report number, sSubNo the
    // sub-table's number path, "" for the report itself; "/" and "\" both
    // separate its levels). The single loaders and savers raise
    // CDaoException on a database failure; LoadInfo also on a row whose
    // counts no sheet can have.
    bool LoadInfo(int nNo, CDaoDatabase* db);
    void SaveInfo(int nNo, CDaoDatabase* db) const;
    bool LoadPageSetup(int nNo, CDaoDatabase* db);
    void SavePageSetup(int nNo, CDaoDatabase* db) const;
    int LoadPageBreaks(int nNo, CDaoDatabase* db);
    void SavePageBreaks(int nNo, CDaoDatabase* db) const;
    int LoadSizes(int nNo, CDaoDatabase* db);
    void SaveSizes(int nNo, CDaoDatabase* db) const;
    int LoadFormats(int nNo, CDaoDatabase* db);
    void SaveFormats(int nNo, CDaoDatabase* db) const;
    void LoadTexts(int nNo, CDaoDatabase* db);
    void SaveTexts(int nNo, CDaoDatabase* db) const;
    void LoadSubTable(int nNo, const QString& sSubNo, bool valuesOnly, CDaoDatabase* db);
    void SaveSubTable(int nNo, const QString& sSubNo, bool valuesOnly, CDaoDatabase* db) const;
    void LoadCatalogRow(int nNo, const QString& sSubNo, CDaoDatabase* db);
    void SaveCatalogRow(int nNo, const QString& sSubNo, CDaoDatabase* db) const;

    // Loads a report (and with sSubNo its sub-table's values as part 3 of
    // every cell; with valuesOnly the counts and the values alone) in one
    // read. A report without a row loads as an empty sheet. False, the sheet
    // unchanged and *error set, on a database failure.
    bool LoadFromDatabase(int nNo, const QString& sSubNo, bool valuesOnly, CDaoDatabase* db, QString* error = nullptr);
    // Saves the sheet in one transaction: with compare only the tables whose
    // content differs from saved (the sheet as last loaded or saved), the
    // sub-table always, the variables unless unchanged. A part too wide for
    // its column is refused before anything is written. False with *error
    // (the stored report as before) on a refusal or a database failure.
    bool SaveToDatabase(const CKvarData* saved, bool compare, int nNo, const QString& sSubNo, CDaoDatabase* db,
                        QString* error = nullptr);
    // Rewrites every table of the report, the sub-table when sSubNo is not
    // empty, and the variables, in one transaction; as SaveToDatabase.
    bool SaveAllToDatabase(int nNo, const QString& sSubNo, bool valuesOnly, CDaoDatabase* db, QString* error = nullptr);
    // Loads the counts and the sub-table values (cells without one empty)
    // of a report that a database reference names ("file/5/1/2", or "5/1"
    // on db). A named year file is opened read-only for the call. False when
    // the reference is not a database reference or cannot be read.
    bool LoadByReference(const QString& reference, CDaoDatabase* db);
    // The parts of a report in the year file that a save writes each as a
    // whole: the info (bbInfo and the report's catalogue row), the page
    // set-up (bbInfo1), page breaks (bbInfo2), sizes (bbInfo3), formats
    // (bbInfo4), texts (bbInfo5), variables (KVVAR) and the sub-table (its
    // bbInfo6 values and catalogue row). One bit per part in StoredParts.
    enum StoredPart {
        PartInfo,
        PartPageSetup,
        PartPageBreaks,
        PartSizes,
        PartFormats,
        PartTexts,
        PartVars,
        PartSubTable,
        kStoredPartCount
    };
    using StoredParts = quint32;
    static constexpr StoredParts kAllParts = (StoredParts(1) << kStoredPartCount) - 1;
    static constexpr StoredParts PartBit(StoredPart part) { return StoredParts(1) << part; }
    // The parts SaveToDatabase writes, compared with saved as it compares.
    StoredParts PartsToSave(const CKvarData* saved, bool compare, bool withSubTable) const;
    // The parts asked of report nNo (the sub-table's with sSubNo) as the
    // year file holds them now, loaded as LoadFromDatabase loads them; the
    // other parts and, unless the info is asked, the counts are this
    // sheet's. Raises CDaoException on a database failure.
    CKvarData LoadParts(int nNo, const QString& sSubNo, StoredParts parts, CDaoDatabase* db) const;
    // The parts asked on which this sheet and other, both as loaded, differ
    // (the info: name, magic, passwords and counts; the sub-table: its
    // values, name and submission number).
    StoredParts DifferentParts(const CKvarData& other, StoredParts parts) const;
    // Takes the parts from other, of the same counts unless the info is
    // taken with every other part.
    void TakeParts(const CKvarData& other, StoredParts parts);
    // The first part too wide for its year-file column, as a message naming
    // the cell and the part; empty when every part fits.
    QString CheckStoredWidths(bool withSubTable, bool valuesOnly) const;

    // --- report and sub-table files. The writers raise CTableDumpError when
    // the device fails; the readers when the bytes end early or hold an
    // impossible length or count. A writer takes of every cell text what
    // `texts` says: the whole text, the text without its child-table value
    // (a sub-table's report) or the value alone (the sub-table itself).
    enum class CellTexts { Whole, WithoutChildValue, ChildValue };
    // The texts of a sub-table file (*.BSJ) as stored: its counts and a
    // view into bytes of every text, read for MergeChildValues without a
    // string per text.
    struct StoredCells
    {
        QByteArray bytes;
        qint32 nColNum = 0;
        qint32 nRowNum = 0;
        QList<QByteArrayView> texts;
        // Whether a sheet of these counts merges the values as it reads
        // its cells (ReadCells), rather than afterwards.
        bool MergeWhileRead(qint32 columns, qint32 rows) const { return nColNum == columns && nRowNum == rows; }
    };
    void WriteHeader(CTableDumpWriter& out) const;
    // False (and *error set) when the magic is wrong.
    bool ReadHeader(CTableDumpReader& in, QString* error);
    // False when a count is negative; nothing is written then.
    bool WriteCells(CTableDumpWriter& out, CellTexts texts = CellTexts::Whole) const;
    // False (and *error set) for a count of 0 or less. With values of the
    // same counts every value is merged into its cell as it is read, as
    // MergeChildValues would; with other counts every cell gets room for its
    // value, merged later.
    bool ReadCells(CTableDumpReader& in, QString* error, const StoredCells* values = nullptr);
    bool WriteReport(CTableDumpWriter& out, CellTexts texts = CellTexts::Whole) const;
    bool ReadReport(CTableDumpReader& in, QString* error, const StoredCells* values = nullptr);
    // Writes a report file (*.JVQ) or a sub-table file (*.BSJ, its cell
    // block); the extension in any case. Another extension or a negative
    // count writes nothing. A failed write keeps the old file. False, with
    // the message shown (or in *error when given), on any failure.
    bool WriteFile(const QString& path, QString* error = nullptr, CellTexts texts = CellTexts::Whole) const;
    // The bytes WriteFile writes; false as WriteFile when it would write
    // nothing.
    bool FileContent(const QString& path, QByteArray* bytes, QString* error = nullptr,
                     CellTexts texts = CellTexts::Whole) const;
    // Replaces the file at path by bytes, whole or not at all, as WriteFile
    // does; what a killed program left of such writes in the folder is
    // removed first. False with the message shown or in *error: a full disk
    // is named as such.
    static bool WriteBytes(const QString& path, const QByteArray& bytes, QString* error = nullptr);
    static QString DiskFullMessage(const QString& path);
    // A mark of a file's bytes: equal marks, equal bytes.
    static QByteArray FileMark(const QByteArray& bytes);
    // The column and row counts a report file's bytes hold; false when
    // they hold no report's.
    static bool ReportFileCounts(const QByteArray& bytes, qint32* columns, qint32* rows);
    // Reads a report file, or the counts and texts of a sub-table file, into
    // the sheet; with headerOnly the passwords only. An empty file gives
    // false without a message. On any failure the sheet is unchanged and the
    // message shown (or put into *error when given).
    bool ReadFile(const QString& path, bool headerOnly = false, QString* error = nullptr);
    // A file read whole for ReadFileBytes, so that its passwords and its
    // sheet come from one read. False when it cannot be read (the message
    // shown or in *error) or is empty (no message).
    static bool ReadWholeFile(const QString& path, QByteArray* bytes, QString* error = nullptr);
    // As ReadFile, from the bytes ReadWholeFile read from path; values as
    // for ReadCells.
    bool ReadFileBytes(const QString& path, const QByteArray& bytes, bool headerOnly, QString* error = nullptr,
                       const StoredCells* values = nullptr);

    // Reads a sub-table file as ReadFile does, with its messages.
    static bool ReadStoredCells(const QString& path, StoredCells* cells, QString* error = nullptr);
    // Shows a message a reader put into *error as the reader would have.
    static void ShowReadMessage(const QString& message);
    // Every stored text over the area both sheets cover written into its
    // cell as the child-table value: what ReportCellText::SetStoredValue
    // makes of the text as ReadFile reads it.
    void MergeChildValues(const StoredCells& cells);
    // Whether ReadCells merges these values as it reads: their counts are
    // the sheet's.
    bool MergesWhileRead(const StoredCells& cells) const { return cells.MergeWhileRead(nColNum, nRowNum); }

    // --- undo text blocks: one line per row of cells separated by TAB; a
    // cell is a text to write or the single character 0x03 (unchanged).
    // The block that turns this sheet's texts into other's over the common
    // area, box (left, top, right, bottom) the changed cells; "" when none.
    QString MakeTextDiff(const CKvarData& other, KvarRect* box) const;
    // Writes a block with its top-left cell at (column, row); returns the
    // block that undoes it.
    QString ApplyTextDiff(const QString& block, int column, int row);

    // --- members
    QString sTitle;      // the sub-table's catalogue name when one is loaded, else the report name
    QString srptNo;      // submission number (上报表号)
    QString sSumProgram; // consolidation program
    QString sNa;         // report name
    QString sCopyRight;  // format magic
    QString sWritePsd;   // stored form of the modify password; empty: none
    QString sReadPsd;    // stored form of the read-only password; empty: none
    qint32 nRowNum = 0;
    qint32 nColNum = 0;
    QList<qint32> arRowHeight;   // per row
    QList<qint32> arColWidth;    // per column
    QList<KvarPair> arLineStyle; // per grid point
    QList<KvarPair> arLineColor; // per grid point
    QList<qint32> arBkColor;     // per cell
    QList<KvarPair> arAlign;     // per cell
    QList<KvarPair> arSpanStart; // per cell: first column and row of its span (0, 0 without)
    QList<KvarPair> arSpanEnd;   // per cell: last column and row of its span
    QList<KvarPair> arNumFormat; // per cell
    QStringList arText;          // per cell: the cell texts (report_cell_text.h)
    KvarRect rectBound;          // page margins
    KvarRect rectStatic;         // fixed columns left, rows top, columns right, rows bottom
    KvarPair sizePaper;          // as oriented (exchanged while landscape)
    QList<qint32> arColBreak;    // columns after which a manual page break falls
    QList<qint32> arRowBreak;    // rows after which one falls
    qint32 bIsRowFirst = 0;      // bit 0 columns first, bit 1 landscape
    qint32 nScrFact = 100;       // screen zoom, percent
    qint32 nLpFact = 100;        // printing zoom, percent
    KvarPair ptCurCell;          // current cell (column, row)
    qint32 nTextScroll = 0;      // first shown position of the edited text
    qint32 nCaret = 0;           // caret position in the current cell's text
    qint32 nSelMode = 0;         // 0 caret only, 1 text selected in the cell, 2 cell range
    QList<KvarRect> arSelAreas;  // further areas of a multi-area selection
    KvarRect rectSel;            // current cell range
    qint32 nTextSelStart = 0;
    qint32 nTextSelEnd = 0;
    CFormulaVarSet vars; // the report's formula variables (module 3, report number)
    // Rows of the year file's report tables that LoadTexts and LoadSubTable
    // found repeating a cell part they had read (a damaged table: the row
    // stored last was taken), since LoadFromDatabase began.
    int m_repeatedRows = 0;

private:
    bool ReadFileContent(const QString& path, bool headerOnly, QString* error);
    // Raises CTableDumpError when the bytes end early.
    bool ReadContent(const QString& ext, const QByteArray& content, bool headerOnly, QString* error,
                     const StoredCells* values = nullptr);
    bool SaveInTransaction(const CKvarData* saved, bool compare, int nNo, const QString& sSubNo, bool valuesOnly,
                           CDaoDatabase* db, QString* error);
    void SaveTables(const CKvarData* saved, bool compare, int nNo, const QString& sSubNo, bool valuesOnly,
                    CDaoDatabase* db);
};
