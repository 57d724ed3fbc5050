#pragma once

#include "admin/operator_password_change.h"
#include "ui/dialog/kv_dlg.h"

class CMaskEdit;
class QLabel;

// "操作员口令设置": the logged-in operator's own password, in two stages in
// one window: "输入老口令：" first; once it passed, the new password and
// its confirmation. Both edits hide what is typed and take at most ten
// digits and lower-case letters; they are emptied when the dialog ends.
class COperatorPasswordDlg : public CKvDlg
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 812;

    explicit COperatorPasswordDlg(CKvApp& app, QWidget* parent = nullptr);

    bool CheckInput() override;
    void done(int result) override;

    int Stage() const { return m_change.Stage(); }
    CMaskEdit* PasswordEdit() const { return m_pFirst; }
    CMaskEdit* ConfirmEdit() const { return m_pSecond; }
    QLabel* PasswordLabel() const { return m_pFirstLabel; }
    QLabel* ConfirmLabel() const { return m_pSecondLabel; }

protected:
    void OnInitDialog() override;

private:
    COperatorPasswordChange m_change;
    QLabel* m_pFirstLabel;
    QLabel* m_pSecondLabel;
    CMaskEdit* m_pFirst;
    CMaskEdit* m_pSecond;
};
