#pragma once

#include "ui/dialog/placed_dlg.h"

#include <QPoint>
#include <QString>

class CDaoDatabase;
class CMaskEdit;

// The money-account editor (dialog 937, "新增..." or "修改..."): a code of
// at most four digits and a name. OK pads the code to four digits and
// stores the account (MoneyAccountEdit::Save); a refusal keeps the dialog
// open with the focus on the faulty field.
class CMoneyAccountEditDlg : public CPlacedDlg
{
    Q_OBJECT

public:
    // code and name fill the fields; oldCode is the account changed (ignored
    // for a new one). The dialog opens with its top-left corner at point
    // (screen coordinates); a null point: over its parent, then where it
    // was last left.
    CMoneyAccountEditDlg(CDaoDatabase* db, bool isNew, const QString& code, const QString& name,
                         const QString& oldCode, const QPoint& point, QWidget* parent = nullptr);

    QString Code() const;
    QString Name() const;
    CMaskEdit* CodeEdit() const { return m_pCode; }
    CMaskEdit* NameEdit() const { return m_pName; }

    bool CheckInput() override;

protected:
    void OnInitDialog() override;

private:
    CDaoDatabase* m_pDb;
    bool m_bNew;
    QString m_sOldCode;
    QPoint m_point;
    CMaskEdit* m_pCode;
    CMaskEdit* m_pName;
};
