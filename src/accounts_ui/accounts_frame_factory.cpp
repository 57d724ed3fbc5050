#include "accounts_ui/accounts_frame_factory.h"

#include "forms_ui/form_frame_factory.h"
#include "ui/frame/kv_main_frm.h"
#include "ui/frame/main_window_ref.h"
#include "ui/frame/mdi_client.h"

IFormFrame* CAccountsFrameFactory::CreateFrame(CKvDocTemplate* docTemplate, CKvDoc* doc)
{
    // The main window is made after the form kinds are registered, so its
    // document area is looked up when a window opens.
    auto* main = qobject_cast<CKvMainFrm*>(KvMainWindow());
    CFormFrameFactory frames(main ? main->MdiClient() : nullptr, m_maker);
    return frames.CreateFrame(docTemplate, doc);
}
