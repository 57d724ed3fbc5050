#include "accounts_ui/settlement_forms.h"

#include "accounts/ch_m_data_type.h"
#include "accounts/kvon_doc_money.h"
#include "accounts_ui/kvon_view_money.h"
#include "forms/form_frame.h"
#include "forms/form_kind_registry.h"
#include "forms_ui/form_frame_factory.h"
#include "ui/frame/kv_main_frm.h"
#include "ui/frame/main_window_ref.h"
#include "ui/frame/mdi_client.h"

namespace {

// The settlement bill's windows: a form child frame around its view, inside
// the main window's document area (a free window while there is none).
class CMoneyFrameFactory final : public IFormFrameFactory
{
public:
    IFormFrame* CreateFrame(CKvDocTemplate* docTemplate, CKvDoc* doc) override
    {
        auto* main = qobject_cast<CKvMainFrm*>(KvMainWindow());
        CFormFrameFactory frames(main ? main->MdiClient() : nullptr, [](CKvDoc* d) -> CForthView* {
            auto* bill = dynamic_cast<CKvonDocMoney*>(d);
            return bill ? new CKvonViewMoney(bill) : nullptr;
        });
        return frames.CreateFrame(docTemplate, doc);
    }
};

} // namespace

namespace SettlementForms {

void Install()
{
    static CMoneyFrameFactory frames;
    CFormKindRegistry::OfModule(CChMDataType::kModuleId)
        .Install(CKvonDocMoney::kTemplateId, [] { return std::unique_ptr<CKvDoc>(new CKvonDocMoney); }, &frames);
}

} // namespace SettlementForms
