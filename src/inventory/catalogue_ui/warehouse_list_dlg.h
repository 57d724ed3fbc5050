#pragma once

#include "ui/dialog/kv_dlg.h"

#include <QString>

class CDaoDatabase;
class CWarehouseList;

// "存货存放仓库目录" (dialog 916): the warehouses in one list. Keeping them
// (the settings command) needs the right "0701" for every change; picking
// (from a bill) hands the opened warehouse's code back in Code() after
// Accepted.
class CWarehouseListDlg : public CKvDlg
{
    Q_OBJECT

public:
    enum Mode { Maintain = 0, Pick = 1 };

    // The row of code is selected at first when it exists.
    CWarehouseListDlg(CDaoDatabase* db, const QString& code, Mode mode, QWidget* parent = nullptr);

    QString Code() const { return m_sCode; }
    Mode GetMode() const { return m_mode; }
    CWarehouseList* List() const { return m_pList; }

    // OK opens the selected row: picking takes its code and closes; keeping
    // modifies it and the dialog stays.
    bool CheckInput() override;

private:
    QString m_sCode;
    Mode m_mode;
    CWarehouseList* m_pList;
};
