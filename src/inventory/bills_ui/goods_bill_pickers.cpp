/*
 * Opens the catalogue dialogs for a goods bill and hands the picked code back. Each function first
 * tries the installed hook of its kind and runs the real dialog only if that hook is empty. The
 * hooks are one set shared by the whole program.
 */
#include "inventory/bills_ui/goods_bill_pickers.h"

#include "accounts_ui/customer_catalog_dlg.h"
#include "accounts_ui/party_picker.h"
#include "inventory/catalogue_ui/goods_catalog_dlg.h"
#include "inventory/catalogue_ui/goods_picker.h"
#include "inventory/catalogue_ui/warehouse_list_dlg.h"

#include <functional>
#include <utility>

namespace GoodsBillPickers {

namespace {
// A local static is built at first use, so the hooks are ready however early SetHooks() is called.
Hooks& Installed()
{
    static Hooks hooks;
    return hooks;
}
} // namespace

Hooks SetHooks(Hooks hooks)
{
    // Handing out the old set lets a caller put it back afterwards.
    return std::exchange(Installed(), std::move(hooks));
}

bool PickWarehouse(CDaoDatabase* db, QString& code, bool picking, QWidget* parent)
{
    if (Installed().warehouse)
        return Installed().warehouse(db, code, picking, parent);
    CWarehouseListDlg dlg(db, picking ? code : QString(),
                          picking ? CWarehouseListDlg::Pick : CWarehouseListDlg::Maintain, parent);
    // When maintaining, even OK returns false and code stays as it was.
    if (dlg.exec() != QDialog::Accepted || !picking)
        return false;
    code = dlg.Code();
    return true;
}

bool PickItem(CDaoDatabase* db, QString& code, bool picking, QWidget* parent)
{
    if (Installed().item)
        return Installed().item(db, code, picking, parent);
    if (picking)
        return GoodsPicker::Pick(db, parent, GoodsPicker::kItem, code);
    CGoodsCatalogDlg dlg(db, 0, QString(), QString(), false, false, parent);
    dlg.exec();
    return false;
}

bool PickParty(CDaoDatabase* db, int type, QString& code, bool picking, QWidget* parent)
{
    if (Installed().party)
        return Installed().party(db, type, code, picking, parent);
    if (picking)
        return PartyPicker::Pick(db, parent, PartyPicker::kParty, type, code);
    CCustomerCatalogDlg dlg(db, 0, type, QString(), 0, parent);
    dlg.exec();
    return false;
}

} // namespace GoodsBillPickers
