#pragma once

#include "ui/dialog/kv_dlg.h"

class CDaoDatabase;
class CPriceCatalogList;
class CPriceSettingList;
class QPushButton;

// "存货销售价格设置" / "存货储量设置" (dialog 928): above, the inventory
// catalogue level by level; below, the dated settings of the item selected
// there, with "&A.新增", "&M.修改" and "&D.删除". It closes only by
// cancelling; an empty catalogue closes it at once with a message.
class CPriceLimitDlg : public CKvDlg
{
    Q_OBJECT

public:
    CPriceLimitDlg(CDaoDatabase* db, int kind, QWidget* parent = nullptr);

    CPriceCatalogList* Catalogue() const { return m_pCatalogue; }
    CPriceSettingList* Settings() const { return m_pSettings; }
    QPushButton* Button(int id) const;

    // OK never closes the dialog.
    bool CheckInput() override { return false; }

protected:
    void OnInitDialog() override;

private:
    void OnCatalogueSelection();
    void OnSettingsSelection();

    CDaoDatabase* m_pDb;
    int m_nKind;
    CPriceCatalogList* m_pCatalogue;
    CPriceSettingList* m_pSettings;
};
