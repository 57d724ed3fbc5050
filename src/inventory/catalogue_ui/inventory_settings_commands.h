#pragma once

class CKvApp;
class CKvMainFrm;
class QWidget;

// The inventory commands of the main window's settings menu that keep the
// warehouses, the data formats, the billing price kind and the accounting
// options of the open year file. Each handler checks its command's rule
// again before it opens its dialog.
namespace InventorySettingsCommands {
// 44201 "仓库...": the warehouse list for keeping.
void OnWarehouses(CKvApp& app, QWidget* parent);
// 44208 "数据格式...".
void OnDataFormat(CKvApp& app, QWidget* parent);
// 44219 "开单价种(&P)...".
void OnBillPriceKind(CKvApp& app, QWidget* parent);
// 44210 "核算方法...".
void OnAccountingMethod(CKvApp& app, QWidget* parent);
// Gives these commands their handlers in the main window's table.
void Install(CKvApp& app, CKvMainFrm& frame);
} // namespace InventorySettingsCommands
