#pragma once

#include "core/mask/masked_paste.h"
#include "core/pageset/page_set.h"
#include "core/sys/color_ref.h"
#include "forms/form_grid_cells.h"
#include "forms/form_grid_editor.h"
#include "forms/form_undo_stacks.h"
#include "forms/grid_geometry.h"
#include "forms/grid_layout.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class CDaoDatabase;
class CKvCommandTable;
class CQtGridMetrics;
class QPainter;

// The grid engine of every form view: the page model (title, head fields,
// column headings, body rows, totals row, foot fields inside the margins),
// its drawing with QPainter, and in-place editing with a caret of its own.
// One vertical scroll step is one body row; only the body scrolls.
// The levels above and the concrete views customise it through the virtual
// operations. Caret positions are character indexes into the cell text.
// What keys, typing, the clipboard and undo do is the grid editor's
// (CFormGridEditor): the view turns its events into the editor's calls,
// answers the editor's cell hooks with its virtual operations, and paints.
class CKvFormView : public QAbstractScrollArea, public IFormGridCells
{
    Q_OBJECT
public:
    explicit CKvFormView(QWidget* parent = nullptr);
    ~CKvFormView() override;

    // ---- Virtual operations ----------------------------------------------
    virtual void InitLayout();
    void AppendRows(int n) override {}
    virtual void DrawPageExtras(QPainter* p) {}
    virtual void DrawCell(QPainter* p, int row, int column, const QString& area) {}
    void GetCellData(int row, int column, const QString& area, QString& text, QString& mask, int& limit, int& limit2,
                     bool entering) override;
    void SetCellData(int row, int column, const QString& area, const QString& text) override {}
    bool IsCellEditable(int row, int column, const QString& area) override { return true; }
    void OnCellChanged(const QString& text, int row, int column, const QString& area) override {}
    void InsertDeleteRows(int position, int lastRow, int count) override {}
    void ShowCellInfo(int row, int column, const QString& area) override {}
    void OnLeaveCell(int row, int column, const QString& area) override {}
    virtual void DrawBody(QPainter* p);
    virtual void DrawGridLines(QPainter* p);
    virtual void DrawAreaText(int row, QPainter* p, const QString& text, const QString& align, const QString& area);
    virtual void DrawCellText(int row, int column, QPainter* p, const QString& text, const QString& align,
                              const QString& area, int yOffset)
    {
    }
    virtual void DrawNotes(QPainter* p) {}
    virtual void InitView();
    virtual void ReleaseView();
    void AutoAppendRow() override;
    bool CanAutoAppendRow() override { return true; }
    virtual void OnBeforePrinting() {}
    // Shortcut keys of the upper levels; true when the key was handled.
    virtual bool HandleShortcut(QKeyEvent* event) { return false; }
    virtual ColorRef GetCellTextColor(int column, int row, const QString& area);
    // The year file holding the page settings (none: defaults).
    virtual CDaoDatabase* PageSetDatabase() { return nullptr; }

    // ---- Commands ---------------------------------------------------------
    // The view's commands (edit, find, print, document), each with its
    // handler and enable rule; built on first use through AddCommands.
    CKvCommandTable& Commands();
    // Runs a command when its rule allows; false when it did not run.
    bool RunCommand(int id);
    // Each level adds its commands after calling the level below.
    virtual void AddCommands(CKvCommandTable& table);
    // Adds one command with its menu text (keys shown, handled by the view).
    void AddCommand(CKvCommandTable& table, int id, std::function<void()> handler, std::function<bool()> enable,
                    std::function<bool()> check = {});

    // ---- Page model ------------------------------------------------------
    void SetAreaCounts(int bodyRows, int headingRows, int totalsRows, int headRows, int footRows);
    void SetColumnWidths(const QList<int>& widths);
    void SetAreaFields(const QString& area, int row, const CIntPairArray& pairs);
    // Takes the page settings' widths when they match the columns (a width
    // of 0 or less becomes 14), else gives them the view's.
    void SyncColumnWidths();
    CGridLayout& Layout() { return m_layout; }
    const CGridLayout& Layout() const { return m_layout; }
    CPageSet& PageSet() { return m_PageSet; }

    // Geometry of the screen, or of the pass being drawn.
    const CGridGeometry& Geometry() const;
    CGridSurface ScreenSurface() const;
    // Geometry of any surface (a printed page) over this view's page model.
    CGridGeometry MakeGeometry(const CGridSurface& surface) const;
    ColorRef GetAreaTextColor(const QString& area) const;
    QFont GetAreaFont(const QString& area, bool printing) const;
    int GetScrollRow() const;
    void UpdateScrollSizes(bool invalidate);

