#include "accounts_ui/accounts_forms.h"

#include "accounts/ch_m_data_type.h"
#include "accounts/ch_m_form_kinds.h"
#include "accounts/kvon_doc_money_book.h"
#include "accounts/kvon_doc_money_sheet.h"
#include "accounts/yue_fa_doc.h"
#include "accounts_ui/accounts_frame_factory.h"
#include "accounts_ui/balance_query_dlg.h"
#include "accounts_ui/kvon_view_money_book.h"
#include "accounts_ui/kvon_view_money_sheet.h"
#include "accounts_ui/money_account_list_dlg.h"
#include "accounts_ui/party_picker.h"
#include "accounts_ui/yue_fa_view.h"
#include "core/app/kv_app.h"
#include "forms/form_data_type.h"
#include "ui/frame/main_window_ref.h"
#include "ui/frame/wait_popup.h"

#include <memory>

namespace AccountsForms {

namespace {

template <class Doc, class View>
CAccountsFrameFactory* Frames()
{
    static CAccountsFrameFactory factory([](CKvDoc* d) -> CForthView* {
        auto* doc = dynamic_cast<Doc*>(d);
        return doc ? new View(doc) : nullptr;
    });
    return &factory;
}

// The ledger's pick: a party of any type but the consuming units' is
// offered, with the two ledger kinds as the catalogue's ledger styles.
bool PickParty(CDaoDatabase* db, CKvonDocMoneySheet::Query& q)
{
    int style = q.ledgerKind == CKvonDocMoneySheet::ByDate ? 2 : 1;
    if (!PartyPicker::PickWithStyle(db, KvMainWindow(), PartyPicker::kParty, q.partyType, q.partyCode, style))
        return false;
    q.ledgerKind = style == 2 ? CKvonDocMoneySheet::ByDate : CKvonDocMoneySheet::ByBill;
    return true;
}

bool BrowseParty(CDaoDatabase* db, int type, QString& code, QWidget* parent)
{
    return PartyPicker::Pick(db, parent, PartyPicker::kForQuery, type, code);
}

bool PickAccount(CDaoDatabase* db, QString& code)
{
    CMoneyAccountListDlg dlg(db, code, true, KvMainWindow());
    if (dlg.exec() != QDialog::Accepted)
        return false;
    code = dlg.Code();
    return true;
}

bool AskBalanceQuery(CDaoDatabase* db, CYueFaDoc::Query& q)
{
    CBalanceQueryDlg dlg(db, q.kind, q.start, q.end, q.partyCode, q.nextLevel, q.dropIdle, KvMainWindow());
    if (dlg.exec() != QDialog::Accepted)
        return false;
    q.start = dlg.Start();
    q.end = dlg.End();
    q.partyCode = dlg.Code();
    q.nextLevel = dlg.NextLevel();
    q.dropIdle = dlg.DropIdle();
    return true;
}

void ShowWait(bool wait)
{
    static std::unique_ptr<CWaitPopup> popup;
    if (wait && !popup && KvMainWindow())
        popup = std::make_unique<CWaitPopup>();
    else if (!wait)
        popup.reset();
}

} // namespace

void Install()
{
    using namespace ChMFormKinds;
    ChMFormKinds::Install(kAccountLedger, [] { return std::unique_ptr<CKvDoc>(new CKvonDocMoneySheet); },
            Frames<CKvonDocMoneySheet, CKvonViewMoneySheet>());
    for (int id : {kPayables, kReceivables})
        ChMFormKinds::Install(id, [] { return std::unique_ptr<CKvDoc>(new CYueFaDoc); }, Frames<CYueFaDoc, CYueFaView>());
    ChMFormKinds::Install(kMoneyLedger, [] { return std::unique_ptr<CKvDoc>(new CKvonDocMoneyBook); },
            Frames<CKvonDocMoneyBook, CKvonViewMoneyBook>());
    CKvonDocMoneySheet::SetPartyPicker(PickParty);
    CKvonDocMoneyBook::SetAccountPicker(PickAccount);
    CYueFaDoc::SetQueryDialog(AskBalanceQuery);
    CYueFaDoc::SetWaitHook(ShowWait);
    CBalanceQueryDlg::SetBrowser(BrowseParty);
}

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
