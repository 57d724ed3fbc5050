/*
 * Registers how the cost sheet, form kind 151, is made and shown. Install gives the registry a
 * function that creates a CKvonDocBen and a factory whose frames hold a CKvonViewBen. The main
 * window is looked up when a frame is created, not when the kind is installed.
 */
#include "inventory/bills_ui/cost_sheet_ui.h"

#include "forms/form_kind_registry.h"
#include "forms_ui/form_frame_factory.h"
#include "inventory/bills/kvon_doc_ben.h"
#include "inventory/bills_ui/kvon_view_ben.h"
#include "inventory/catalogue/ch_data_type.h"
#include "ui/frame/kv_main_frm.h"
#include "ui/frame/main_window_ref.h"
#include "ui/frame/mdi_client.h"

#include <memory>

namespace {

constexpr int kCostSheetKind = 151;

class CCostSheetFrames final : public IFormFrameFactory
{
public:
    IFormFrame* CreateFrame(CKvDocTemplate* docTemplate, CKvDoc* doc) override
    {
        // The main window is made after the form kinds are registered.
        auto* main = qobject_cast<CKvMainFrm*>(KvMainWindow());
        // Without a main window the client is null; a document that isn't a CKvonDocBen gets no
        // view.
        CFormFrameFactory frames(main ? main->MdiClient() : nullptr, [](CKvDoc* d) -> CForthView* {
            auto* sheet = dynamic_cast<CKvonDocBen*>(d);
            return sheet ? new CKvonViewBen(sheet) : nullptr;
        });
        return frames.CreateFrame(docTemplate, doc);
    }
};

} // namespace

namespace CostSheetUi {

void Install()
{
    // Static because its address is handed to the registry and must stay valid after this call.
    static CCostSheetFrames frames;
    CFormKindRegistry::OfModule(CChDataType::kModuleId)
        .Install(kCostSheetKind, [] { return std::unique_ptr<CKvDoc>(new CKvonDocBen); }, &frames);
}

} // namespace CostSheetUi