    // Draws a text into the box of several cells, laid out like a heading.
    void DrawSpanText(QPainter* p, const QString& text, int firstColumn, int firstRow, int lastColumn, int lastRow,
                      const QString& area, const QString& align);
    // Draws heading-box words (backslash breaks lines) into a box.
    void DrawBoxWords(QPainter* p, const QRect& box, const QString& words, const QString& align,
                      const QString& area);
    // Draws one line of text in the painter's font inside the band of the
    // given top and height (a cell's, between its lines): the font's real
    // ascent and descent are centred on the band, so the glyphs stay inside
    // their row whatever the face and the scale.
    static void DrawTextLine(QPainter* p, int x, int top, int height, const QString& text);
    // Draws a whole page on a surface (the screen pass or a printed page).
    void DrawPage(QPainter* p, const CGridSurface& surface);
    bool IsPrinting() const { return m_pPass && m_pPass->Printing(); }
    bool IsOverprint() const { return m_bOverprint; }

    // ---- Navigation and editing ------------------------------------------
    void MoveToCell(int row, int column, int caret, const QString& area, int clickX, int clickY, bool resetAnchor)
    {
        m_grid.MoveTo(row, column, caret, area, clickX, clickY, resetAnchor);
    }
    void LoadCurrentCell() { m_grid.LoadCurrentCell(); }
    // Repaints one row of an area across the window (the whole page for
    // an area without cells).
    void UpdateRow(int row, const QString& area);
    void EnsureCellVisible();
    // Inserts typed text at the caret of the current cell (keys and input
    // method).
    void TypeText(const QString& typed) { m_grid.TypeText(typed); }
    void DeleteChar(bool backspace) { m_grid.DeleteChar(backspace); }
    void ScrollToRow(int row);

    // ---- Clipboard, delete, undo and the calculator --------------------------
    // Copy (57634): the selected text of the cell or the selected cells as
    // TAB-separated rows; false when nothing was put on the clipboard.
    bool CopySelection();
    void CutSelection();
    void PasteClipboard();
    // Delete (43007): text in the cell, a rectangle of cells or whole rows.
    void DeleteSelection() { m_grid.DeleteSelection(); }
    void Undo() { m_grid.Undo(); }
    void Redo() { m_grid.Redo(); }
    void ShowCalculator();
    // The calculator's starting expression from the selection.
    QString CalculatorExpression() { return m_grid.CalculatorExpression(); }
    // The current cell as an undo record (taken before a change).
    CFormUndoRecord NoteUndo() { return m_grid.NoteUndo(); }
    // Records a change of the record's cell (after the change).
    void PushUndo(const CFormUndoRecord& before) { m_grid.PushUndo(before); }
    const CFormUndoStacks& UndoStacks() const { return m_grid.UndoStacks(); }
    // Anchor and current cell differ in row, column or caret.
    bool HasSelection() const { return m_grid.HasSelection(); }
    bool IsSelectionInOneArea() const { return m_grid.IsSelectionInOneArea(); }
    // The selected rectangle: rows and columns from the smaller to the larger.
    void GetSelectedRect(int& row0, int& column0, int& row1, int& column1) const
    {
        m_grid.GetSelectedRect(row0, column0, row1, column1);
    }
    // Whether a cell of the area exists (head and foot rows have their own
    // field counts).
    bool CellExists(int row, int column, const QString& area) const { return m_grid.CellExists(row, column, area); }
    // Moves the parts of a body row the grid does not show (hidden cells,
    // marks) to another row; from -1 gives the row those of a blank row.
    void MoveRowHiddenData(int from, int to) override {}

    int CurrentRow() const { return Cursor().row; }
    int CurrentColumn() const { return Cursor().column; }
    int CurrentCaret() const { return Cursor().caret; }
    QString CurrentArea() const { return Cursor().area; }
    int AnchorRow() const { return Cursor().anchorRow; }
    int AnchorColumn() const { return Cursor().anchorColumn; }
    QString AnchorArea() const { return Cursor().anchorArea; }
    bool IsEditable() const { return Cursor().editable; }
    void SetEditable(bool e) { Cursor().editable = e; }
    bool IsModified() const { return Cursor().modified; }
    void SetModified(bool m) { Cursor().modified = m; }
    // The caret rectangle in viewport coordinates (empty when not shown).
    QRect CaretRect() const { return m_caretRect; }

