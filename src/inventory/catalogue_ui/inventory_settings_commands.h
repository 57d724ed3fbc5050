#pragma once

class CKvApp;
class CKvMainFrm;

// The inventory commands of the main window's settings menu that keep the
// warehouses (44201), the data formats (44208), the billing price kind
// (44219) and the accounting options (44210) of the open year file. Each
// handler checks its command's rule again before it opens its dialog.
namespace InventorySettingsCommands {
// Gives these commands their handlers in the main window's table.
void Install(CKvApp& app, CKvMainFrm& frame);
} // namespace InventorySettingsCommands
