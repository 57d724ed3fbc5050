#pragma once

#include "inventory/catalogue/accounting_method.h"
#include "ui/dialog/kv_dlg.h"

#include <QList>

class CDaoDatabase;
class QCheckBox;
class QLineEdit;

// "设置核算方法" (dialog 923): the linked accounting book found for the
// year file (read-only) and the ten accounting options as check boxes (the
// stock watch on bills hidden). OK looks for the book shown, warns when it
// is missing, and stores the options; a failed store keeps the dialog open.
class CAccountingMethodDlg : public CKvDlg
{
    Q_OBJECT

public:
    explicit CAccountingMethodDlg(CDaoDatabase* db, QWidget* parent = nullptr);

    QLineEdit* BookEdit() const { return m_pBook; }
    QCheckBox* OptionBox(int option) const { return m_aBoxes.value(option); }

    bool CheckInput() override;

private:
    CDaoDatabase* m_pDb;
    CAccountingMethod m_method;
    QLineEdit* m_pBook;
    QList<QCheckBox*> m_aBoxes;
};
