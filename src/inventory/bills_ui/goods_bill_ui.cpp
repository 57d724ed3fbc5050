#include "inventory/bills_ui/goods_bill_ui.h"

#include "forms/form_kind_registry.h"
#include "forms_ui/form_frame_factory.h"
#include "inventory/bills/kvon_doc_dj.h"
#include "inventory/bills_ui/kvon_view_dj.h"
#include "inventory/catalogue/ch_data_type.h"
#include "ui/frame/kv_main_frm.h"
#include "ui/frame/main_window_ref.h"
#include "ui/frame/mdi_client.h"

namespace {
// The goods bill windows: a form child frame around the bill view, in the
// main window's document area (looked up when a window opens).
class CGoodsBillFrameFactory final : public IFormFrameFactory
{
public:
    IFormFrame* CreateFrame(CKvDocTemplate* docTemplate, CKvDoc* doc) override
    {
        auto* main = qobject_cast<CKvMainFrm*>(KvMainWindow());
        CFormFrameFactory frames(main ? main->MdiClient() : nullptr, [](CKvDoc* d) -> CForthView* {
            auto* bill = dynamic_cast<CKvonDocDj*>(d);
            return bill ? new CKvonViewDj(bill) : nullptr;
        });
        return frames.CreateFrame(docTemplate, doc);
    }
};
} // namespace

namespace GoodsBillUi {

void Install()
{
    static CGoodsBillFrameFactory factory;
    CFormKindRegistry::OfModule(CChDataType::kModuleId)
        .Install(TEMPLATE_GOODS_BILL, [] { return std::unique_ptr<CKvDoc>(new CKvonDocDj); }, &factory);
}

} // namespace GoodsBillUi
