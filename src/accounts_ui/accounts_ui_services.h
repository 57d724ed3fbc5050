#pragma once

#include "accounts/accounts_ui_services.h"

#include <memory>

class CWaitPopup;

// The current-accounts documents' dialogs, pickers and please-wait popup
// (installed by KvInstallWidgets).
class CAccountsUiServices final : public IAccountsUiServices
{
public:
    CAccountsUiServices();
    ~CAccountsUiServices() override;

    bool ChooseSettlement(CKvonDocMoney& doc, QStringList& strings, CSettlementHeader& chosen) override;
    bool PickMoneyAccount(CDaoDatabase* db, QString& code) override;
    // A party of any type but the consuming units' is offered, with the two
    // ledger kinds as the catalogue's ledger styles.
    bool PickLedgerParty(CDaoDatabase* db, CKvonDocMoneySheet::Query& query) override;
    bool AskBalanceQuery(const CKvSession& session, CYueFaDoc::Query& query) override;
    void ShowWait(bool wait) override;

private:
    std::unique_ptr<CWaitPopup> m_wait;
};
