#pragma once

// Installs the goods bills' windows: the goods-bill form kind with its view
// (the bill directory that opening a bill shows is CInventoryUiServices').
// Called before the modules initialise.
namespace GoodsBillUi {
void Install();
} // namespace GoodsBillUi
