#include "inventory/bills_ui/goods_bill_pickers.h"

#include "inventory/catalogue/code_query.h"
#include "inventory/catalogue_ui/code_query_dlg.h"
#include "inventory/catalogue_ui/warehouse_list_dlg.h"

namespace GoodsBillPickers {

namespace {
// The catalogue pickers the catalogue dialogs install (inventory catalogue
// and parties).
bool PickThroughCatalogue(int mode, CDaoDatabase* db, QString& code, bool picking, QWidget* parent)
{
    const CCodeQueryDlg::Picker picker = CCodeQueryDlg::InstalledPicker(mode);
    if (!picker)
        return false;
    QString chosen = picking ? code : QString();
    if (!picker(db, mode, chosen, parent) || !picking)
        return false;
    code = chosen;
    return true;
}
} // namespace

bool PickWarehouse(CDaoDatabase* db, QString& code, bool picking, QWidget* parent)
{
    CWarehouseListDlg dlg(db, picking ? code : QString(),
                          picking ? CWarehouseListDlg::Pick : CWarehouseListDlg::Maintain, parent);
    if (dlg.exec() != QDialog::Accepted || !picking)
        return false;
    code = dlg.Code();
    return true;
}

bool PickItem(CDaoDatabase* db, QString& code, bool picking, QWidget* parent)
{
    return PickThroughCatalogue(CodeQuery::Goods, db, code, picking, parent);
}

bool PickParty(CDaoDatabase* db, int type, QString& code, bool picking, QWidget* parent)
{
    return PickThroughCatalogue(type, db, code, picking, parent);
}

} // namespace GoodsBillPickers
