#pragma once

#include "ui/list/kv_list_ctrl.h"

// A list of records that is either kept (the records are changed in place)
// or picked from: open (double click, Enter) asks the owner to take the
// selected record while picking and modifies it otherwise. The derived
// list decides when open is allowed (IsCommandAllowed).
class CKvPickingList : public CKvListCtrl
{
    Q_OBJECT

public:
    CKvPickingList(bool picking, QWidget* parent = nullptr);

    bool IsPicking() const { return m_bPicking; }
    void OnOpen() override;

Q_SIGNALS:
    // Picking: the user opened a record.
    void openRequested();

private:
    bool m_bPicking;
};
