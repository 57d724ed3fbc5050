#pragma once

#include "ui/dialog/kv_dlg.h"

#include <QString>

class CCostSheetList;
class CKvSession;

// "出库存货成本计算单" (dialog 932): the costed months, of which the user
// opens one ("打开(&S)") or deletes the last (Delete or the context menu).
// The month given is selected at first; after Accepted, Month() is the
// month chosen.
class CCostSheetDlg : public CKvDlg
{
    Q_OBJECT

public:
    CCostSheetDlg(int month, const QString& caption, int iconId, const CKvSession& session, QWidget* parent = nullptr);

    int Month() const { return m_nMonth; }
    CCostSheetList* List() const { return m_pList; }

    // Exactly one selected month is chosen; otherwise the dialog stays.
    bool CheckInput() override;

private:
    int m_nMonth;
    CCostSheetList* m_pList;
};
