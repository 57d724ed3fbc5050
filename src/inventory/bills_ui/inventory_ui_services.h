#pragma once

#include "inventory/bills/inventory_ui_services.h"

#include <memory>

class CProgressDlg;
class CWaitPopup;

// The inventory documents' dialogs, please-wait popup, progress bar and beep
// (installed by KvInstallWidgets).
class CInventoryUiServices final : public IInventoryUiServices
{
public:
    CInventoryUiServices();
    ~CInventoryUiServices() override;

    bool ChooseBill(CKvonDocDj& doc, QStringList& strings, CGoodsBillHeader& chosen) override;
    bool ChooseCostSheet(CKvonDocBen& doc, int& month) override;
    bool AskCode(CDaoDatabase* db, int mode, QString& code) override;
    // The inventory catalogue choosing an item, with the period and the
    // warehouse.
    bool AskItemLedger(CKvonGoodsDoc& doc, CKvonGoodsDoc::Query& query) override;
    bool AskBalanceTable(CChReportDoc& doc, CChReportDoc::Query& query) override;
    bool AskStockQuery(CKvonGdNumSerchDoc& doc, CKvonGdNumSerchDoc::Query& query) override;
    // The end of the work also ends a progress bar a failure left.
    void ShowWait(bool show) override;
    // The progress bar replaces the please-wait popup at the first step.
    void ShowProgress(int done, int total) override;
    // The system's question beep.
    void Beep() override;

private:
    std::unique_ptr<CWaitPopup> m_wait;
    std::unique_ptr<CProgressDlg> m_progress;
};
