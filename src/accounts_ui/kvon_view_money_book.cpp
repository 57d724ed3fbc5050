/*
 * Lets the money book document supply the words of a note field; with any other document they stay
 * unchanged.
 */
#include "accounts_ui/kvon_view_money_book.h"

#include "accounts/kvon_doc_money_book.h"
#include "forms/form_head_note.h"

CKvonViewMoneyBook::CKvonViewMoneyBook(CKvonDocMoneyBook* doc, QWidget* parent) : CForthView(doc, parent) {}

void CKvonViewMoneyBook::FormatNoteField(CFormHeadNote& note)
{
    if (auto* doc = dynamic_cast<CKvonDocMoneyBook*>(GetDocument()))
        doc->FormatNoteField(note.sNote, note.sWords);
}
