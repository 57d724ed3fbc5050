#pragma once

#include "core/login/account_set_login.h"
#include "core/login/login_ui.h"

#include "ui/dialog/kv_dlg.h"
#include "ui/edit/mask_edit.h"
#include "ui/login/account_set_list.h"

class CKvApp;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// Dialog 815 "打开朔禾岚数据文件", the account-set login form: the root
// folder, the years found under it, the account sets of the chosen year,
// the operators of the chosen account set and the password. CAccountSetLogin
// holds the state and runs the checks; this form shows it.
class COpenDataFileDlg : public CKvDlg
{
    Q_OBJECT
public:
    COpenDataFileDlg(CKvApp& app, const KvLoginRequest& request, QWidget* parent = nullptr);

    // After OK: the choice for the login flow.
    KvLoginChoice Choice() const;

    QLineEdit* FolderEdit() const { return m_folder; }
    QComboBox* YearBox() const { return m_year; }
    CAccountSetList* AccountSetList() const { return m_list; }
    QComboBox* OperatorBox() const { return m_operator; }
    QLineEdit* PasswordEdit() const { return m_password; }
    QCheckBox* FileDialogCheck() const { return m_fileDialog; }
    QPushButton* NewButton() const { return m_new; }
    QPushButton* OkButton() const { return m_ok; }
    CAccountSetLogin& Model() { return m_model; }

    void OnBrowse();
    void OnSearch();
    void OnNew();
    // "&O.打开": the input check; the dialog ends with OK when it passes.
    bool CheckInput() override;

private:
    void ShowState();
    void ShowClock();

    CKvApp& m_app;
    CAccountSetLogin m_model;
    int m_listStyle = 0;
    bool m_showing = false;
    QLineEdit* m_folder;
    QComboBox* m_year;
    CAccountSetList* m_list;
    QComboBox* m_operator;
    CMaskEdit* m_password;
    QCheckBox* m_fileDialog;
    QLabel* m_clock;
    QPushButton* m_ok;
    QPushButton* m_new;
    QTimer* m_timer;
};
