/*
 * Runs the party catalogue dialog modally and copies its results out only after OK, so a cancelled
 * pick leaves the caller's variables as they were.
 */
#include "accounts_ui/party_picker.h"

#include "accounts_ui/customer_catalog_dlg.h"

namespace PartyPicker {

bool Pick(CDaoDatabase* db, QWidget* parent, int mode, int type, QString& code)
{
    CCustomerCatalogDlg dlg(db, mode, type, code, 0, parent);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    code = dlg.Code();
    return true;
}

bool PickWithStyle(CDaoDatabase* db, QWidget* parent, int mode, int& type, QString& code, int& ledgerStyle)
{
    // A style below 1 opens the dialog as style 1.
    CCustomerCatalogDlg dlg(db, mode, type, code, ledgerStyle < 1 ? 1 : ledgerStyle, parent);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    code = dlg.Code();
    type = dlg.Type();
    ledgerStyle = dlg.LedgerStyle();
    return true;
}

} // namespace PartyPicker
