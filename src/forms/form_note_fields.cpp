/*
 * Selects the editable notes of one head or foot row and unpacks nColPecent: 1225 gives position
 * 250 and edit length 12.
 */
#include "forms/form_note_fields.h"

CIntPairArray CFormNoteFields::RowFields(const QList<CFormHeadNote>& notes, bool tail, int row)
{
    CIntPairArray pairs;
    for (const CFormHeadNote& note : notes)
        if ((note.bIsTail != 0) == tail && note.nRow == row && note.bIsSystem != 0)
            pairs.append({(note.nColPecent % 100) * 10, note.nColPecent / 100});
    return pairs;
}
