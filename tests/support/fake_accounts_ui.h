/*
 * Forwards each accounts dialog or wait call to a std::function member. The members are looked up
 * at call time, so a test can set or replace them after construction.
 */
#pragma once

#include "accounts/accounts_ui_services.h"

#include <functional>

// The current accounts' user-interface services answered by the functions a
// test sets (an unset dialog is cancelled, an unset wait shows nothing);
// installed while it lives.
class CFakeAccountsUi final : public IAccountsUiServices
{
public:
    std::function<bool(CKvonDocMoney& doc, QStringList& strings, CSettlementHeader& chosen)> chooseSettlement;
    std::function<bool(CDaoDatabase* db, QString& code)> pickMoneyAccount;
    std::function<bool(CDaoDatabase* db, CKvonDocMoneySheet::Query& query)> pickLedgerParty;
    std::function<bool(CDaoDatabase* db, CYueFaDoc::Query& query)> askBalanceQuery;
    std::function<void(bool wait)> showWait;

    bool ChooseSettlement(CKvonDocMoney& doc, QStringList& strings, CSettlementHeader& chosen) override
    {
        // The test comes first because calling an empty std::function throws; the short circuit
        // yields false instead.
        return chooseSettlement && chooseSettlement(doc, strings, chosen);
    }
    bool PickMoneyAccount(CDaoDatabase* db, QString& code) override
    {
        return pickMoneyAccount && pickMoneyAccount(db, code);
    }
    bool PickLedgerParty(CDaoDatabase* db, CKvonDocMoneySheet::Query& query) override
    {
        return pickLedgerParty && pickLedgerParty(db, query);
    }
    bool AskBalanceQuery(const CKvSession& session, CYueFaDoc::Query& query) override
    {
        // Only the session's database is handed on, so the test's function takes no session.
        return askBalanceQuery && askBalanceQuery(session.Database(), query);
    }
    void ShowWait(bool wait) override
    {
        if (showWait)
            showWait(wait);
    }

private:
    // Declared last, so it is destroyed first, while the functions above still exist.
    KvScopedUiServices<IAccountsUiServices> m_installed{*this};
};
