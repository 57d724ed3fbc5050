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

// The value a group's last outgoing line takes on top of its amount: the
// value the group's stock through the month is left with once its lines
// are priced, when its quantity is used up; else 0.
double UsedUpRemainder(double quantity, double value);

// What PriceMonth books on a group's issue lines at the unit cost: their
// amounts, and the remainder (UsedUpRemainder) when the group has an
// outgoing line. rest is the group's stock but for the lines to be priced.
double BookedIssueAmount(const QList<IssueCostLine>& lines, double restQuantity, double restValue, double unitCost);

} // namespace IssueCostPricing
