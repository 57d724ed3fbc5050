#include "inventory/catalogue_ui/inventory_settings_commands.h"

#include "core/app/kv_app.h"
#include "core/session/command_ids.h"
#include "core/session/command_rules.h"
#include "inventory/catalogue_ui/accounting_method_dlg.h"
#include "inventory/catalogue_ui/bill_price_kind_dlg.h"
#include "inventory/catalogue_ui/data_format_dlg.h"
#include "inventory/catalogue_ui/warehouse_list_dlg.h"
#include "ui/frame/kv_command_table.h"
#include "ui/frame/kv_main_frm.h"

namespace InventorySettingsCommands {

void OnWarehouses(CKvApp& app, QWidget* parent)
{
    if (!CommandRules::IsEnabledNow(CommandId::Warehouses))
        return;
    CWarehouseListDlg dlg(app.GetEnv().GetDatabase(), QString(), CWarehouseListDlg::Maintain, parent);
    dlg.exec();
}

void OnDataFormat(CKvApp& app, QWidget* parent)
{
    if (!CommandRules::IsEnabledNow(CommandId::DataFormat))
        return;
    CDataFormatDlg dlg(app.GetEnv().GetDatabase(), parent);
    dlg.exec();
}

void OnBillPriceKind(CKvApp& app, QWidget* parent)
{
    if (!CommandRules::IsEnabledNow(CommandId::BillPriceKind))
        return;
    CBillPriceKindDlg dlg(app.GetEnv().GetDatabase(), parent);
    dlg.exec();
}

void OnAccountingMethod(CKvApp& app, QWidget* parent)
{
    if (!CommandRules::IsEnabledNow(CommandId::AccountingMethod))
        return;
    CAccountingMethodDlg dlg(app.GetEnv().GetDatabase(), parent);
    dlg.exec();
}

void Install(CKvApp& app, CKvMainFrm& frame)
{
    const struct
    {
        int command;
        void (*handler)(CKvApp&, QWidget*);
    } handlers[] = {
        {CommandId::Warehouses, OnWarehouses},
        {CommandId::DataFormat, OnDataFormat},
        {CommandId::BillPriceKind, OnBillPriceKind},
        {CommandId::AccountingMethod, OnAccountingMethod},
    };
    for (const auto& h : handlers)
        frame.Commands().SetHandler(h.command, [&app, &frame, handler = h.handler] { handler(app, &frame); });
}

} // namespace InventorySettingsCommands
