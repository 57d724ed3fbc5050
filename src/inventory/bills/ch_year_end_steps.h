#pragma once

#include "inventory/catalogue/ch_carry_forward.h"

class CDaoDatabase;

// The inventory steps of the year-end carry-forward, each from the previous
// year's file (source) into the open year file (target). Running a step
// again on the same pair gives the same target. Every step reports each row
// it handles through progress; a balance that cannot be carried is reported
// as a line beginning with "警告：". Engine failures arrive as CDaoException;
// the caller runs each step in one transaction of the target.
namespace ChYearEndSteps {

// Into an empty catalogue the rows are copied as they are; into a filled
// one the nodes are inserted in code order, existing codes kept as they are.
bool CarryForwardCatalogue(CDaoDatabase* source, CDaoDatabase* target, const ChCarryForward::Progress& progress);
// One opening row per warehouse and item with a closing balance, for the
// warehouses and leaf items the target has; earlier opening rows replaced.
bool CarryForwardStockBalances(CDaoDatabase* source, CDaoDatabase* target,
                               const ChCarryForward::Progress& progress);
// What remains due on each goods bill, for the parties the target has.
bool CarryForwardSettlements(CDaoDatabase* source, CDaoDatabase* target, const ChCarryForward::Progress& progress);
// The in-use prices and stock limits of the items that have none in the target.
bool CarryForwardPrices(CDaoDatabase* source, CDaoDatabase* target, const ChCarryForward::Progress& progress);
bool CarryForwardStockLimits(CDaoDatabase* source, CDaoDatabase* target, const ChCarryForward::Progress& progress);

// Installs the five steps under their item numbers.
void Install();

} // namespace ChYearEndSteps
