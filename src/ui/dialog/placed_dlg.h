#pragma once

#include "ui/dialog/kv_dlg.h"

// A dialog that reopens where the user left it. On first show it takes the
// position stored for its dialog id (placement type 0) or is placed by its
// placement type (10: inside the main window's lower right corner, 11: just
// below it); a dialog whose top-left corner then lies outside the main window
// is moved to the middle of the main window. OK after a passed input check,
// and Cancel unless StoreOnCancel is cleared, record its rectangle.
class CPlacedDlg : public CKvDlg
{
    Q_OBJECT

public:
    CPlacedDlg(int dialogId, QWidget* parent = nullptr, int iconId = 128);

    int PlacementType() const { return m_nPlacementType; }
    void SetPlacementType(int type) { m_nPlacementType = type; }
    bool StoreOnCancel() const { return m_bStoreOnCancel; }
    void SetStoreOnCancel(bool on) { m_bStoreOnCancel = on; }

    void reject() override;

protected:
    void OnInitDialog() override;
    void OnOK() override;

private:
    int m_nPlacementType = 0;
    bool m_bStoreOnCancel = true;
};
