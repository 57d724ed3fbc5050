#pragma once

#include "inventory/bills/issue_cost.h"

#include <QList>
#include <QString>

class CDaoDatabase;

// The pricing of a month's lines behind PriceIssueLinesOfMonth
// (issue_cost.h): one pass over the month's lines to be priced, the
// remainders settled in the program, one update per line whose amount
// changes.
namespace IssueCostPricing {

void PriceMonth(bool warehouseMode, const QString& month, const QList<IssueLinePrice>& prices, CDaoDatabase* db);

// The amount of a line of the quantity at the unit cost, half away from
// zero to the cent, as the engine computes
// sgn(x) * Cast(100 * Abs(x) + 0.5 As Integer) / 100.0 for x = quantity * cost.
double LineAmount(double quantity, double unitCost);

} // namespace IssueCostPricing
