/*
 * Drives the backup and restore dialog from the system menu, as an operator would. The dialog is
 * modal, so a test registers a WhenModal handler before Choose, and the handler has to get the
 * dialog closed for Choose to return. In the long test one OK button leads from step to step, its
 * caption telling which comes next, and the backup made in the first half is the input of the
 * second.
 */
#include "admin_frame_fixture.h"
#include "admin_ui/backup_dlg.h"
#include "core/session/command_ids.h"
#include "ui/dialog/browse_folder_dlg.h"
#include "ui/edit/mask_edit.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {


class BackupDlgTest : public AdminFrameTest
{
protected:
    // HOME points under the fixture's dir while a test runs, and TearDown puts the saved value
    // back so later tests in the process see the old one.
    void SetUp() override
    {
        AdminFrameTest::SetUp();
        home = qgetenv("HOME");
        qputenv("HOME", dir.file(QStringLiteral("home")).toLocal8Bit());
    }
    void TearDown() override
    {
        qputenv("HOME", home);
        AdminFrameTest::TearDown();
    }
    // Queues the folder dialog's answer before 浏览 is pressed.
    static void ChooseFolder(CBackupDlg* dlg, const QString& folder)
    {
        WhenModal<CBrowseFolderDlg>([folder](CBrowseFolderDlg* browse) {
            browse->PathEdit()->setText(folder);
            browse->accept();
        });
        dlg->BrowseButton()->click();
    }
    // Db() is asked anew at each call, so after a restore this counts in the reopened file.
    long Operators() { return DaoSelectLong(Db(), QStringLiteral("SELECT count(*) FROM OPR")); }

    QByteArray home;
};

} // namespace

TEST_F(BackupDlgTest, OpenForTheOperatorsAllowed)
{
    // Operator 103 gets a number and a name but no rights, which gives the case where both
    // commands are refused.
    Db()->Execute(QStringLiteral("INSERT INTO OPR (OPNO, NA) VALUES ('103', '新人')"));
    const struct {
        const char* op;
        bool backup;
        bool restore;
    } cases[] = {{"101", true, true}, {"102", true, false}, {"103", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.op);
        Login(QLatin1String(c.op));
        for (const auto& [id, allowed] : {std::pair{CommandId::Backup, c.backup}, std::pair{CommandId::Restore, c.restore}}) {
            // Stays empty when the command is disabled, since no dialog opens; the handler is
            // registered only for the allowed cases.
            QString caption;
            if (allowed)
                WhenModal<CBackupDlg>([&caption](CBackupDlg* dlg) {
                    caption = dlg->windowTitle();
                    dlg->reject();
                });
            EXPECT_EQ(Choose(id), allowed) << id;
            EXPECT_EQ(caption, !allowed ? QString()
                                        : id == CommandId::Backup ? QStringLiteral("数据备份")
                                                                  : QStringLiteral("数据恢复"));
        }
    }
}

TEST_F(BackupDlgTest, BackUpThenRestoreAndLogInAgain)
{
    const QString media = dir.file(QStringLiteral("media"));
    QDir().mkpath(media);
    QString target;
    WhenModal<CBackupDlg>([&](CBackupDlg* dlg) {
        EXPECT_FALSE(dlg->BackupList()->isVisible());
        EXPECT_FALSE(dlg->BrowseButton()->isEnabled());
        EXPECT_EQ(dlg->OkButton()->text(), QStringLiteral("&S.卸出数据"));
        dlg->OkButton()->click();
        EXPECT_TRUE(dlg->InstructionsEdit()->toPlainText().contains(QStringLiteral("已成功地卸出数据！")));
        EXPECT_EQ(dlg->OkButton()->text(), QStringLiteral("&S.拷贝"));
        ChooseFolder(dlg, media);
        EXPECT_EQ(dlg->PlaceLabel()->text(), media + u'/');
        target = dlg->TargetEdit()->text();
        EXPECT_TRUE(target.startsWith(media + QStringLiteral("/××单位")));
        dlg->OkButton()->click();
        EXPECT_TRUE(dlg->InstructionsEdit()->toPlainText().contains(QStringLiteral("备份成功")));
        // Copying doesn't close the dialog, so the handler presses cancel itself.
        EXPECT_TRUE(dlg->isVisible());
        dlg->CancelButton()->click();
    });
    ASSERT_TRUE(Choose(CommandId::Backup));
    ASSERT_TRUE(QFile::exists(target));

    // Added after the backup, this third operator tells the two states apart: 3 now, 2 once the
    // restore has replaced the data.
    Db()->Execute(QStringLiteral("INSERT INTO OPR (OPNO, NA) VALUES ('103', '新人')"));
    ASSERT_EQ(Operators(), 3);
    bool closed = false;
    WhenModal<CBackupDlg>([&](CBackupDlg* dlg) {
        EXPECT_FALSE(dlg->TargetEdit()->isVisible());
        EXPECT_EQ(dlg->PlaceLabel()->text(), media + u'/'); // the place chosen last time
        // Its backups are listed at once; 浏览 looks there again.
        EXPECT_EQ(dlg->BackupList()->count(), 1);
        EXPECT_TRUE(dlg->OkButton()->isEnabled());
        // Browsing to the same folder again leaves one entry, so the list is rebuilt rather than
        // added to.
        ChooseFolder(dlg, media);
        ASSERT_EQ(dlg->BackupList()->count(), 1);
        EXPECT_EQ(dlg->BackupList()->currentText(), target);
        EXPECT_TRUE(dlg->InstructionsEdit()->toPlainText().contains(QStringLiteral("这是一个可用备份件")));
        EXPECT_EQ(dlg->OkButton()->text(), QStringLiteral("&S.恢复数据"));
        dlg->OkButton()->click();
        EXPECT_EQ(sink.Last(), QStringLiteral("数据恢复成功！\n  请退出重新注册。"));
        EXPECT_EQ(dlg->OkButton()->text(), QStringLiteral("&S.重新注册"));
        EXPECT_FALSE(dlg->CancelButton()->isEnabled());
        EXPECT_FALSE(dlg->BackupList()->isEnabled());
        dlg->reject(); // Esc does nothing now
        EXPECT_TRUE(dlg->isVisible());
        // The one way out left is this button, which closes the dialog and logs in again; the test
        // itself calls no Login here.
        dlg->OkButton()->click();
        closed = !dlg->isVisible();
    });
    ASSERT_TRUE(Choose(CommandId::Restore));
    EXPECT_TRUE(closed);
    // Logged in again on the restored file.
    EXPECT_TRUE(app->GetEnv().IsOpen());
    EXPECT_EQ(Operators(), 2);
}
