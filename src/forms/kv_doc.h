#pragma once

#include "core/session/command_ids.h"
#include "core/session/kv_session.h"
#include "forms/form_column_model.h"
#include "forms/form_entry.h"
#include "forms/form_note_rows.h"
#include "forms/form_rows.h"
#include "forms/form_template.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>

class CDaoDatabase;
class CFormColumnCaculate;
class CKvDocTemplate;
class IFormFrame;

// Page-area names of the grid cells.
namespace FormArea {
inline const QString kTopic = QStringLiteral("TOPIC");
inline const QString kHead = QStringLiteral("HEAD");
inline const QString kFormHead = QStringLiteral("FORMHEAD");
inline const QString kText = QStringLiteral("TEXT");
inline const QString kFormFoot = QStringLiteral("FORMFOOT");
inline const QString kFoot = QStringLiteral("FOOT");
} // namespace FormArea

// The document of every form (bill, ledger, table, log). It owns the form's
// layout, the decoded column attributes, the head and tail note fields and
// the rows, and answers the grid view cell by cell. A business document
// fills in the form by overriding the virtual operations; the document
// template calls them in a fixed order when a form is opened or created.
//
// Three numberings of columns meet here: the template position (index into
// the layout's columns and of the column model's attributes), the shown
// position (index into a row's cells; the grid shows exactly these columns)
// and the column id (nType % 100, the business meaning of a fixed column).
// Numbers are held in the cells as text.
class CKvDoc
{
public:
    CKvDoc();
    virtual ~CKvDoc();
    CKvDoc(const CKvDoc&) = delete;
    CKvDoc& operator=(const CKvDoc&) = delete;

    // ---- Set-up, called by the template -------------------------------
    // The session the document works in (year file, year, operator, unit),
    // given by whoever makes it (its template) before InitDocument and read
    // from here for the document's whole life.
    void SetSession(const CKvSession& session) { m_session = session; }
    const CKvSession& Session() const { return m_session; }
    // The session's year file.
    CDaoDatabase* Database() const { return m_session.Database(); }
    // The session as it is now, for what must follow a change made while the
    // document is open (the unit, supervisor and operator it prints, the
    // operator its column formulas read): its template's session source;
    // its own session when it has no template or the template no source.
    CKvSession CurrentSession() const;
    // Attaches the layout in the session's year file, reads the form's saved
    // query strings into the template (their dates brought into the open
    // year) and calls OnInitDocument. Never overridden.
    void InitDocument();
    virtual void OnInitDocument() {}
    // The positions of the query strings that hold a date ("yyyymmdd"). As
    // the strings are read, such a date outside the open year is brought
    // into it (KvDateIntoYear), so a query made last year opens on this
    // year's days; the other strings stay as remembered.
    virtual QList<int> RememberedDatePositions() const { return {}; }
    virtual void BuildLayout();
    // Inside the layout's read of the year file: what else of the file the
    // document's layout and notes need, read under the same lock.
    virtual void ReadWithLayout() {}
    virtual void SetDefaultFormName(CFormTemplate& t) {}
    virtual void SetDefaultColumns(CFormTemplate& t);
    virtual void OnTemplateLoaded(CFormTemplate& t) {}
    virtual void SelectShownColumns(CFormTemplate& t);
    // 1 always shown, 0 always hidden, 2 as stored.
    virtual int GetColumnShowMode(CFormTemplate& t, int column) { return 2; }
    virtual void SetDefaultHeadNotes(CFormTemplate& t) {}
    virtual bool IsReadOnly() { return true; }
    virtual bool RestoreQuery(QStringList strings) { return false; }
    // False cancels the opening.
    virtual bool QueryCondition(int open) { return true; }
    virtual void NewDocument();
    virtual void LoadRows() {}
    // True for a document whose opening only reads the year file (its rows,
    // its formulas, its view's page settings): they are then read under one
    // lock of the file.
    virtual bool OpensByReadingOnly() const { return false; }
    virtual bool ParseColumnFormulas(CFormColumnCaculate& calc, QList<int>& positions, QStringList& formulas);
    virtual void ComputeRowFormulas(CFormColumnCaculate& calc, const QList<int>& positions,
                                    const QStringList& formulas, QStringList& row);
    virtual void ComputeFormulas();
    // Writes every number cell as NumberCellText does, except the columns
    // the rows were built with in that form (SetNumbersFormatted) and not
    // written by a column formula since.
    virtual void FormatNumberColumns();
    virtual void MakeBlankRow(QStringList& row, QString& mark);
    virtual void AddEmptyRow();
    // Moves one note field's value between the document and text (direction
    // is the business document's own).
    virtual void ExchangeNoteField(int notePosition, QString& text, int direction) {}
    virtual void SetDefaultTopWords(CFormTemplate& t);
    virtual void OnLayoutBuilt(CFormTemplate& t) {}
    virtual void AddColumnTopWords(CFormTemplate& t, std::initializer_list<int> ids);
    virtual bool SaveDocument(bool saveAs) { return true; }
    // True when the user is to be asked before closing; prompt may be set
    // to a question of the document's own.
    virtual bool IsDocModified(QString& prompt);
    virtual bool HasProperties() { return true; }
    virtual void GetCellData(int row, int column, const QString& area, QString& text, QString& mask, int& limit,
                             int& limit2, bool entering);
    virtual void SetCellData(int row, int column, const QString& area, const QString& text);
    virtual void AppendRows(int count);
    virtual void InsertDeleteRows(int end, int index, int count);
    virtual QString GetDefaultTextFileName(QString& name);

