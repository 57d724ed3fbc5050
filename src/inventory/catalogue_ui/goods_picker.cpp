/*
 * Runs the catalogue dialog modally and copies its results to the caller's variables only after
 * OK, so a cancelled pick leaves them unchanged.
 */
#include "inventory/catalogue_ui/goods_picker.h"

#include "inventory/catalogue_ui/goods_catalog_dlg.h"

namespace GoodsPicker {

bool Pick(CDaoDatabase* db, QWidget* parent, int mode, QString& code)
{
    CGoodsCatalogDlg dlg(db, mode, code, QString(), false, false, parent);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    code = dlg.Code();
    return true;
}

bool PickWithPeriod(CDaoDatabase* db, QWidget* parent, QString& code, QString& period, QString& warehouse)
{
    CGoodsCatalogDlg dlg(db, kItem, code, warehouse, true, false, parent);
    dlg.SetPeriodText(period);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    code = dlg.Code();
    // The year is kept and only the months change: 20240112 with months 03 and 06 chosen becomes
    // 20240306.
    period = period.left(4) + dlg.FromMonth() + dlg.ToMonth();
    warehouse = dlg.Warehouse();
    return true;
}

} // namespace GoodsPicker
