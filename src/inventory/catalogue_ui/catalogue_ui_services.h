#pragma once

#include "core/app/ui_services.h"
#include "inventory/catalogue_ui/code_query_dlg.h"

// What the catalogue's query dialogs ask of the program's windows: the
// pickers behind their "浏览..." buttons, the inventory catalogue's and the
// parties' (whose catalogue is a later module's). Start-up installs the
// program's pickers (KvInstallWidgets); these defaults offer none, and the
// buttons are disabled.
class ICatalogueUiServices
{
public:
    virtual ~ICatalogueUiServices() = default;

    virtual CCodeQueryDlg::Picker GoodsPicker() { return {}; }
    virtual CCodeQueryDlg::Picker PartyPicker() { return {}; }
};

inline ICatalogueUiServices& CatalogueUi()
{
    return KvUiServices<ICatalogueUiServices>::Get();
}
