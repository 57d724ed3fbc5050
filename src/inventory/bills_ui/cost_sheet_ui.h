#pragma once

// Makes the cost computation sheet (form kind 151) open in its own view (the
// cost-sheet list, the please-wait popup and the progress of pricing are
// CInventoryUiServices'). Called before the modules initialise.
namespace CostSheetUi {

void Install();

} // namespace CostSheetUi
