/*
 * Shows the cost sheet and passes edits of its cells to CKvonDocBen, which does the computing. An
 * edit reaches the document with its row and column id, after which the body and the totals are
 * redrawn. The document in turn asks the view, through a callback set in the constructor, which
 * row is being edited.
 */
#include "inventory/bills_ui/kvon_view_ben.h"

#include "forms/form_head_note.h"
#include "inventory/bills/kvon_doc_ben.h"

#include <QApplication>
#include <QListWidget>
#include <QPointer>

CKvonViewBen::CKvonViewBen(CKvonDocBen* doc, QWidget* parent) : CForthView(doc, parent)
{
    // An issue cost or amount still being edited counts as changed when saved.
    doc->SetEditingRowQuery([view = QPointer<CKvonViewBen>(this)] {
        // The document may outlive the view; the QPointer is then null and the answer is -1,
        // meaning no row.
        if (!view || view->CurrentArea() != FormArea::kText)
            return -1;
        const CKvonDocBen* d = view->Doc();
        const int id = d->FormTemplate().m_aColumns.value(d->Columns().TemplatePosition(view->CurrentColumn())).Id();
        return id == CKvonDocBen::kIssueUnitCost || id == CKvonDocBen::kIssueAmount ? view->CurrentRow() : -1;
    });
}

CKvonViewBen::~CKvonViewBen() = default;

CKvonDocBen* CKvonViewBen::Doc() const
{
    return static_cast<CKvonDocBen*>(GetDocument());
}

void CKvonViewBen::InitLayout()
{
    // Set before the base class builds the layout, so that the totals row is counted in.
    m_layout.totalsRows = 1;
    CForthView::InitLayout();
}

bool CKvonViewBen::IsCellEditable(int, int column, const QString& area)
{
    return area == FormArea::kText && Doc()->IsColumnEditable(column);
}

void CKvonViewBen::OnCellChanged(const QString&, int row, int column, const QString& area)
{
    if (area != FormArea::kText || !Doc()->IsColumnEditable(column))
        return;
    const int id = Doc()->FormTemplate().m_aColumns.value(Doc()->Columns().TemplatePosition(column)).Id();
    Doc()->OnIssueCellChanged(row, id);
    // The whole body is repainted because the document may have changed another cell of the row.
    viewport()->update();
    RedrawTotals();
}

void CKvonViewBen::ShowCellInfo(int row, int, const QString& area)
{
    QListWidget* box = GetInfoBoxList();
    // A hidden box also skips the item lookup, and with it the beep for an unknown code.
    if (area != FormArea::kText || !box || !box->isVisible())
        return;
    box->clear();
    ShowItemInfo(row, Doc()->ShownCell(row, CKvonDocBen::kItemCode));
}

void CKvonViewBen::ShowItemInfo(int, const QString& code)
{
    bool found = false;
    const QStringList lines = Doc()->ItemInfoLines(code, found);
    if (!found)
        QApplication::beep();
    if (QListWidget* box = GetInfoBoxList())
        box->addItems(lines);
}

void CKvonViewBen::FormatNoteField(CFormHeadNote& note)
{
    if (note.sNote == QStringLiteral("时间")) {
        const int year = Doc()->Session().Year();
        note.sWords = QStringLiteral("%1 年 %2 月").arg(year).arg(Doc()->Month());
    } else if (note.sNote == QStringLiteral("制表员")) {
        note.sWords = Doc()->Preparer();
    }
}

bool CKvonViewBen::DrawTextCell(QPainter* p, int row, int column, const QString& area)
{
    CKvonDocBen* doc = Doc();
    // The name takes the place of the code when the code column is shown without a name column.
    // Rows past the data are left alone, as they have no cells to read.
    if (area != FormArea::kText || row >= doc->GetRowCount() || doc->GetShownColumnIndex(CKvonDocBen::kItemName) >= 0
        || column != doc->GetShownColumnIndex(CKvonDocBen::kItemCode))
        return false;
    // Unshown values are stored behind the shown columns, so kNameCell counts from ShownCount().
    const QString name = doc->Rows().cell(row, doc->Columns().ShownCount() + CKvonDocBen::kNameCell);
    OutputCellText(row, column, p, name, doc->Columns().Align(doc->Columns().TemplatePosition(column)), area, 0);
    return true;
}
