#pragma once

// The current-accounts form kinds that open in windows: the settlement bill
// (form kind 160) with its view (its list of stored bills is
// CAccountsUiServices::ChooseSettlement). Install runs
// before the modules initialise, so that the module registers the kinds.
namespace SettlementForms {
void Install();
} // namespace SettlementForms
