// Read-only rule and saving of the cost computation sheet.
#include "inventory/bills/kvon_doc_ben.h"

#include "core/app/app_services.h"
#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "core/text/number_text.h"
#include "forms/form_frame.h"
#include "inventory/bills/cost_sheet.h"
#include "inventory/bills/goods_bill_kind.h"

namespace {
const QString kSaveFailed = QStringLiteral("存盘失败！");
constexpr int kLogCostSheet = 14;
// A sheet rebuilt this often while being saved is refused.
constexpr int kRebuilds = 3;
} // namespace

bool CKvonDocBen::IsReadOnly()
{
    if (IsBillEntryOpen(false) || !CheckBillsProcessed(false))
        return true;
    QString reason;
    if (!CheckCostSheetChange(m_nMonth, reason, false, Session().OperatorNo(), Database())) {
        InfoBox().AddLine(reason);
        return true;
    }
    return false;
}

void CKvonDocBen::RefuseSave(const QString& reason)
{
    InfoBox().AddLine(reason);
    InfoBox().AddLine(kSaveFailed);
    KvMessageBox(reason, MsgIcon::Warning);
}

bool CKvonDocBen::RowsAreCurrent()
{
    if (Rows().size() != m_aSummary.size())
        return false;
    // Nothing written to the book since the summary was made: it stands.
    if (m_summaryStamp.IsValid() && Database()->ChangeStamp() == m_summaryStamp)
        return true;
    QList<IssueCostRow> now;
    ComputeIssueCostSummary(WarehouseMode(), m_sMonthText, m_bSummaryReopened, now, Database());
    if (now.size() != m_aSummary.size() || Rows().size() != m_aSummary.size())
        return false;
    const bool warehouseMode = WarehouseMode();
    for (int r = 0; r < now.size(); ++r) {
        // The issue amounts shown are those of the lines the rows were made
        // from.
        if (!now[r].SameSource(m_aSummary[r]) || now[r].pricedLines != m_aSummary[r].pricedLines
            || ShownCell(r, kItemCode) != now[r].item
            || (warehouseMode && ShownCell(r, kWarehouse) != now[r].warehouse))
            return false;
    }
    // The lines outside the sheet's figures may have moved the stock.
    for (int r = 0; r < now.size(); ++r) {
        m_aSummary[r].restQuantity = now[r].restQuantity;
        m_aSummary[r].restValue = now[r].restValue;
    }
    return true;
}

QList<MonthCosting::Price> CKvonDocBen::ChangedPrices() const
{
    QList<MonthCosting::Price> prices;
    const bool warehouseMode = WarehouseMode();
    for (int r = 0; r < Rows().size(); ++r) {
        if (!IsRowChanged(r))
            continue;
        MonthCosting::Price p{warehouseMode ? ShownCell(r, kWarehouse) : QString(), ShownCell(r, kItemCode),
                              TextToDouble(ShownCell(r, kIssueUnitCost))};
        // The rows stand for the summary row for row (RowsAreCurrent).
        if (r < m_aSummary.size()) {
            p.hasRest = true;
            p.restQuantity = m_aSummary[r].restQuantity;
            p.restValue = m_aSummary[r].restValue;
        }
        prices.append(p);
    }
    return prices;
}

bool CKvonDocBen::IsCommandEnabled(int id) const
{
    return id != CommandId::FileSaveAs && CKvDoc::IsCommandEnabled(id);
}

bool CKvonDocBen::SaveDocument(bool saveAs)
{
    if (saveAs)
        return false;
    if (UpdateReadOnly()) {
        RefuseSave(QStringLiteral("该文档是只读的，不能存盘！"));
        return false;
    }
    if (GetShownColumnIndex(kIssueUnitCost) < 0 || GetShownColumnIndex(kItemCode) < 0
        || (WarehouseMode() && GetShownColumnIndex(kWarehouse) < 0)) {
        RefuseSave(QStringLiteral("无单价栏或无存货栏，不能存盘！"));
        return false;
    }
    if (m_editingRow) {
        const int row = m_editingRow();
        if (row >= 0)
            SetRowChanged(row, true);
    }

    CBenWait wait;
    QList<MonthCosting::Price> prices;
    try {
        for (int rebuilt = 0;; ++rebuilt) {
            CDaoTransaction tr(Database(), true);
            if (RowsAreCurrent()) {
                prices = ChangedPrices();
                MonthCosting::Close(WarehouseMode(), m_nMonth, prices, Session().OperatorNo(), Database(),
                                    &CKvonDocBen::ReportProgress);
                tr.Commit();
                break;
            }
            // The month's bills changed since the rows were made: the sheet
            // is computed afresh and every row priced, or nothing is saved.
            tr.Rollback();
            BuildCostRows(false);
            for (IFormFrame* f : Frames())
                f->MoveToCurrentCell();
            if (rebuilt >= kRebuilds || Rows().isEmpty()) {
                RefuseSave(QStringLiteral("本月单据已发生变化，请重新打开成本计算表！"));
                return false;
            }
            if (KvMessageBox(QStringLiteral("本月单据在计算之后又有变动，已按现有单据重新计算。\n\n按重新计算的结果存盘吗？"),
                             MsgIcon::Question, MsgButtons::YesNo)
                != MsgAnswer::Yes) {
                InfoBox().AddLine(kSaveFailed);
                return false;
            }
        }
    } catch (const CDaoException& e) {
        RefuseSave(e.message());
        return false;
    }
    // The month is stored: from now on the sheet is the costed month's own,
    // changed only by what is edited after this.
    SetOpened();
    for (const MonthCosting::Price& p : prices)
        InfoBox().AddLine(p.item);
    InfoBox().AddLine(QStringLiteral("存盘成功！"));
    AppServices::WriteLog(GoodsBill::kModuleId, kLogCostSheet,
                          QStringLiteral("操作 %1 月份成本计算单。").arg(m_nMonth));
    return true;
}

bool CKvonDocBen::IsDocModified(QString& prompt)
{
    prompt.clear();
    UpdateReadOnly();
    if (!IsOpened())
        return !Rows().isEmpty();
    if (!IsViewModified())
        return false;
    for (int r = 0; r < Rows().size(); ++r)
        if (IsRowChanged(r))
            return true;
    return false;
}
