#pragma once

#include "core/login/file_dialog_login.h"
#include "core/login/login_ui.h"

#include "ui/dialog/kv_dlg.h"
#include "ui/edit/mask_edit.h"

class CKvApp;
class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

// The file-dialog login form (template 806): a folder view whose files are
// the year files ("*.chd"), the read-only file-name box, and the panel with
// unit, year, operator, password, today's date, "搜索", "新建" and the check
// box "下次用账套组框打开". CFileDialogLogin holds the state and runs the
// checks.
class CKvimFileDlg : public CKvDlg
{
    Q_OBJECT
public:
    CKvimFileDlg(CKvApp& app, const KvLoginRequest& request, QWidget* parent = nullptr);

    KvLoginChoice Choice() const;

    QLineEdit* FileNameEdit() const { return m_fileName; }
    QComboBox* OperatorBox() const { return m_operator; }
    QLineEdit* PasswordEdit() const { return m_password; }
    QPushButton* OkButton() const { return m_ok; }
    CFileDialogLogin& Model() { return m_model; }

    // What the dialog does when its file name changes and on its OK.
    void OnFileNameChange(const QString& path);
    // True keeps the dialog open.
    bool OnFileNameOK();
    // OK: the dialog ends when OnFileNameOK lets it.
    bool CheckInput() override { return !OnFileNameOK(); }

    void OnSearch();
    void OnNew();

private:
    void ShowState();

    CKvApp& m_app;
    QString m_ext;
    CFileDialogLogin m_model;
    QFileSystemModel* m_files;
    QTreeView* m_view;
    QLineEdit* m_fileName;
    QLabel* m_unit;
    QLabel* m_year;
    QLabel* m_date;
    QComboBox* m_operator;
    CMaskEdit* m_password;
    QCheckBox* m_accountSetForm;
    QPushButton* m_ok;
};
