#pragma once

#include "inventory/bills/issue_cost.h"

#include <QList>
#include <QString>

#include <functional>

class CDaoDatabase;

// Closing a month's issue costs: the month's lines are priced item by item
// (issue_cost.h) and the month is
// stamped costed with its cost sheet, all in one transaction, so that a
// failure anywhere prices nothing and stamps nothing. The cost computation
// document saves through here; other readers of costed bills only need
// GetLastCostedMonth (cost_sheet.h).
namespace MonthCosting {

// One item (one warehouse and item in warehouse mode) to be priced.
using Price = IssueLinePrice;

// Called with the number of items done and the total.
using Progress = std::function<void(int done, int total)>;

// Prices the month's lines of every entry and replaces the month's cost
// sheet with one saved by the operator (no vouchers), in one transaction.
// A database failure raises CDaoException with nothing changed.
void Close(bool warehouseMode, int month, const QList<Price>& prices, const QString& operatorNo, CDaoDatabase* db,
           const Progress& progress = {});

} // namespace MonthCosting
