#pragma once

#include "ui/dialog/placed_dlg.h"

class CMaskEdit;
class COperatorAdmin;

// "增加操作员..." or "修改操作员...": the code (digits, at most three) and
// the name (at most the column's eight characters, none of | [ ] ' and the
// double quote) of one operator. 保存 runs the checks and the write of the
// operator store; a refusal keeps the dialog open on the field named.
class COperatorEditDlg : public CPlacedDlg
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 811;

    // In new mode the given code and name start the fields; in modify mode
    // they are the operator's and also the old ones.
    COperatorEditDlg(COperatorAdmin& admin, const QString& code, const QString& name, bool isNew,
                     QWidget* parent = nullptr);

    QString Code() const;
    QString Name() const;
    // Sets the code (and the old code) and the name shown next time.
    void SetCode(const QString& code);
    void SetName(const QString& name);

    bool CheckInput() override;

    CMaskEdit* CodeEdit() const { return m_pCode; }
    CMaskEdit* NameEdit() const { return m_pName; }

protected:
    void OnInitDialog() override;

private:
    COperatorAdmin& m_admin;
    bool m_bNew;
    QString m_sOldCode;
    QString m_sOldName;
    CMaskEdit* m_pCode;
    CMaskEdit* m_pName;
};
