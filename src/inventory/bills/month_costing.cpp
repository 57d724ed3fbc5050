#include "inventory/bills/month_costing.h"

#include "core/db/dao_database.h"
#include "core/param/sys_cs_groups.h"
#include "core/param/sys_cs_tab.h"
#include "inventory/bills/issue_cost.h"

namespace MonthCosting {

void Close(bool warehouseMode, int month, const QList<Price>& prices, const QString& operatorNo, CDaoDatabase* db,
           const Progress& progress)
{
    const QString text = IssueCostMonthText(month);
    CDaoTransaction tr(db, true);
    for (int i = 0; i < prices.size(); ++i) {
        if (progress)
            progress(i, int(prices.size()));
        const Price& p = prices[i];
        PriceIssueLines(warehouseMode, text, p.warehouse, p.item, p.unitCost, db);
    }
    CSysCsTab sheet;
    sheet.SetValues(SysCsGroup::CostedMonths, month, QString(), operatorNo);
    sheet.ReplaceRow(sheet, db);
    tr.Commit();
    if (progress)
        progress(int(prices.size()), int(prices.size()));
}

} // namespace MonthCosting
