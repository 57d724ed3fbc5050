#include "report/editor_ui/kvar_window_maker.h"

#include "report/editor_ui/kvar_child_frm.h"
#include "report/editor_ui/kvar_view.h"
#include "report/engine/kvar_doc_template.h"
#include "ui/frame/kv_main_frm.h"
#include "ui/frame/main_window_ref.h"
#include "ui/frame/mdi_client.h"

CKvarDoc* CKvarWindowMaker::OpenWindow(std::unique_ptr<CKvarDoc> doc, bool visible)
{
    if (!doc)
        return nullptr;
    auto* frame = new CKvarChildFrm(std::move(doc));
    Show(frame, visible);
    return &frame->Doc();
}

bool CKvarWindowMaker::ShowTemplateDocument(CKvarDoc& doc, bool visible)
{
    auto* frame = new CKvarChildFrm(doc, [](CKvarDoc* closed) { KvarDocTemplate().CloseDocument(closed); });
    Show(frame, visible);
    return true;
}

void CKvarWindowMaker::Show(CKvarChildFrm* frame, bool visible)
{
    if (auto* main = qobject_cast<CKvMainFrm*>(KvMainWindow())) {
        main->MdiClient()->addSubWindow(frame);
        frame->MergeMenu();
    }
    if (visible) {
        if (frame->mdiArea())
            frame->ActivateFrame();
        else
            frame->show();
        if (CKvarView* pane = frame->ActivePane())
            pane->setFocus();
    }
}
