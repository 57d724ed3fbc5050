#include "inventory/bills_ui/ledger_forms.h"

#include "forms_ui/mdi_form_frame_factory.h"
#include "inventory/bills/ch_report_doc.h"
#include "inventory/bills/frd_browse_doc.h"
#include "inventory/bills/kvon_goods_doc.h"
#include "inventory/bills/stock_query_docs.h"
#include "inventory/bills/ledger_kinds.h"
#include "inventory/bills_ui/ch_report_query_dlg.h"
#include "inventory/bills_ui/ch_report_view.h"
#include "inventory/bills_ui/frd_browse_view.h"
#include "inventory/bills_ui/item_ledger_query_dlg.h"
#include "inventory/bills_ui/kvon_goods_view.h"
#include "inventory/bills_ui/stock_query_views.h"
#include "inventory/catalogue_ui/code_query_dlg.h"
#include "ui/frame/main_window_ref.h"
#include "inventory/catalogue/ch_form_kinds.h"

#include <memory>

namespace LedgerForms {

namespace {

template <typename Doc, typename View>
IFormFrameFactory* Frames()
{
    static CMdiFormFrameFactory factory([](CKvDoc* d) -> CForthView* {
        auto* doc = dynamic_cast<Doc*>(d);
        return doc ? new View(doc) : nullptr;
    });
    return &factory;
}

template <typename Doc>
CKvDocTemplate::DocFactory Make()
{
    return [] { return std::unique_ptr<CKvDoc>(new Doc); };
}

// The code query of the catalogue (mode -2 stock limits, -1 inventory, 0 to
// 3 a party type).
bool AskCode(CDaoDatabase* db, int mode, QString& code)
{
    CCodeQueryDlg dlg(db, code, mode, KvMainWindow());
    if (dlg.exec() != QDialog::Accepted)
        return false;
    code = dlg.Code();
    return true;
}

} // namespace

void Install()
{
    ChFormKinds::Install(TEMPLATE_ITEM_LEDGER, Make<CKvonGoodsDoc>(), Frames<CKvonGoodsDoc, CKvonGoodsView>());
    CKvonGoodsDoc::SetQueryDialog(&CItemLedgerQueryDlg::Run);
    for (int kind : {TEMPLATE_DATED_TABLE, TEMPLATE_CLASSIFIED_TABLE})
        ChFormKinds::Install(kind, Make<CChReportDoc>(), Frames<CChReportDoc, CChReportView>());
    CChReportDoc::SetQueryDialog(&CChReportQueryDlg::Run);
    ChFormKinds::Install(TEMPLATE_STOCK_STATUS, Make<CKvonGdNumWaringDoc>(),
                         Frames<CKvonGdNumWaringDoc, CKvonGdNumWaringView>());
    CKvonGdNumWaringDoc::SetCodeDialog(&AskCode);
    ChFormKinds::Install(CFrdBrowseDoc::kGoodsTemplate, Make<CFrdBrowseDoc>(),
                         Frames<CFrdBrowseDoc, CFrdBrowseView>());
    CFrdBrowseDoc::SetCodeDialog(&AskCode);
    ChFormKinds::Install(TEMPLATE_LIMIT_QUERY, Make<CKvonGdNumSerchDoc>(),
                         Frames<CKvonGdNumSerchDoc, CKvonGdNumSerchView>());
    CKvonGdNumSerchDoc::SetQueryDialog(&CGdNumSerchDlg::Run);
}

} // namespace LedgerForms
