/*
 * Ties the item ledger's grid to its document, which words the note fields, while
 * MarkedCellTextColor picks the text colours and CForthView does the rest.
 */
#include "inventory/bills_ui/kvon_goods_view.h"

#include "forms/form_head_note.h"
#include "inventory/bills/kvon_goods_doc.h"
#include "forms_ui/marked_cell_color.h"

CKvonGoodsView::CKvonGoodsView(CKvonGoodsDoc* doc, QWidget* parent) : CForthView(doc, parent) {}

void CKvonGoodsView::FormatNoteField(CFormHeadNote& note)
{
    if (auto* doc = dynamic_cast<CKvonGoodsDoc*>(GetDocument()))
        doc->FormatNoteField(note.sNote, note.sWords);
}

ColorRef CKvonGoodsView::GetCellTextColor(int column, int row, const QString& area)
{
    return MarkedCellTextColor(*this, column, row, area);
}