    // ---- Document operations ---------------------------------------------
    // The title is the entry's name, cut to 28 bytes and "..." when wider
    // than 30 bytes; the given text is ignored.
    virtual void SetTitle(const QString& ignored);
    QString GetTitle() const { return m_strTitle; }
    virtual bool OnNewDocument() { return true; }
    // Documents are never read from files.
    virtual bool OnOpenDocument(const QString&) { return false; }
    // Stores the query strings, refills the module's form list, destroys the
    // frames and deletes the document when a template owns it, and restores
    // the main window after the last document.
    virtual void OnCloseDocument();
    // Asks whether to save; false keeps the document open.
    virtual bool SaveModified();
    virtual bool DoFileSave();

    // ---- Commands ---------------------------------------------------------
    // Runs a document command; false when the id is not one of them.
    bool OnCommand(int id);
    // The document's enable rule of a command; a document may close one.
    virtual bool IsCommandEnabled(int id) const;

    // ---- Helpers ----------------------------------------------------------
    bool UpdateReadOnly();
    bool IsViewModified() const;
    // Shown position of the first shown column with the id (mod 100), or -1;
    // null means the document's own layout.
    int GetShownColumnIndex(int id, const CFormTemplate* t = nullptr) const;
    // Template position of the first column with the id (mod 100), or -1.
    int FindColumn(int id, const CFormTemplate* t = nullptr) const;
    // True when the shown columns having one of the ids form one block;
    // first is the shown position of the first of them (-1 for none) and
    // found the ids in shown order.
    bool GetColumnGroup(const CFormTemplate& t, int& first, QList<int>& found, std::initializer_list<int> ids) const;
    bool FindNoteField(const QString& name, int& noteRow, int& position, bool& tail) const;
    // Replaces the field name by the field's current text; empties it and
    // returns false when there is no such field.
    bool GetNoteFieldText(QString& text) const;
    void ExchangeNoteFields(int direction);
    int GetRowCount() const { return int(m_rows.size()); }

    // ---- Rows -------------------------------------------------------------
    // The rows of cells (shown columns, then the extra cells), each with its
    // mark (one character per shown column, '1' where the cell is marked).
    // They change only through the document's operations.
    const CFormRows& Rows() const { return m_rows; }
    // Writes one cell; nothing happens outside the row's cells. The kept
    // totals follow a shown cell's change as they do an edit through
    // SetCellData; the extra cells are in no total and leave them.
    void SetCellText(int row, int column, const QString& text);
    // Writes the row's extra cells from the first on, the row lengthened to
    // hold them all; its shown cells, its later extra cells and the kept
    // totals stay. Nothing happens outside the rows.
    void SetExtraCells(int row, const QStringList& extras);
    // Replaces the row's mark; nothing happens outside the rows.
    void SetRowMark(int row, const QString& mark);

    // ---- Totals -----------------------------------------------------------
    // The totals row over rows first .. end - 1 (CGridTotals::Compute), kept
    // until the rows change through the document or InvalidateTotals. The
    // views draw these texts; they never compute them. An edit of a cell
    // through SetCellData moves the kept sums by the cell's change; loading,
    // inserting or deleting rows computes them again; computing the column
    // formulas and formatting the numbers keep them over every row. Asked
    // for the same first row and a later end (running totals, page after
    // page), the kept sums take in only the rows added. An end past the
    // last row is the last row.
    const QStringList& GetTotals(int first, int end);
    // Forgets the kept totals: after a new layout, or rows changed other than
    // through the document's own operations.
    void InvalidateTotals() { m_totals.valid = false; }

    // ---- Columns ----------------------------------------------------------
    // The decoded columns of the layout and their shown order, built by
    // BuildLayout.
    const CFormColumnModel& Columns() const { return m_columns; }

    // ---- Frames -----------------------------------------------------------
    void AddFrame(IFormFrame* frame) { m_aFrames.append(frame); }
    void RemoveFrame(IFormFrame* frame) { m_aFrames.removeAll(frame); }
    const QList<IFormFrame*>& Frames() const { return m_aFrames; }
    CKvDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
    void SetDocTemplate(CKvDocTemplate* t) { m_pDocTemplate = t; }
    // The query strings the kind remembers between openings: the
    // template's, or the document's own when it has no template.
    QStringList& QueryStrings();

