#pragma once

#include "forms_ui/third_view.h"

#include <QPointer>
#include <QStringList>

class CKvDoc;
class QListWidget;

// The level every business view derives from: binds the grid to its form
// document (rows, widths, read-only state, cell texts) and draws the
// totals row.
class CForthView : public CThirdView
{
    Q_OBJECT
public:
    explicit CForthView(CKvDoc* doc = nullptr, QWidget* parent = nullptr);

    CKvDoc* GetDocument() const { return m_pDoc; }
    void SetDocument(CKvDoc* doc) { m_pDoc = doc; }

    void InitLayout() override;
    void AppendRows(int n) override;
    void InsertDeleteRows(int position, int lastRow, int count) override;
    // The document's hidden cells and the row mark move with the row.
    void MoveRowHiddenData(int from, int to) override;
    void GetCellData(int row, int column, const QString& area, QString& text, QString& mask, int& limit,
                     int& limit2, bool entering) override;
    void SetCellData(int row, int column, const QString& area, const QString& text) override;
    void DrawCell(QPainter* p, int row, int column, const QString& area) override;
    void DrawPageExtras(QPainter* p) override;
    void DrawNotes(QPainter* p) override;
    const CFormTemplate* GetFormTemplate() override;
    CDaoDatabase* PageSetDatabase() override;
    // Adds the document's session as it is now (CKvDoc::CurrentSession):
    // a unit or supervisor changed since the document opened prints as
    // changed.
    CFormSystemFields::Session SessionValues() const override;
    void AddCommands(CKvCommandTable& table) override;

    virtual bool DrawTextCell(QPainter* p, int row, int column, const QString& area) { return false; }
    virtual void DrawTotalsLines(QPainter* p);
    virtual void DrawTotalsColumnLines(int column, QPainter* p);
    virtual void DrawTotalsRow(QPainter* p);
    virtual void DrawTotalsCaption(QPainter* p);
    virtual void DrawTotals(QPainter* p);
    // Repaints the totals (after a cell change).
    virtual void RedrawTotals();
    virtual bool NeedsInfoBox() { return true; }
    virtual void DrawTotalsValues(const QStringList& totals, QPainter* p);

    // The list of the main frame's information box, into which the views
    // and documents write their check and save messages; null when there is
    // none (headless).
    QListWidget* GetInfoBoxList() const;

    // New (57600) and Open (57601): closes the document and, when it really
    // closed, opens the same form again.
    void ReopenForm(int command);

    // The print preview hides the main window's tool bar and information box
    // and the form window's tool bar and status bar; its end shows again
    // those that were shown.
    void FilePrintPreview(bool overprint) override;
    void OnEndPrintPreview() override;

private:
    CKvDoc* m_pDoc;
    // The four bars hidden by the print preview, null when not hidden.
    QList<QPointer<QWidget>> m_previewHiddenBars;
};
