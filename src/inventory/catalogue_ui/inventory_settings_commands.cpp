/*
 * Connects the inventory settings commands to their dialogs. Install pairs each command id with a
 * maker function and registers one handler per pair in the frame's command table. When a command
 * runs, its handler checks the command rule, has the maker build the dialog from the current
 * session, and shows it modally.
 */
#include "inventory/catalogue_ui/inventory_settings_commands.h"

#include "core/app/kv_app.h"
#include "core/session/command_ids.h"
#include "core/session/command_rules.h"
#include "core/session/kv_session.h"
#include "inventory/catalogue_ui/accounting_method_dlg.h"
#include "inventory/catalogue_ui/bill_price_kind_dlg.h"
#include "inventory/catalogue/price_limit.h"
#include "inventory/catalogue_ui/data_format_dlg.h"
#include "inventory/catalogue_ui/goods_catalog_dlg.h"
#include "inventory/catalogue_ui/price_limit_dlg.h"
#include "inventory/catalogue_ui/warehouse_list_dlg.h"
#include "ui/frame/kv_command_table.h"
#include "ui/frame/kv_main_frm.h"

#include <memory>

namespace InventorySettingsCommands {

namespace {
using Maker = std::unique_ptr<QDialog> (*)(const CKvSession& session, QWidget* parent);

// Serves the dialogs whose constructor takes just a database and a parent; the others need makers
// of their own.
template <typename Dialog>
std::unique_ptr<QDialog> Make(const CKvSession& session, QWidget* parent)
{
    return std::make_unique<Dialog>(session.Database(), parent);
}

std::unique_ptr<QDialog> MakeWarehouseList(const CKvSession& session, QWidget* parent)
{
    return std::make_unique<CWarehouseListDlg>(session.Database(), QString(), CWarehouseListDlg::Maintain, parent);
}

std::unique_ptr<QDialog> MakeGoodsCatalog(const CKvSession& session, QWidget* parent)
{
    return std::make_unique<CGoodsCatalogDlg>(session.Database(), 0, QString(), QString(), false, false, parent);
}

std::unique_ptr<QDialog> MakeGoodsOpening(const CKvSession& session, QWidget* parent)
{
    // The pointer keeps its concrete type until the return, because SetOperatorNo is not a member
    // of QDialog. The operator must be set before the dialog runs, as balances are stamped with
    // it.
    auto dlg = std::make_unique<CGoodsCatalogDlg>(session.Database(), 0, QString(), QString(), false, true, parent);
    dlg->SetOperatorNo(session.OperatorNo());
    return dlg;
}

// The kind is a template argument because a Maker is a plain function pointer and has no room for
// an extra value.
template <int Kind>
std::unique_ptr<QDialog> MakePriceLimit(const CKvSession& session, QWidget* parent)
{
    return std::make_unique<CPriceLimitDlg>(session.Database(), Kind, parent);
}
} // namespace

void Install(CKvApp& app, CKvMainFrm& frame)
{
    const struct
    {
        int command;
        Maker make;
    } dialogs[] = {
        {CommandId::Warehouses, MakeWarehouseList},
        {CommandId::GoodsCatalog, MakeGoodsCatalog},
        {CommandId::GoodsOpening, MakeGoodsOpening},
        {CommandId::SalePrices, MakePriceLimit<kSalePrices>},
        {CommandId::StockLimits, MakePriceLimit<kStockLimits>},
        {CommandId::DataFormat, Make<CDataFormatDlg>},
        {CommandId::BillPriceKind, Make<CBillPriceKindDlg>},
        {CommandId::AccountingMethod, Make<CAccountingMethodDlg>},
    };
    for (const auto& d : dialogs) {
        // The command and maker are copied, since d and the table are gone once Install returns.
        // The application and frame are held by reference and must outlive the handlers.
        frame.Commands().SetHandler(d.command, [&app, &frame, command = d.command, make = d.make] {
            if (!CommandRules::IsEnabledNow(command))
                return;
            // The session is read at this point, so the dialog gets the database open now, not the
            // one at Install. The temporary pointer destroys the dialog once exec() returns.
            make(app.Session(), &frame)->exec();
        });
    }
}

} // namespace InventorySettingsCommands
