#include "inventory/bills_ui/goods_bill_ui.h"

#include "forms_ui/form_frame_factory.h"
#include "inventory/bills/goods_bill_editor.h"
#include "inventory/bills/kvon_doc_dj.h"
#include "inventory/bills_ui/goods_bill_dir_dlg.h"
#include "inventory/bills_ui/kvon_view_dj.h"
#include "inventory/catalogue/ch_form_kinds.h"
#include "ui/frame/kv_main_frm.h"
#include "ui/frame/main_window_ref.h"
#include "ui/frame/mdi_client.h"

#include <QApplication>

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
    ChFormKinds::Install(
        TEMPLATE_GOODS_BILL, [] { return std::unique_ptr<CKvDoc>(new CKvonDocDj); }, &factory);
    CGoodsBillDirDlg::Install();
    CGoodsBillEditor::SetBeep([] { QApplication::beep(); });
}

} // namespace GoodsBillUi
