#pragma once

#include "inventory/catalogue/warehouse.h"
#include "ui/dialog/kv_dlg.h"

#include <QList>

class CDaoDatabase;
class CMaskEdit;
class QFormLayout;

// "存货存放仓库设置" (dialog 915): the code, the name and the notes in use
// of one warehouse, new ("新增仓库") or changed ("修改仓库属性"). OK stores it
// (WarehouseEdit::Save); a refusal keeps the dialog open on the faulty
// field. Note rows beyond the data formats' count are hidden.
class CWarehouseEditDlg : public CKvDlg
{
    Q_OBJECT

public:
    CWarehouseEditDlg(CDaoDatabase* db, bool isNew, const CWarehouse& warehouse, QWidget* parent = nullptr);

    // What the fields hold (the code as typed, the notes in use).
    CWarehouse Edited() const;
    // The stored code after OK.
    QString Code() const { return m_sStoredCode; }
    CMaskEdit* CodeEdit() const { return m_pCode; }
    CMaskEdit* NameEdit() const { return m_pName; }
    CMaskEdit* NoteEdit(int i) const { return m_aNotes.value(i); }

    bool CheckInput() override;

private:
    CDaoDatabase* m_pDb;
    bool m_bNew;
    CWarehouse m_old;
    int m_nNotes;
    QString m_sStoredCode;
    CMaskEdit* m_pCode;
    CMaskEdit* m_pName;
    QList<CMaskEdit*> m_aNotes;
};
