/*
 * Opens windows through a CFormFrameFactory built for each call, with a null document area when no
 * CKvMainFrm is found.
 */
#include "forms_ui/mdi_form_frame_factory.h"

#include "ui/frame/kv_main_frm.h"
#include "ui/frame/main_window_ref.h"
#include "ui/frame/mdi_client.h"

IFormFrame* CMdiFormFrameFactory::CreateFrame(CKvDocTemplate* docTemplate, CKvDoc* doc)
{
    auto* main = qobject_cast<CKvMainFrm*>(KvMainWindow());
    CFormFrameFactory frames(main ? main->MdiClient() : nullptr, m_maker);
    return frames.CreateFrame(docTemplate, doc);
}
