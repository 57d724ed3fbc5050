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
#include "inventory/bills_ui/kvon_goods_view.h"
#include "inventory/bills_ui/stock_query_views.h"
#include "accounts/ch_m_form_kinds.h"
#include "core/app/kv_app.h"
#include "inventory/catalogue_ui/code_query_dlg.h"
#include "inventory/catalogue_ui/goods_picker.h"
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

// The ledger's query: the inventory catalogue choosing an item, with the
// period and the warehouse.
bool AskItemLedger(CKvonGoodsDoc& doc, CKvonGoodsDoc::Query& query)
{
    const int year = KvApp() ? KvApp()->GetEnv().GetYear() : 0;
    QString period = QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0')) + query.startMonth + query.endMonth;
    QString code = query.item;
    QString warehouse = query.warehouse;
    if (!GoodsPicker::PickWithPeriod(doc.m_pDatabase, KvMainWindow(), code, period, warehouse))
        return false;
    query.item = code;
    query.warehouse = warehouse;
    query.startMonth = period.mid(4, 2);
    query.endMonth = period.mid(6, 2);
    return true;
}

} // namespace

void Install()
{
    ChFormKinds::Install(TEMPLATE_ITEM_LEDGER, Make<CKvonGoodsDoc>(), Frames<CKvonGoodsDoc, CKvonGoodsView>());
    CKvonGoodsDoc::SetQueryDialog(&AskItemLedger);
    for (int kind : {TEMPLATE_DATED_TABLE, TEMPLATE_CLASSIFIED_TABLE})
        ChFormKinds::Install(kind, Make<CChReportDoc>(), Frames<CChReportDoc, CChReportView>());
    CChReportDoc::SetQueryDialog(&CChReportQueryDlg::Run);
    ChFormKinds::Install(TEMPLATE_STOCK_STATUS, Make<CKvonGdNumWaringDoc>(),
                         Frames<CKvonGdNumWaringDoc, CKvonGdNumWaringView>());
    CKvonGdNumWaringDoc::SetCodeDialog(&AskCode);
    ChFormKinds::Install(CFrdBrowseDoc::kGoodsTemplate, Make<CFrdBrowseDoc>(),
                         Frames<CFrdBrowseDoc, CFrdBrowseView>());
    ChMFormKinds::Install(ChMFormKinds::kPartyBrowse, Make<CFrdBrowseDoc>(), Frames<CFrdBrowseDoc, CFrdBrowseView>());
    CFrdBrowseDoc::SetCodeDialog(&AskCode);
    ChFormKinds::Install(TEMPLATE_LIMIT_QUERY, Make<CKvonGdNumSerchDoc>(),
                         Frames<CKvonGdNumSerchDoc, CKvonGdNumSerchView>());
    CKvonGdNumSerchDoc::SetQueryDialog(&CGdNumSerchDlg::Run);
}

} // namespace LedgerForms
