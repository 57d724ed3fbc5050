#pragma once

// Makes the cost computation sheet (form kind 151) open in its own view,
// with the cost-sheet list for opening a costed month, the please-wait
// popup and the progress of pricing. Called before the modules initialise.
namespace CostSheetUi {

void Install();

} // namespace CostSheetUi
