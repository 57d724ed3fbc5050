#pragma once

#include "ui/dialog/kv_dlg.h"

class CMaskEdit;
class QLabel;

// "密码": one typed password checked against a report's stored one. OK
// closes only once it matches; attempts are unlimited. The typed text is
// emptied when the dialog ends.
class CBbPasswordCheckDlg : public CKvDlg
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 835;

    CBbPasswordCheckDlg(const QString& name, const QString& stored, QWidget* parent = nullptr);

    bool CheckInput() override;
    void done(int result) override;

    CMaskEdit* PasswordEdit() const { return m_pEdit; }
    QLabel* Prompt() const { return m_pPrompt; }

private:
    QString m_sStored;
    QLabel* m_pPrompt;
    CMaskEdit* m_pEdit;
};
