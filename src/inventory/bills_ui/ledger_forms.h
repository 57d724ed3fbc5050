#pragma once

// The inventory ledgers and queries as forms of the inventory module: their
// documents and views (their query dialogs are CInventoryUiServices'). Called
// before the modules initialise.
namespace LedgerForms {

void Install();

} // namespace LedgerForms
