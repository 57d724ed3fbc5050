/*
 * Shows the backup and restore steps and passes the user's input to them. The dialog holds no
 * progress of its own: CBackupRestore decides the texts, which buttons are enabled and when OK may
 * close. Each action therefore runs a step through RunAdminStep and then calls ShowState, which
 * copies the new state into the controls, also after a failed step.
 */
#include "admin_ui/backup_dlg.h"

#include "admin_ui/admin_step.h"
#include "ui/dialog/browse_folder_dlg.h"
#include "ui/edit/mask_edit.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

CBackupDlg::CBackupDlg(CKvApp& app, int mode, QWidget* parent)
    : CKvDlg(kDialogId, parent)
    , m_steps(app, mode)
    , m_pInstructions(new QPlainTextEdit(this))
    , m_pPlace(new QLabel(this))
    , m_pTarget(new CMaskEdit(this))
    , m_pBackups(new QComboBox(this))
    , m_pOk(new QPushButton(this))
    , m_pCancel(new QPushButton(QStringLiteral("&X.取消"), this))
    , m_pBrowse(new QPushButton(QStringLiteral("&B.浏览"), this))
    , m_pFileBox(new QPushButton(QStringLiteral("&F.文件框"), this))
{
    m_pInstructions->setObjectName(QStringLiteral("1058"));
    m_pInstructions->setReadOnly(true);
    m_pPlace->setObjectName(QStringLiteral("1061"));
    m_pTarget->setObjectName(QStringLiteral("1059"));
    m_pTarget->setReadOnly(true);
    m_pTarget->SetMask(QStringLiteral("STRING NOT :*?\"<>|"), 260);
    m_pBackups->setObjectName(QStringLiteral("1060"));
    m_pOk->setDefault(true);
    SetOkButton(m_pOk);
    // In a Qt dialog an auto-default button takes over Enter when it has the focus. Turning this
    // off keeps Enter on OK.
    for (QPushButton* b : {m_pCancel, m_pBrowse, m_pFileBox})
        b->setAutoDefault(false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("操作提示"), this), 0, 0, 1, 2, Qt::AlignCenter);
    grid->addWidget(m_pInstructions, 1, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("备份件："), this), 2, 0);
    grid->addWidget(m_pPlace, 2, 1);
    grid->addWidget(m_pTarget, 3, 0, 1, 2);
    grid->addWidget(m_pBackups, 4, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_pBrowse);
    buttons->addWidget(m_pFileBox);
    buttons->addStretch(1);
    buttons->addWidget(m_pOk);
    buttons->addWidget(m_pCancel);
    grid->addLayout(buttons, 5, 0, 1, 2);
    resize(520, 360);

    connect(m_pOk, &QPushButton::clicked, this, &CBackupDlg::accept);
    connect(m_pCancel, &QPushButton::clicked, this, &CBackupDlg::reject);
    connect(m_pBrowse, &QPushButton::clicked, this, &CBackupDlg::OnBrowse);
    connect(m_pFileBox, &QPushButton::clicked, this, [this] {
        // Only for looking through folders and files: nothing is taken from it.
        QFileDialog box(this);
        box.setOption(QFileDialog::DontUseNativeDialog);
        box.setFileMode(QFileDialog::ExistingFile);
        box.setDirectory(m_steps.Place());
        box.exec();
    });
    // The activated signal comes from the user's choice only. ShowState sets the index in code, so
    // it does not call OnChooseBackup again.
    connect(m_pBackups, qOverload<int>(&QComboBox::activated), this, &CBackupDlg::OnChooseBackup);
}

void CBackupDlg::OnInitDialog()
{
    CKvDlg::OnInitDialog();
    setWindowTitle(m_steps.Caption());
    const bool backup = m_steps.GetMode() == CBackupRestore::BackupMode;
    // Only one of the two is visible: the target path for a backup, the list of backups for a
    // restore.
    m_pBackups->setVisible(!backup);
    m_pTarget->setVisible(backup);
    // When the stored place cannot be opened, the error is shown and the dialog still comes up
    // with the state reached.
    RunAdminStep([&] { m_steps.OpenStoredPlace(); });
    ShowState();
}

void CBackupDlg::ShowState()
{
    m_pInstructions->setPlainText(m_steps.Instructions());
    m_pPlace->setText(m_steps.Place());
    m_pTarget->setText(m_steps.TargetPath());
    m_pTarget->setEnabled(m_steps.TargetEnabled());
    m_pOk->setText(m_steps.OkCaption());
    m_pOk->setEnabled(m_steps.OkEnabled());
    m_pBrowse->setEnabled(m_steps.BrowseEnabled());
    m_pCancel->setEnabled(m_steps.CancelEnabled());
    // The list is locked together with Cancel, so the backup cannot be changed while the steps
    // forbid leaving.
    m_pBackups->setEnabled(m_steps.GetMode() == CBackupRestore::RestoreMode && m_steps.CancelEnabled());
    // The chosen text is remembered before a refill, because clear drops the selection.
    const QString chosen = m_pBackups->currentText();
    // Only the number of entries is compared, so a list of 3 is not replaced by another list of 3.
    // Code that changes the place must clear the box first, as OnBrowse does.
    if (m_pBackups->count() != m_steps.Backups().size()) {
        m_pBackups->clear();
        m_pBackups->addItems(m_steps.Backups());
    }
    const int index = m_pBackups->findText(chosen);
    // The former choice is restored if it is still listed, otherwise the first entry is taken; an
    // empty list gets -1, no selection.
    m_pBackups->setCurrentIndex(index >= 0 ? index : (m_pBackups->count() > 0 ? 0 : -1));
}

bool CBackupDlg::CheckInput()
{
    // Stays false when the step throws, so an error keeps the dialog open at its current step.
    bool closes = false;
    RunAdminStep([&] { closes = m_steps.Ok(m_pBackups->currentText()); });
    ShowState();
    return closes;
}

void CBackupDlg::reject()
{
    // Qt also calls reject for Esc and the window's close button, so the check here covers them,
    // not just the disabled button.
    if (m_steps.CancelEnabled())
        CKvDlg::reject();
}

void CBackupDlg::OnBrowse()
{
    CBrowseFolderDlg dlg(m_steps.Place(), this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // Emptied before the new place is read: ShowState then refills it from the steps, and no name
    // of the old place remains.
    m_pBackups->clear();
    RunAdminStep([&] { m_steps.Browse(dlg.GetFolder()); });
    ShowState();
}

void CBackupDlg::OnChooseBackup()
{
    if (m_pBackups->count() == 0)
        return;
    m_steps.ShowBackup(m_pBackups->currentText());
    ShowState();
}
