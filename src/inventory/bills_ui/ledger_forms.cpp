/*
 * Pairs document classes with their views and registers each pair under a form kind. Make supplies
 * a function that creates the document, Frames a factory that wraps a given document in its view,
 * and Install hands both to the registry of the module concerned. CChReportDoc and CFrdBrowseDoc
 * serve two kinds each, and both kinds share one factory.
 */
#include "inventory/bills_ui/ledger_forms.h"

#include "accounts/ch_m_data_type.h"
#include "forms/form_kind_registry.h"
#include "forms_ui/mdi_form_frame_factory.h"
#include "inventory/bills/ch_report_doc.h"
#include "inventory/bills/frd_browse_doc.h"
#include "inventory/bills/kvon_goods_doc.h"
#include "inventory/bills/ledger_kinds.h"
#include "inventory/bills/stock_query_docs.h"
#include "inventory/bills_ui/ch_report_view.h"
#include "inventory/bills_ui/frd_browse_view.h"
#include "inventory/bills_ui/kvon_goods_view.h"
#include "inventory/bills_ui/stock_query_views.h"
#include "inventory/catalogue/ch_data_type.h"

#include <memory>

namespace LedgerForms {

namespace {

template <typename Doc, typename View>
IFormFrameFactory* Frames()
{
    // There is one static factory per Doc and View pair, and it lives until the program ends, so
    // nobody may delete the returned pointer.
    static CMdiFormFrameFactory factory([](CKvDoc* d) -> CForthView* {
        // A document of another class gives null here and so gets no view.
        auto* doc = dynamic_cast<Doc*>(d);
        return doc ? new View(doc) : nullptr;
    });
    return &factory;
}

template <typename Doc>
CKvDocTemplate::DocFactory Make()
{
    // Each call makes a new document, owned by the caller through the base pointer.
    return [] { return std::unique_ptr<CKvDoc>(new Doc); };
}

} // namespace

void Install()
{
    CFormKindRegistry& inventory = CFormKindRegistry::OfModule(CChDataType::kModuleId);
    inventory.Install(TEMPLATE_ITEM_LEDGER, Make<CKvonGoodsDoc>(), Frames<CKvonGoodsDoc, CKvonGoodsView>());
    for (int kind : {TEMPLATE_DATED_TABLE, TEMPLATE_CLASSIFIED_TABLE})
        inventory.Install(kind, Make<CChReportDoc>(), Frames<CChReportDoc, CChReportView>());
    inventory.Install(TEMPLATE_STOCK_STATUS, Make<CKvonGdNumWaringDoc>(),
                      Frames<CKvonGdNumWaringDoc, CKvonGdNumWaringView>());
    inventory.Install(CFrdBrowseDoc::kGoodsTemplate, Make<CFrdBrowseDoc>(), Frames<CFrdBrowseDoc, CFrdBrowseView>());
    // This kind goes to the registry of CChMDataType's module, not to the inventory one.
    CFormKindRegistry::OfModule(CChMDataType::kModuleId)
        .Install(ChMFormKinds::kPartyBrowse, Make<CFrdBrowseDoc>(), Frames<CFrdBrowseDoc, CFrdBrowseView>());
    inventory.Install(TEMPLATE_LIMIT_QUERY, Make<CKvonGdNumSerchDoc>(),
                      Frames<CKvonGdNumSerchDoc, CKvonGdNumSerchView>());
}

} // namespace LedgerForms
