/*
 * Answers the inventory documents' requests for user input with modal dialogs over the main
 * window, and shows their waiting and progress windows. The questions pass values in by reference
 * and report cancelling as false. The waiting popup and the progress dialog are kept in m_wait and
 * m_progress between calls.
 */
#include "inventory/bills_ui/inventory_ui_services.h"

#include "inventory/bills/kvon_doc_ben.h"
#include "inventory/bills_ui/ch_report_query_dlg.h"
#include "inventory/bills_ui/cost_sheet_dlg.h"
#include "inventory/bills_ui/goods_bill_dir_dlg.h"
#include "inventory/bills_ui/stock_query_views.h"
#include "inventory/catalogue_ui/code_query_dlg.h"
#include "inventory/catalogue_ui/goods_picker.h"
#include "ui/frame/main_window_ref.h"
#include "ui/frame/progress_dlg.h"
#include "ui/frame/wait_popup.h"

#include <QApplication>

// Defined where CWaitPopup and CProgressDlg are complete types, which deleting them requires.
CInventoryUiServices::CInventoryUiServices() = default;
CInventoryUiServices::~CInventoryUiServices() = default;

bool CInventoryUiServices::ChooseBill(CKvonDocDj& doc, QStringList& strings, CGoodsBillHeader& chosen)
{
    return CGoodsBillDirDlg::Run(doc, strings, chosen);
}

bool CInventoryUiServices::ChooseCostSheet(CKvonDocBen& doc, int& month)
{
    CCostSheetDlg dlg(month, doc.FormEntry().sName, doc.FormEntry().nIcon, doc.Session(), KvMainWindow());
    if (dlg.exec() != QDialog::Accepted)
        return false;
    month = dlg.Month();
    return true;
}

bool CInventoryUiServices::AskCode(CDaoDatabase* db, int mode, QString& code)
{
    CCodeQueryDlg dlg(db, code, mode, KvMainWindow());
    if (dlg.exec() != QDialog::Accepted)
        return false;
    code = dlg.Code();
    return true;
}

bool CInventoryUiServices::AskItemLedger(CKvonGoodsDoc& doc, CKvonGoodsDoc::Query& query)
{
    const int year = doc.Session().Year();
    // The dialog takes year and months as one string: 2024 with "01" and "03" makes "20240103",
    // cut apart again below. Only the months are read back, not the year.
    QString period = QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0')) + query.startMonth + query.endMonth;
    // Working on copies leaves the query unchanged when the user cancels.
    QString code = query.item;
    QString warehouse = query.warehouse;
    if (!GoodsPicker::PickWithPeriod(doc.Database(), KvMainWindow(), code, period, warehouse))
        return false;
    query.item = code;
    query.warehouse = warehouse;
    query.startMonth = period.mid(4, 2);
    query.endMonth = period.mid(6, 2);
    return true;
}

bool CInventoryUiServices::AskBalanceTable(CChReportDoc& doc, CChReportDoc::Query& query)
{
    return CChReportQueryDlg::Run(doc, query);
}

bool CInventoryUiServices::AskStockQuery(CKvonGdNumSerchDoc& doc, CKvonGdNumSerchDoc::Query& query)
{
    return CGdNumSerchDlg::Run(doc, query);
}

void CInventoryUiServices::ShowWait(bool show)
{
    if (show) {
        m_wait = std::make_unique<CWaitPopup>();
        return;
    }
    // Ending the wait also closes a progress dialog that has not reached its total.
    m_wait.reset();
    if (m_progress)
        m_progress->End();
    m_progress.reset();
}

void CInventoryUiServices::ShowProgress(int done, int total)
{
    // Also covers a total of 0, for which no dialog is created.
    if (done >= total) {
        if (m_progress)
            m_progress->End();
        m_progress.reset();
        return;
    }
    if (!m_progress) {
        // The popup is only hidden to make way for the progress dialog; ShowWait(false) removes
        // it.
        if (m_wait)
            m_wait->Hide();
        m_progress = std::make_unique<CProgressDlg>();
        m_progress->Create(total, KvMainWindow());
        m_progress->Begin();
    }
    // Moves one step per call whatever done is, so callers should report each step once: with a
    // total of 3, calls with 0, 1 and 2 each step and 3 closes.
    m_progress->StepIt();
}

void CInventoryUiServices::Beep()
{
    QApplication::beep();
}
