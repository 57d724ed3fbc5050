#pragma once

#include "forms/form_head_note.h"
#include "forms/grid_layout.h"

#include <QList>

// The entry fields of a form's head and foot note rows: the notes whose
// value the document supplies and the user may edit (bIsSystem), each as
// (position in thousandths of the usable width, edit length in characters),
// in the template's order.
class CFormNoteFields
{
public:
    static CIntPairArray RowFields(const QList<CFormHeadNote>& notes, bool tail, int row);
};
