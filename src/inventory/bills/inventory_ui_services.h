#pragma once

#include "core/app/ui_services.h"
#include "inventory/bills/ch_report_doc.h"
#include "inventory/bills/kvon_goods_doc.h"
#include "inventory/bills/stock_query_docs.h"

#include <QString>
#include <QStringList>

class CDaoDatabase;
class CGoodsBillHeader;
class CKvonDocBen;
class CKvonDocDj;

// What the inventory documents ask of the user. The widget library derives
// the real services (CInventoryUiServices) and start-up installs them; these
// defaults are a run without windows: every dialog is cancelled, and waits,
// progress and beeps show nothing.
class IInventoryUiServices
{
public:
    virtual ~IInventoryUiServices() = default;

    // ---- Dialogs: true with the user's choice, false on cancel -------------
    // The bill directory of the document's kind, shown with the query
    // strings' filters; on a choice sets the chosen bill's header and the
    // strings.
    virtual bool ChooseBill(CKvonDocDj& doc, QStringList& strings, CGoodsBillHeader& chosen) { return false; }
    // The cost-sheet list: the costed months, the month given preselected.
    virtual bool ChooseCostSheet(CKvonDocBen& doc, int& month) { return false; }
    // The code query of the catalogues (mode CodeQuery::StockLimits, -1 the
    // inventory, 0 ... 3 a party type), starting at the code.
    virtual bool AskCode(CDaoDatabase* db, int mode, QString& code) { return false; }
    // The item ledger's query: an item with the period and the warehouse.
    virtual bool AskItemLedger(CKvonGoodsDoc& doc, CKvonGoodsDoc::Query& query) { return false; }
    // The query of the balance-and-turnover tables.
    virtual bool AskBalanceTable(CChReportDoc& doc, CChReportDoc::Query& query) { return false; }
    // The query of the stock-limit and sale-price queries.
    virtual bool AskStockQuery(CKvonGdNumSerchDoc& doc, CKvonGdNumSerchDoc::Query& query) { return false; }

    // ---- Long work and sounds ----------------------------------------------
    // The please-wait popup (show true, then false).
    virtual void ShowWait(bool show) {}
    // The progress of pricing: done of total; done == total ends it.
    virtual void ShowProgress(int done, int total) {}
    // The question beep of a failed look-up.
    virtual void Beep() {}
};

inline IInventoryUiServices& InventoryUi()
{
    return KvUiServices<IInventoryUiServices>::Get();
}
