/*
 * Puts the current-accounts documents' questions to the user in dialogs over the main window.
 * Settlement, money-account and balance results reach the caller's arguments only after the dialog
 * is accepted; false means the user gave no answer. Only the wait popup lives on between calls.
 */
#include "accounts_ui/accounts_ui_services.h"

#include "accounts/kvon_doc_money.h"
#include "accounts/settlement_directory.h"
#include "accounts_ui/balance_query_dlg.h"
#include "accounts_ui/money_account_list_dlg.h"
#include "accounts_ui/party_picker.h"
#include "accounts_ui/settlement_dir_dlg.h"
#include "ui/frame/main_window_ref.h"
#include "ui/frame/wait_popup.h"

// Defined here because deleting the popup needs its full type, which the header only
// forward-declares.
CAccountsUiServices::CAccountsUiServices() = default;
CAccountsUiServices::~CAccountsUiServices() = default;

bool CAccountsUiServices::ChooseSettlement(CKvonDocMoney& doc, QStringList& strings, CSettlementHeader& chosen)
{
    CSettlementDirectory directory(doc.Kind(), strings, doc.Session());
    CSettlementDirDlg dlg(directory, doc.FormEntry().sName, doc.FormEntry().nIcon, KvMainWindow());
    if (dlg.exec() != QDialog::Accepted)
        return false;
    directory.WriteBack(strings);
    chosen = directory.m_Chosen;
    return true;
}

bool CAccountsUiServices::PickMoneyAccount(CDaoDatabase* db, QString& code)
{
    CMoneyAccountListDlg dlg(db, code, true, KvMainWindow());
    if (dlg.exec() != QDialog::Accepted)
        return false;
    code = dlg.Code();
    return true;
}

bool CAccountsUiServices::PickLedgerParty(CDaoDatabase* db, CKvonDocMoneySheet::Query& q)
{
    // ByDate maps to radio style 2 and any other kind to 1; the picker may change the style, so it
    // is mapped back after OK.
    int style = q.ledgerKind == CKvonDocMoneySheet::ByDate ? 2 : 1;
    if (!PartyPicker::PickWithStyle(db, KvMainWindow(), PartyPicker::kParty, q.partyType, q.partyCode, style))
        return false;
    q.ledgerKind = style == 2 ? CKvonDocMoneySheet::ByDate : CKvonDocMoneySheet::ByBill;
    return true;
}

bool CAccountsUiServices::AskBalanceQuery(const CKvSession& session, CYueFaDoc::Query& q)
{
    CBalanceQueryDlg dlg(session, q.kind, q.start, q.end, q.partyCode, q.nextLevel, q.dropIdle, KvMainWindow());
    if (dlg.exec() != QDialog::Accepted)
        return false;
    q.start = dlg.Start();
    q.end = dlg.End();
    q.partyCode = dlg.Code();
    q.nextLevel = dlg.NextLevel();
    q.dropIdle = dlg.DropIdle();
    return true;
}

void CAccountsUiServices::ShowWait(bool wait)
{
    // Calls do not nest: a second true keeps the popup already showing, and a single false removes
    // it.
    if (wait && !m_wait && KvMainWindow())
        m_wait = std::make_unique<CWaitPopup>();
    else if (!wait)
        m_wait.reset();
}
