#pragma once

// The inventory ledgers and queries as forms of the inventory module: their
// documents, views and query dialogs. Called before the modules initialise.
namespace LedgerForms {

void Install();

} // namespace LedgerForms
