/*
 * Lets the money sheet document supply the words of a note field; with any other document they
 * stay unchanged.
 */
#include "accounts_ui/kvon_view_money_sheet.h"

#include "accounts/kvon_doc_money_sheet.h"
#include "forms/form_head_note.h"

CKvonViewMoneySheet::CKvonViewMoneySheet(CKvonDocMoneySheet* doc, QWidget* parent) : CForthView(doc, parent) {}

void CKvonViewMoneySheet::FormatNoteField(CFormHeadNote& note)
{
    if (auto* doc = dynamic_cast<CKvonDocMoneySheet*>(GetDocument()))
        doc->FormatNoteField(note.sNote, note.sWords);
}
