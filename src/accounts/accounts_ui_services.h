#pragma once

#include "accounts/kvon_doc_money_sheet.h"
#include "accounts/yue_fa_doc.h"
#include "core/app/ui_services.h"

#include <QString>
#include <QStringList>

class CDaoDatabase;
class CKvonDocMoney;
class CSettlementHeader;

// What the current-accounts documents ask of the user. The widget library
// derives the real services (CAccountsUiServices) and start-up installs
// them; these defaults are a run without windows: every dialog is cancelled
// and a wait shows nothing.
class IAccountsUiServices
{
public:
    virtual ~IAccountsUiServices() = default;

    // The settlement list of the document's type, shown with the query
    // strings' filters; on a choice sets the chosen header and the strings
    // and answers true.
    virtual bool ChooseSettlement(CKvonDocMoney& doc, QStringList& strings, CSettlementHeader& chosen)
    {
        return false;
    }
    // The money-account list in picking mode, starting at the code.
    virtual bool PickMoneyAccount(CDaoDatabase* db, QString& code) { return false; }
    // The party catalogue in picking mode with the two ledger kinds.
    virtual bool PickLedgerParty(CDaoDatabase* db, CKvonDocMoneySheet::Query& query) { return false; }
    // The balance query of the payables and receivables tables in the
    // session's year file (whose year it shows).
    virtual bool AskBalanceQuery(const CKvSession& session, CYueFaDoc::Query& query) { return false; }
    // The please-wait popup around a rebuild of a table's rows (true
    // before, false after).
    virtual void ShowWait(bool wait) {}
};

inline IAccountsUiServices& AccountsUi()
{
    return KvUiServices<IAccountsUiServices>::Get();
}