    // ---- Identity ---------------------------------------------------------
    // Given by the template that makes the document, before InitDocument:
    // the module's form group, the form kind, the entry opened and whether a
    // stored form is opened (true) or a new one made (false).
    void SetIdentity(int groupId, int templateId, const CFormEntry& entry, bool opened);
    int GroupId() const { return m_nGroupId; }
    int TemplateId() const { return m_nTemplateId; }
    // The entry opened; its bPageSum is the layout's per-page-sums option
    // once the layout is built.
    const CFormEntry& FormEntry() const { return m_FormEntry; }
    // True once the document holds a stored form: opened as one, or saved.
    bool IsOpened() const { return m_bOpen != 0; }
    // Whether the form refuses edits, as UpdateReadOnly last decided (or a
    // save or SetReadOnly set since).
    bool IsReadOnlyNow() const { return m_bReadOnly != 0; }
    void SetReadOnly(bool readOnly) { m_bReadOnly = readOnly ? 1 : 0; }

    // ---- Layout and note fields -------------------------------------------
    // The form's layout as built by BuildLayout.
    const CFormTemplate& FormTemplate() const { return m_FormTemplate; }
    // The layout to change in place, for a form laid out by hand rather than
    // read from the year file; the document's columns and note rows are not
    // built again from it.
    CFormTemplate& EditFormTemplate() { return m_FormTemplate; }
    // The note rows of the head (tail false) or the foot (tail true).
    const CFormNoteRows& NoteRows(bool tail) const { return tail ? m_tailNotes : m_headNotes; }
    const CFormNoteRows& HeadNotes() const { return m_headNotes; }
    const CFormNoteRows& TailNotes() const { return m_tailNotes; }
    void SetNoteText(bool tail, int noteRow, int field, const QString& text);
    void SetNoteFieldMark(bool tail, int noteRow, int field, bool marked);

    // ---- Number cells -----------------------------------------------------
    // The text a number cell keeps for the value: the value times the
    // column's power of ten, at most the column's decimals, no group
    // separators.
    QString NumberCellText(int shownPosition, double value) const;
    // The rows are built with this column's cells as NumberCellText writes
    // them (see SetNumbersFormatted).
    bool NumbersFormatted(int shownPosition) const { return m_aNumbersFormatted.value(shownPosition, false); }

protected:
    // The rows, for the document's own building and editing of them. A
    // change made here is not followed by the kept totals (InvalidateTotals).
    CFormRows& MutableRows() { return m_rows; }
    // A document reopened as a stored form (after its first save).
    void SetOpened() { m_bOpen = 1; }
    // Note rows laid out by hand instead of from the layout.
    void SetNoteRows(const CFormNoteRows& head, const CFormNoteRows& tail);
    // Forgets the shown columns and their decoded attributes.
    void ClearColumns();
    // The columns for a document that sets its extra cells or adjusts an
    // attribute of the layout it built (a total it does not show, decimals
    // it needs).
    CFormColumnModel& MutableColumns() { return m_columns; }
    // The rows (MutableRows) as build() appends them, or as it
    // appended them before for the same figures (named by question) in the
    // same layout while the file is unchanged. Runs inside the read
    // transaction the figures were taken in.
    void BuildRowsKept(const QString& question, const std::function<void()>& build);
    // Takes the shown positions (-1: not shown) of the columns the rows fill
    // from values. When no column formula reads the cells before they are
    // formatted, the number columns among them are to be written in their
    // final form as the rows are built (NumbersFormatted), and
    // FormatNumberColumns leaves them. Forgotten with the layout.
    void SetNumbersFormatted(const QList<int>& shownPositions);

private:
    void ClearLayout();
    // What the texts of built rows depend on in the layout: the document's
    // class, the cells of a row, and each shown column's place, kind, type,
    // decimals and scale.
    QString CellLayoutKey() const;
    void BuildNoteRows(int side, CFormNoteRows& rows);
    bool IsNumberColumn(int shownPosition) const;

    // The last totals asked for, with the rows they cover.
    struct KeptTotals
    {
        bool valid = false;
        int first = 0;
        int end = 0;
        int rows = 0;
        QList<double> sums;
        QStringList texts;
    };
    // Follows a changed cell of the rows in the kept totals.
    void UpdateTotals(int row, int column, const QString& before, const QString& after);
    // Keeps the totals over every row from the sums of a pass that had each
    // row's cells in hand (the formulas computed, the numbers formatted), so
    // that the first paint reads no row again.
    void KeepTotals(const QList<double>& sums);

    CKvSession m_session;
    int m_nGroupId = 0;
    int m_nTemplateId = 0;
    CFormEntry m_FormEntry;
    int m_bOpen = 0;
    int m_bReadOnly = 0;
    CFormTemplate m_FormTemplate;
    CFormNoteRows m_headNotes;
    CFormNoteRows m_tailNotes;
    QString m_strTitle;
    CFormRows m_rows;
    CFormColumnModel m_columns;
    KeptTotals m_totals;
    // Per shown column: its number cells are built in their final form.
    QList<bool> m_aNumbersFormatted;
    QList<IFormFrame*> m_aFrames;
    CKvDocTemplate* m_pDocTemplate = nullptr;
    QStringList m_aOwnQueryStrings;
};
