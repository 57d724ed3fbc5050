#pragma once

#include "formula/zw_subt.h"
#include "ui/dialog/kv_dlg.h"

#include <QString>

class CMaskEdit;
class CVarTableEdit;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

// The dialog for one formula variable (dialog 822, "新增变量" / "修改变量"):
// name, expression, type and note. The name may hold only ASCII letters,
// digits and "#"; "&S.确认" accepts it only when the owning table's rules do.
class CVarEditDlg : public CKvDlg
{
    Q_OBJECT

public:
    // originalName is the name the variable had (empty for a new one); owner
    // is the working copy whose names are checked (may be null).
    CVarEditDlg(const QString& caption, const QString& originalName, const CVarTableEdit* owner,
                QWidget* parent = nullptr);

    // Filled by the list before the dialog is shown, read after it closed.
    QString m_sName;
    QString m_sExpression;
    int m_nType;   // 5 string, 4 number, 100 either
    QString m_sNote;

    // Shows the members in the controls (called when the dialog opens).
    void UpdateControls();
    // The input check of "&S.确认": the name rules; a refused name is
    // reported and gets the focus.
    bool CheckInput() override;

    bool IsNew() const { return m_bNew; }

    // A record of the linked book's subject catalogue, kept for the callers
    // of the dialog; the dialog itself does not use it.
    CZwSubt m_subt;

protected:
    void OnInitDialog() override;

private:
    const CVarTableEdit* m_pOwner;
    QString m_sOriginalName;
    bool m_bNew;
    CMaskEdit* m_pName;
    QPlainTextEdit* m_pExpression;
    QRadioButton* m_pString;
    QRadioButton* m_pNumber;
    QRadioButton* m_pAuto;
    QLineEdit* m_pNote;
};
