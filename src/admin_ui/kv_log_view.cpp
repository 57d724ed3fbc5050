/*
 * Connects the log document with the form framework: Install registers the frame factory, and the
 * view lets its document fill the head notes.
 */
#include "admin_ui/kv_log_view.h"

#include "admin/kv_log_doc.h"
#include "admin_ui/kv_log_frame_factory.h"
#include "forms/form_head_note.h"

CKvLogView::CKvLogView(CKvLogDoc* doc, QWidget* parent) : CForthView(doc, parent) {}

void CKvLogView::FormatNoteField(CFormHeadNote& note)
{
    if (auto* doc = dynamic_cast<CKvLogDoc*>(GetDocument()))
        doc->FormatNoteField(note.sNote, note.sWords);
}

void CKvLogView::Install()
{
    // Static, because CKvLogDoc is given its address and the factory must outlive this call.
    static CKvLogFrameFactory factory;
    CKvLogDoc::Install(&factory);
}
