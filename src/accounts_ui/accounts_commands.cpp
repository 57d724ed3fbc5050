/*
 * Connects three main-window commands to their modal dialogs. Install registers a handler for each
 * command, and the handler asks the command rules before it opens the dialog on the application's
 * current database.
 */
#include "accounts_ui/accounts_commands.h"

#include "accounts_ui/account_opening_dlg.h"
#include "accounts_ui/customer_catalog_dlg.h"
#include "accounts_ui/money_account_list_dlg.h"
#include "core/app/kv_app.h"
#include "core/session/command_ids.h"
#include "core/session/command_rules.h"
#include "ui/frame/kv_command_table.h"
#include "ui/frame/kv_main_frm.h"

namespace AccountsCommands {

void OnMoneyAccounts(CKvApp& app, QWidget* parent)
{
    // The rule is asked at the moment of the call, so a disabled command does nothing, whichever
    // caller it comes from.
    if (!CommandRules::IsEnabledNow(CommandId::MoneyAccounts))
        return;
    CMoneyAccountListDlg dlg(app.GetEnv().GetDatabase(), QString(), false, parent);
    dlg.exec();
}

void OnCustomerCatalog(CKvApp& app, QWidget* parent)
{
    if (!CommandRules::IsEnabledNow(CommandId::CustomerCatalog))
        return;
    CCustomerCatalogDlg dlg(app.GetEnv().GetDatabase(), 0, 0, QString(), 0, parent);
    dlg.exec();
}

void OnAccountOpening(CKvApp& app, QWidget* parent)
{
    if (!CommandRules::IsEnabledNow(CommandId::AccountOpening))
        return;
    CAccountOpeningDlg dlg(app.GetEnv().GetDatabase(), app.GetEnv().GetYear(), parent);
    dlg.exec();
}

void Install(CKvApp& app, CKvMainFrm& frame)
{
    // The handlers hold references to the application and the frame, so both must outlive their
    // use. The frame also becomes the parent of the dialog.
    frame.Commands().SetHandler(CommandId::CustomerCatalog, [&app, &frame] { OnCustomerCatalog(app, &frame); });
    frame.Commands().SetHandler(CommandId::MoneyAccounts, [&app, &frame] { OnMoneyAccounts(app, &frame); });
    frame.Commands().SetHandler(CommandId::AccountOpening, [&app, &frame] { OnAccountOpening(app, &frame); });
}

} // namespace AccountsCommands
