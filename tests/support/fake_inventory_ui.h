/*
 * Answers the inventory module's dialogs and its wait, progress and beep calls through
 * std::function members. Arguments pass straight through, and references let a test's function
 * fill in the choice the caller reads back. Since the members are consulted on each call, one
 * object can give different answers as a test proceeds.
 */
#pragma once

#include "inventory/bills/inventory_ui_services.h"

#include <functional>

// The inventory's user-interface services answered by the functions a test
// sets (an unset dialog is cancelled; an unset wait, progress or beep does
// nothing); installed while it lives.
class CFakeInventoryUi final : public IInventoryUiServices
{
public:
    std::function<bool(CKvonDocDj& doc, QStringList& strings, CGoodsBillHeader& chosen)> chooseBill;
    // The function reports its choice by writing month and returning true; false stands for a
    // cancelled dialog.
    std::function<bool(CKvonDocBen& doc, int& month)> chooseCostSheet;
    std::function<bool(CDaoDatabase* db, int mode, QString& code)> askCode;
    std::function<bool(CKvonGoodsDoc& doc, CKvonGoodsDoc::Query& query)> askItemLedger;
    std::function<bool(CChReportDoc& doc, CChReportDoc::Query& query)> askBalanceTable;
    std::function<bool(CKvonGdNumSerchDoc& doc, CKvonGdNumSerchDoc::Query& query)> askStockQuery;
    std::function<void(bool show)> showWait;
    std::function<void(int done, int total)> showProgress;
    std::function<void()> beep;

    bool ChooseBill(CKvonDocDj& doc, QStringList& strings, CGoodsBillHeader& chosen) override
    {
        // An empty std::function throws when called, so it is tested first and the && gives false
        // without calling it.
        return chooseBill && chooseBill(doc, strings, chosen);
    }
    bool ChooseCostSheet(CKvonDocBen& doc, int& month) override
    {
        return chooseCostSheet && chooseCostSheet(doc, month);
    }
    // The mode arrives unchanged, so one function can answer differently for each kind of code
    // asked for.
    bool AskCode(CDaoDatabase* db, int mode, QString& code) override { return askCode && askCode(db, mode, code); }
    bool AskItemLedger(CKvonGoodsDoc& doc, CKvonGoodsDoc::Query& query) override
    {
        return askItemLedger && askItemLedger(doc, query);
    }
    bool AskBalanceTable(CChReportDoc& doc, CChReportDoc::Query& query) override
    {
        return askBalanceTable && askBalanceTable(doc, query);
    }
    bool AskStockQuery(CKvonGdNumSerchDoc& doc, CKvonGdNumSerchDoc::Query& query) override
    {
        return askStockQuery && askStockQuery(doc, query);
    }
    void ShowWait(bool show) override
    {
        if (showWait)
            showWait(show);
    }
    void ShowProgress(int done, int total) override
    {
        // There is no result to fall back on here, so the guard simply skips the call when nothing
        // is set.
        if (showProgress)
            showProgress(done, total);
    }
    void Beep() override
    {
        if (beep)
            beep();
    }

private:
    // Being the last member, it is destroyed before the functions that the overrides use.
    KvScopedUiServices<IInventoryUiServices> m_installed{*this};
};
