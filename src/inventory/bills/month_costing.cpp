/*
 * Closes a month by pricing its issue lines and then replacing the cost sheet that stamps it
 * costed, with a single commit for both steps.
 */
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
    // Progress is reported twice, as 0 and as the full count, the second time only after the
    // commit.
    if (progress)
        progress(0, int(prices.size()));
    PriceIssueLinesOfMonth(warehouseMode, text, prices, db);
    CSysCsTab sheet;
    sheet.SetValues(SysCsGroup::CostedMonths, month, QString(), operatorNo);
    sheet.ReplaceRow(sheet, db);
    tr.Commit();
    if (progress)
        progress(int(prices.size()), int(prices.size()));
}

} // namespace MonthCosting
