#pragma once

class CKvApp;
class CKvMainFrm;
class QWidget;

// The current-accounts commands of the main window's settings menu.
namespace AccountsCommands {
// 44225 "货币资金帐户设置...": the money accounts, kept on the open year file.
void OnMoneyAccounts(CKvApp& app, QWidget* parent);
// 44203 "往来客户设置...": the party catalogue, kept on the open year file.
void OnCustomerCatalog(CKvApp& app, QWidget* parent);
// 44229 "往来帐年初余额...": the opening balances of the current accounts.
void OnAccountOpening(CKvApp& app, QWidget* parent);
// Gives the module's commands their handlers in the main window's table.
void Install(CKvApp& app, CKvMainFrm& frame);
} // namespace AccountsCommands
