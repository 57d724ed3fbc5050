#pragma once

#include "core/mask/masked_paste.h"
#include "core/pageset/page_set.h"
#include "core/sys/color_ref.h"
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
class CGridPaste;
class CKvCommandTable;
class CQtGridMetrics;
class QPainter;

// The grid engine of every form view: the page model (title, head fields,
// column headings, body rows, totals row, foot fields inside the margins),
// its drawing with QPainter, and in-place editing with a caret of its own.
// One vertical scroll step is one body row; only the body scrolls.
// The levels above and the concrete views customise it through the virtual
// operations. Caret positions are character indexes into the cell text.
class CKvFormView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit CKvFormView(QWidget* parent = nullptr);
    ~CKvFormView() override;

    // ---- Virtual operations ----------------------------------------------
    virtual void InitLayout();
    virtual void AppendRows(int n) {}
    virtual void DrawPageExtras(QPainter* p) {}
    virtual void DrawCell(QPainter* p, int row, int column, const QString& area) {}
    virtual void GetCellData(int row, int column, const QString& area, QString& text, QString& mask, int& limit,
                             int& limit2, bool entering);
    virtual void SetCellData(int row, int column, const QString& area, const QString& text) {}
    virtual bool IsCellEditable(int row, int column, const QString& area) { return true; }
    virtual void OnCellChanged(const QString& text, int row, int column, const QString& area) {}
    virtual void InsertDeleteRows(int position, int lastRow, int count) {}
    virtual void ShowCellInfo(int row, int column, const QString& area) {}
    virtual void OnLeaveCell(int row, int column, const QString& area) {}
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
    virtual void AutoAppendRow();
    virtual bool CanAutoAppendRow() { return true; }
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
    void MoveToCell(int row, int column, int caret, const QString& area, int clickX, int clickY, bool resetAnchor);
    void LoadCurrentCell();
    // Repaints one row of an area across the window (the whole page for
    // an area without cells).
    void UpdateRow(int row, const QString& area);
    void EnsureCellVisible();
    // Inserts typed text at the caret of the current cell (keys and input
    // method).
    void TypeText(const QString& typed);
    void DeleteChar(bool backspace);
    void ScrollToRow(int row);

    // ---- Clipboard, delete, undo and the calculator --------------------------
    // Copy (57634): the selected text of the cell or the selected cells as
    // TAB-separated rows; false when nothing was put on the clipboard.
    bool CopySelection();
    void CutSelection();
    void PasteClipboard();
    // Delete (43007): text in the cell, a rectangle of cells or whole rows.
    void DeleteSelection();
    void Undo();
    void Redo();
    void ShowCalculator();
    // The calculator's starting expression from the selection.
    QString CalculatorExpression();
    // The current cell as an undo record (taken before a change).
    CFormUndoRecord NoteUndo();
    // Records a change of the record's cell (after the change).
    void PushUndo(const CFormUndoRecord& before);
    const CFormUndoStacks& UndoStacks() const { return m_undo; }
    // Anchor and current cell differ in row, column or caret.
    bool HasSelection() const;
    bool IsSelectionInOneArea() const { return m_strAnchorArea == m_strCurArea; }
    // The selected rectangle: rows and columns from the smaller to the larger.
    void GetSelectedRect(int& row0, int& column0, int& row1, int& column1) const;
    // Whether a cell of the area exists (head and foot rows have their own
    // field counts).
    bool CellExists(int row, int column, const QString& area) const;
    // Moves the parts of a body row the grid does not show (hidden cells,
    // marks) to another row; from -1 gives the row those of a blank row.
    virtual void MoveRowHiddenData(int from, int to) {}

    int CurrentRow() const { return m_nCurRow; }
    int CurrentColumn() const { return m_nCurCol; }
    int CurrentCaret() const { return m_nCurCaret; }
    QString CurrentArea() const { return m_strCurArea; }
    int AnchorRow() const { return m_nAnchorRow; }
    int AnchorColumn() const { return m_nAnchorCol; }
    QString AnchorArea() const { return m_strAnchorArea; }
    bool IsEditable() const { return m_bEditable; }
    void SetEditable(bool e) { m_bEditable = e; }
    bool IsModified() const { return m_bModified; }
    void SetModified(bool m) { m_bModified = m; }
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
    // Before text goes into the current cell: false (and the cell made
    // visible) while the selection spans several cells; selected text in the
    // cell is deleted first.
    bool BeginCellInput();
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
    void NextField(bool enter);
    void PreviousField();
    void MoveUp();
    void MoveDown();
    void HeaderSelect(const CGridHit& hit);
    // A click on a blank line below the body rows, in that column.
    void ClickBelowRows(int column);
    void Resize(const QString& phase, int x, int y);
    QPoint PagePoint(const QPoint& viewportPoint) const;
    int TextIndexAt(const QString& text, const QString& area, int distance) const;
    bool HasFieldsIn(const QString& area, int row) const { return m_layout.FieldCount(area, row) > 0; }
    QString CellText(int row, int column, const QString& area);
    // Stores a text when the cell's input mask accepts it as a whole value
    // typed into an empty cell; reports it with OnCellChanged.
    bool StoreCheckedText(int row, int column, const QString& area, const QString& text);
    // Stores one cell's text of a paste of several cells as the cell's mask
    // takes it into an empty cell: whole, cut to fit a text field, or not at
    // all when the mask refuses a character of it (never with the character
    // taken out); reports it with OnCellChanged. A text not taken whole is
    // added to notes, for SayPastedCells.
    void StorePastedText(int row, int column, const QString& area, const QString& text,
                         QList<MaskedPaste::CellFit>* notes);
    // The one message after a paste of several cells: what comes before
    // (lines left out), then the cells that did not take their text whole.
    // Nothing when both are empty.
    static void SayPastedCells(const QList<MaskedPaste::CellFit>& notes, const QString& before = QString());
    // OnCellChanged for a change made by a command; when it is the entered
    // cell, its entry text becomes the new text (reported already).
    void ReportCellChange(const QString& text, int row, int column, const QString& area);
    // Reports a change of the entered cell now, as leaving it would, before
    // rows move under it.
    void FlushEnteredCell();
    // Pastes one line of a clipboard text into a body row from a column, as
    // the user would type it, in the order CGridPaste::LineCells gives: the
    // cells the line leaves empty are cleared first and the others entered
    // after them, each reported with OnCellChanged. So an amount left empty
    // is worked out from the quantity and price as when typed. Cells the
    // view does not let the user type into are skipped; each text goes in
    // as StorePastedText stores it.
    void PasteLine(const CGridPaste& paste, int line, int row, int firstColumn, QList<MaskedPaste::CellFit>* notes);
    void DeleteInCell();
    void DeleteWholeRows(int row0, int row1);
    void UndoFrom(bool redo);

    CFormUndoStacks m_undo;
    CGridLayout m_layout;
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

    bool m_bEditable = false;
    bool m_bModified = false;
    bool m_bExtendSel = false;
    QString m_strMask;
    int m_nLimit = 0;
    int m_nLimit2 = 0;
    int m_nMouseMode = 0;
    int m_nCurCaret = 0;
    int m_nCurRow = 0;
    int m_nCurCol = 0;
    QString m_strCurArea = QStringLiteral("TEXT");
    int m_nAnchorCaret = 0;
    int m_nAnchorRow = 0;
    int m_nAnchorCol = 0;
    QString m_strAnchorArea = QStringLiteral("TEXT");
    int m_nEnteredRow = 0;
    int m_nEnteredCol = 0;
    QString m_strEnteredArea = QStringLiteral("TEXT");
    QString m_strEnteredText;
    bool m_bFocus = false;
    QRect m_caretRect;
    // Resize state.
    QPoint m_resizeStart;
    int m_nResizeRow = 0;
    int m_nResizeCol = 0;
    QString m_strResizeHit;
    int m_nResizeLine = -1;
};
