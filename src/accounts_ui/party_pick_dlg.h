#pragma once

#include "ui/dialog/kv_dlg.h"

#include <QString>

class CDaoDatabase;
class QComboBox;
class QListWidget;
class QRadioButton;

// Picks a party for the ledgers and the balance tables: the parties of one
// type under a group, every level indented, with the two kinds of the
// account-current ledger when asked for. The application replaces it by
// the party catalogue dialog through the pickers' hooks.
class CPartyPickDlg : public CKvDlg
{
    Q_OBJECT

public:
    // group: the level listed (empty: every party of the type); withKinds
    // shows the ledger kinds with kind selected; fixedType keeps the type.
    CPartyPickDlg(CDaoDatabase* db, int type, const QString& group, const QString& code, bool withKinds, int kind,
                  bool fixedType, QWidget* parent = nullptr);

    int Type() const { return m_nType; }
    QString Code() const { return m_sCode; }
    int Kind() const { return m_nKind; }
    QString Group() const { return m_sGroup; }

    QComboBox* TypeBox() const { return m_pType; }
    QListWidget* List() const { return m_pList; }
    QRadioButton* ByBillButton() const { return m_pByBill; }
    QRadioButton* ByDateButton() const { return m_pByDate; }

    // Takes the selected party; false (the dialog stays) when none is.
    bool CheckInput() override;

private:
    void Fill(const QString& code);

    CDaoDatabase* m_pDb;
    int m_nType;
    QString m_sGroup;
    QString m_sCode;
    int m_nKind;
    QComboBox* m_pType;
    QListWidget* m_pList;
    QRadioButton* m_pByBill = nullptr;
    QRadioButton* m_pByDate = nullptr;
};
