#pragma once

#include "admin/backup_restore.h"
#include "ui/dialog/kv_dlg.h"

class CMaskEdit;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// "数据备份" and "数据恢复": the step-by-step instructions above, the backup
// place and the target file (backup) or the backups found (restore), and
// the buttons OK (its caption names the next step), 取消, 浏览 (choose the
// place) and 文件框 (look through the files). OK closes the dialog only
// after a restore, for the new login; until then it runs the next step.
class CBackupDlg : public CKvDlg
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 817;

    CBackupDlg(CKvApp& app, int mode, QWidget* parent = nullptr);

    bool CheckInput() override;
    void reject() override;

    CBackupRestore& Steps() { return m_steps; }
    QPlainTextEdit* InstructionsEdit() const { return m_pInstructions; }
    CMaskEdit* TargetEdit() const { return m_pTarget; }
    QComboBox* BackupList() const { return m_pBackups; }
    QLabel* PlaceLabel() const { return m_pPlace; }
    QPushButton* BrowseButton() const { return m_pBrowse; }
    QPushButton* CancelButton() const { return m_pCancel; }

    // Runs the folder dialog from the place; a chosen folder goes to Browse.
    void OnBrowse();
    // The backup chosen in the list.
    void OnChooseBackup();

protected:
    void OnInitDialog() override;

private:
    void ShowState();

    CBackupRestore m_steps;
    QPlainTextEdit* m_pInstructions;
    QLabel* m_pPlace;
    CMaskEdit* m_pTarget;
    QComboBox* m_pBackups;
    QPushButton* m_pOk;
    QPushButton* m_pCancel;
    QPushButton* m_pBrowse;
    QPushButton* m_pFileBox;
};
