#pragma once

#include "accounts/accounts_ui_services.h"
#include "inventory/bills/inventory_ui_services.h"

#include <QString>

// The forms' queries answered as a user would: one item's ledger, and the
// balance table of all parties over a span.
struct BenchItemQuery final : IInventoryUiServices
{
    QString item;
    bool AskItemLedger(CKvonGoodsDoc&, CKvonGoodsDoc::Query& q) override
    {
        q.item = item;
        return true;
    }
};

struct BenchBalanceQuery final : IAccountsUiServices
{
    QString start, end;
    bool AskBalanceQuery(const CKvSession&, CYueFaDoc::Query& q) override
    {
        q.start = start;
        q.end = end;
        q.partyCode.clear();
        q.nextLevel = 1;
        q.dropIdle = 0;
        return true;
    }
};
