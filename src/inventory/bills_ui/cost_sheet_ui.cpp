#include "inventory/bills_ui/cost_sheet_ui.h"

#include "forms_ui/form_frame_factory.h"
#include "inventory/bills/kvon_doc_ben.h"
#include "inventory/bills_ui/cost_sheet_dlg.h"
#include "inventory/bills_ui/kvon_view_ben.h"
#include "inventory/catalogue/ch_form_kinds.h"
#include "ui/frame/kv_main_frm.h"
#include "ui/frame/main_window_ref.h"
#include "ui/frame/mdi_client.h"
#include "ui/frame/progress_dlg.h"
#include "ui/frame/wait_popup.h"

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
        CFormFrameFactory frames(main ? main->MdiClient() : nullptr, [](CKvDoc* d) -> CForthView* {
            auto* sheet = dynamic_cast<CKvonDocBen*>(d);
            return sheet ? new CKvonViewBen(sheet) : nullptr;
        });
        return frames.CreateFrame(docTemplate, doc);
    }
};

std::unique_ptr<CWaitPopup>& Wait()
{
    static std::unique_ptr<CWaitPopup> wait;
    return wait;
}

std::unique_ptr<CProgressDlg>& Progress()
{
    static std::unique_ptr<CProgressDlg> progress;
    return progress;
}

void ShowProgress(int done, int total)
{
    std::unique_ptr<CProgressDlg>& bar = Progress();
    if (done >= total) {
        if (bar)
            bar->End();
        bar.reset();
        return;
    }
    if (!bar) {
        if (Wait())
            Wait()->Hide();
        bar = std::make_unique<CProgressDlg>();
        bar->Create(total, KvMainWindow());
        bar->Begin();
    }
    bar->StepIt();
}

} // namespace

namespace CostSheetUi {

void Install()
{
    static CCostSheetFrames frames;
    ChFormKinds::Install(kCostSheetKind, [] { return std::unique_ptr<CKvDoc>(new CKvonDocBen); }, &frames);
    CKvonDocBen::SetSheetDialog([](CKvonDocBen& doc, int& month) {
        CCostSheetDlg dlg(month, doc.m_FormEntry.sName, doc.m_FormEntry.nIcon, doc.m_pDatabase, KvMainWindow());
        if (dlg.exec() != QDialog::Accepted)
            return false;
        month = dlg.Month();
        return true;
    });
    CKvonDocBen::SetWaitHooks(
        [](bool show) {
            if (show) {
                Wait() = std::make_unique<CWaitPopup>();
                return;
            }
            // The end of the work also ends a progress bar a failure left.
            Wait().reset();
            if (Progress())
                Progress()->End();
            Progress().reset();
        },
        ShowProgress);
}

} // namespace CostSheetUi