    // The form template the view's page settings belong to.
    int TemplateId() const { return m_nTemplateId; }
    void SetTemplateId(int id) { m_nTemplateId = id; }
    // The form number the page settings are kept under ("0" by default).
    const QString& FieldMode() const { return m_strFieldMode; }
    void SetFieldMode(const QString& mode) { m_strFieldMode = mode; }
    // Printing onto a preprinted form: only the used labels and no lines.
    void SetOverprint(bool overprint) { m_bOverprint = overprint; }

private:
    int m_nTemplateId = 0;
    QString m_strFieldMode = QStringLiteral("0");
    bool m_bOverprint = false;

protected:
    // Clipboard text as the grid reads it: a carriage return before a line
    // feed is dropped, so that rows copied from other programs leave no
    // stray CR. False when the clipboard holds no text.
    static bool ReadClipboardText(QString& text);
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Tab moves between cells, not between widgets.
    bool focusNextPrevChild(bool) override { return false; }

    // The drawing order of one pass.
    virtual void OnDraw(QPainter* p);
    void PaintEditingCell(QPainter* p);
    // Draws the current cell's text as it is typed: left-aligned, scrolled
    // so that the caret shows; places the caret.
    void PaintTypedText(QPainter* p, const QString& text, const QRect& cell);
    QRect SelectionRect() const;
    bool RowFits() const { return Geometry().RowsPerPage() > 0; }
    void Resize(const QString& phase, int x, int y);
    QPoint PagePoint(const QPoint& viewportPoint) const;
    int TextIndexAt(const QString& text, const QString& area, int distance) const;
    // The editing rules the levels above use (CFormGridEditor says what
    // each does).
    CFormGridEditor& GridEditor() { return m_grid; }
    // The editor's caret, selection anchor and editing flags, which the
    // levels above read and set in place.
    CFormGridEditor::CursorState& Cursor() { return m_grid.Cursor(); }
    const CFormGridEditor::CursorState& Cursor() const { return m_grid.Cursor(); }
    QString CellText(int row, int column, const QString& area) { return m_grid.CellText(row, column, area); }
    bool StoreCheckedText(int row, int column, const QString& area, const QString& text)
    {
        return m_grid.StoreCheckedText(row, column, area, text);
    }
    void StorePastedText(int row, int column, const QString& area, const QString& text,
                         QList<MaskedPaste::CellFit>* notes)
    {
        m_grid.StorePastedText(row, column, area, text, notes);
    }
    static void SayPastedCells(const QList<MaskedPaste::CellFit>& notes, const QString& before = QString())
    {
        CFormGridEditor::SayPastedCells(notes, before);
    }
    void ReportCellChange(const QString& text, int row, int column, const QString& area)
    {
        m_grid.ReportCellChange(text, row, column, area);
    }
    void FlushEnteredCell() { m_grid.FlushEnteredCell(); }
    // After an edit that changed cells without an undo record of its own
    // (CFormGridEditor::CellsChangedWithoutUndo).
    void CellsChangedWithoutUndo() { m_grid.CellsChangedWithoutUndo(); }

    CGridLayout m_layout;
    CFormGridEditor m_grid{*this, m_layout};
    CPageSet m_PageSet;
    CKvCommandTable* m_commands = nullptr;
    std::unique_ptr<CQtGridMetrics> m_metrics;
    mutable std::optional<CGridGeometry> m_screenGeometry;
    CGridGeometry* m_pPass = nullptr;
    bool m_bInitialised = false;
    // While the body's cells are drawn on the screen, DrawBody saves the
    // painter once around them and each cell leaves its font and pen set,
    // its clip off: the next cell sets only what differs.
    struct CellRun
    {
        bool active = false;
        QString fontArea; // the area whose font the painter has; none yet
        QColor pen;       // invalid: not set yet
    };
    CellRun m_cellRun;

    int m_nMouseMode = 0;
    bool m_bFocus = false;
    QRect m_caretRect;
    // Resize state.
    QPoint m_resizeStart;
    int m_nResizeRow = 0;
    int m_nResizeCol = 0;
    QString m_strResizeHit;
    int m_nResizeLine = -1;

private:
    // The grid editor's window hooks.
    int GridRowsPerPage() const override { return Geometry().RowsPerPage(); }
    int GridScrollRow() const override;
    void GridScrollTo(int row) override { ScrollToRow(row); }
    void GridScrollToCorner(bool home) override;
    void GridShowCurrentCell() override { EnsureCellVisible(); }
    void GridRepaintRow(int row, const QString& area) override { UpdateRow(row, area); }
    void GridRepaint() override;
    void GridRowCountChanged(bool repaint) override { UpdateScrollSizes(repaint); }
    void GridSelectionMoved() override;
    bool GridExtendsSelection() const override;
    int GridClickedCaret(const QString& text, int row, int column, const QString& area, int x, int y) override;
    void GridRefusedKey(const QString& note) override;
};
