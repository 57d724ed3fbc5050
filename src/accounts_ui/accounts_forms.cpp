/*
 * Registers the document classes of the accounts forms together with the factories that make their
 * views, and gives the balance query dialog its party browser. The registry creates documents
 * through the lambdas passed here, while Frames supplies the matching view. OpenPartyLedger
 * reaches a form by way of the application's data module.
 */
#include "accounts_ui/accounts_forms.h"

#include "accounts/ch_m_data_type.h"
#include "accounts/kvon_doc_money_book.h"
#include "accounts/kvon_doc_money_sheet.h"
#include "accounts/yue_fa_doc.h"
#include "accounts_ui/accounts_frame_factory.h"
#include "accounts_ui/balance_query_dlg.h"
#include "accounts_ui/kvon_view_money_book.h"
#include "accounts_ui/kvon_view_money_sheet.h"
#include "accounts_ui/party_picker.h"
#include "accounts_ui/yue_fa_view.h"
#include "core/app/kv_app.h"
#include "forms/form_data_type.h"
#include "forms/form_kind_registry.h"

#include <memory>

namespace AccountsForms {

namespace {

// Each document and view pair gets its own static factory, which lives until the program ends, so
// the bare pointer can be handed out. A document of another class yields no view. Payables and
// receivables use the same pair and therefore share one factory.
template <class Doc, class View>
CAccountsFrameFactory* Frames()
{
    static CAccountsFrameFactory factory([](CKvDoc* d) -> CForthView* {
        auto* doc = dynamic_cast<Doc*>(d);
        return doc ? new View(doc) : nullptr;
    });
    return &factory;
}

bool BrowseParty(CDaoDatabase* db, int type, QString& code, QWidget* parent)
{
    return PartyPicker::Pick(db, parent, PartyPicker::kForQuery, type, code);
}

} // namespace

void Install()
{
    using namespace ChMFormKinds;
    CFormKindRegistry& kinds = CFormKindRegistry::OfModule(CChMDataType::kModuleId);
    kinds.Install(kAccountLedger, [] { return std::unique_ptr<CKvDoc>(new CKvonDocMoneySheet); },
                  Frames<CKvonDocMoneySheet, CKvonViewMoneySheet>());
    for (int id : {kPayables, kReceivables})
        kinds.Install(id, [] { return std::unique_ptr<CKvDoc>(new CYueFaDoc); }, Frames<CYueFaDoc, CYueFaView>());
    kinds.Install(kMoneyLedger, [] { return std::unique_ptr<CKvDoc>(new CKvonDocMoneyBook); },
                  Frames<CKvonDocMoneyBook, CKvonViewMoneyBook>());
    CBalanceQueryDlg::SetBrowser(BrowseParty);
}

// The query strings are passed by position: party type, party code, then the by-bill mode. Returns
// false without an application or module, or when no form was opened.
bool OpenPartyLedger(int partyType, const QString& partyCode)
{
    CKvApp* app = KvApp();
    auto* module = app ? dynamic_cast<CFormDataType*>(app->FindDataType(CChMDataType::kModuleId)) : nullptr;
    if (!module)
        return false;
    return module->OpenFormWithParams(ChMFormKinds::kAccountLedger, 0,
                                      {QString::number(partyType), partyCode,
                                       QString::number(CKvonDocMoneySheet::ByBill)}) != nullptr;
}

} // namespace AccountsForms
