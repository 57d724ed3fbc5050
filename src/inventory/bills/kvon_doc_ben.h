#pragma once

#include "core/db/dao_database.h"
#include "forms/info_box.h"
#include "forms/kv_doc.h"
#include "inventory/bills/issue_cost.h"
#include "inventory/bills/month_costing.h"
#include "inventory/catalogue/accounting_method.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The issue-cost computation sheet of one business month (form kind 151,
// "出库成本计算表"). A new sheet is the first uncosted month with issues:
// per item (per warehouse and item in warehouse mode) the opening and
// receipts, their weighted average unit cost and the issue figures. The
// user may change issue unit costs or amounts; saving prices the month's
// outgoing lines and stamps the month costed (MonthCosting::Close, one
// transaction). An opened sheet shows a costed month with the amounts stored
// on its lines and reprices only the rows the user changed.
//
// The cost-sheet list, the please-wait popup and the progress of long work
// come from the inventory's user-interface services (IInventoryUiServices).
class CKvonDocBen : public CKvDoc
{
public:
    enum Column {
        kWarehouse = 1,
        kItemCode = 2,
        kItemName = 3,
        kQuantity = 10,
        kUnitCost = 11,
        kAmount = 12,
        kIssueQuantity = 13,
        kIssueUnitCost = 14,
        kIssueAmount = 15,
        kFirstItemNote = 50,
    };
    // Extra cells after the shown ones: the item name when its column is
    // hidden, and the row's changed flag ("1": priced on saving).
    static constexpr int kNameCell = 0;
    static constexpr int kChangedCell = 1;

    // ---- CKvDoc ------------------------------------------------------------
    void OnInitDocument() override;
    // Empty: the layout is built with the rows, after the preconditions.
    void BuildLayout() override {}
    void SetDefaultFormName(CFormTemplate& t) override;
    void SetDefaultColumns(CFormTemplate& t) override;
    int GetColumnShowMode(CFormTemplate& t, int column) override;
    void SetDefaultHeadNotes(CFormTemplate& t) override;
    bool IsReadOnly() override;
    bool RestoreQuery(QStringList strings) override;
    bool QueryCondition(int open) override;
    void NewDocument() override;
    void LoadRows() override;
    void SetDefaultTopWords(CFormTemplate& t) override;
    bool SaveDocument(bool saveAs) override;
    bool IsDocModified(QString& prompt) override;
    // A sheet has no "save as".
    bool IsCommandEnabled(int id) const override;

    // ---- Own operations ----------------------------------------------------
    // Fills the rows from the month's summary, each marked to be saved unless
    // the sheet is reopened; the number of rows.
    int BuildCostRows(bool reopen);
    // True while a goods bill document is open (message box when asked,
    // else the information box).
    bool IsBillEntryOpen(bool showBox);
    // False when costing waits for the keeper and a bill of the month is
    // not yet processed (message box when asked, else the information box).
    bool CheckBillsProcessed(bool showBox);
    // After a body cell of the column was left changed: an issue unit cost
    // gives the amount, an amount the unit cost (to four decimals), and the
    // row is marked to be priced. The amount shown is then the one saving
    // books at the unit cost (BookedIssueAmount). Nothing happens while one of the issue columns is hidden.
    // True when another cell of the row changed.
    bool OnIssueCellChanged(int row, int id);
    // Body cells of the issue unit cost, the issue amount and the note
    // columns are edited; nothing else.
    bool IsColumnEditable(int shownColumn) const;
    // The item's lines for the information box; found false for a code the
    // catalogue lacks (the values then empty).
    QStringList ItemInfoLines(const QString& code, bool& found) const;
    // The view reports the row whose issue unit cost or amount is being
    // edited (-1 for none), which then counts as changed on saving.
    void SetEditingRowQuery(std::function<int()> query) { m_editingRow = std::move(query); }

    QString ShownCell(int row, int id) const;
    void SetShownCell(int row, int id, const QString& text);
    bool IsRowChanged(int row) const;
    void SetRowChanged(int row, bool changed);
    bool WarehouseMode() const { return m_Options.IsOn(CAccountingMethod::CostPerWarehouse); }
    IInfoBox& InfoBox() { return *m_pInfoBox; }

    // ---- Data ----------------------------------------------------------------
    int Month() const { return m_nMonth; }
    const QString& Preparer() const { return m_sPreparer; }
    const QStringList& ItemNoteCaptions() const { return m_aItemNoteCaptions; }
    const CAccountingMethod& Options() const { return m_Options; }

private:
    int m_nMonth = 0;
    QString m_sMonthText;
    QString m_sPreparer;
    QStringList m_aItemNoteCaptions;
    CAccountingMethod m_Options;
    // The summary the rows were built from, row for row.
    QList<IssueCostRow> m_aSummary;
    bool m_bSummaryReopened = false;
    // The book's write stamp when the summary was made.
    DaoChangeStamp m_summaryStamp;
    // Shows the please-wait popup while it lives.
    class CBenWait
    {
    public:
        CBenWait() { ShowWait(true); }
        ~CBenWait() { ShowWait(false); }
        CBenWait(const CBenWait&) = delete;
        CBenWait& operator=(const CBenWait&) = delete;
    };
    static void ShowWait(bool show);
    static void ReportProgress(int done, int total);
    void SetMonth(int month);
    // The layout (CKvDoc::BuildLayout), with no total under the unit costs.
    void BuildSheetLayout();
    // Whether the rows still show the month as stored: same groups, same
    // figures from the bills.
    bool RowsAreCurrent();
    // The rows to be priced with their unit costs.
    QList<MonthCosting::Price> ChangedPrices() const;
    void RefuseSave(const QString& reason);

    IInfoBox* m_pInfoBox = &m_OwnInfoBox;
    CInfoBoxLines m_OwnInfoBox;
    std::function<int()> m_editingRow;
};
