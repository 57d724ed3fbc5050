/*
 * Tests the login dialogs against real year files in a temporary folder: choosing an account set,
 * making a year file, browsing, searching and the file dialog form. Where a dialog runs modally,
 * the test first arms a WhenModal handler and then makes the call that opens the dialog, because
 * that call returns only after the handler has closed it. Other tests build a dialog as a local
 * and call its slots directly. The fixture gives them one app, one account-set root and one
 * message recorder.
 */
#include "core/app/kv_app.h"
#include "core/app/message_sink.h"
#include "core/app/user_settings.h"
#include "core/db/dao_database.h"
#include "core/db/kv_dbset.h"
#include "core/log/kv_log.h"
#include "core/session/kv_env.h"
#include "temp_dir.h"
#include "ui/dialog/browse_folder_dlg.h"
#include "ui/login/find_account_set_dlg.h"
#include "ui/login/kv_login_ui.h"
#include "ui/login/kvim_file_dlg.h"
#include "ui/login/new_year_file_dlg.h"
#include "ui/login/open_data_file_dlg.h"
#include "when_modal.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Sets up an app whose remembered login settings point at an existing but empty root, so the
// account-set form starts there with no years and no account sets.
class LoginDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before SaveLoginSettings, so that the test's settings go to an ini file in the
        // temporary folder.
        KvUserSettings::SetFilePath(dir.file(QStringLiteral("user.ini")));
        root = dir.file(QStringLiteral("账套组"));
        QDir().mkpath(root);
        // Remembered: the account-set form on this root, no file yet.
        CKvEnv::SaveLoginSettings(QString(), QString(), QStringLiteral("Kvon"), QStringLiteral("A4.2"), root, 0, 0);
        app.SetLogOn(true);
        app.SetLoginUi(&loginUi);
        SetKvApp(&app);
    }
    void TearDown() override
    {
        // The log and the session end while the global app pointer is still set; it is cleared
        // only after both.
        CKvLog::EndWork();
        app.GetEnv().Close();
        SetKvApp(nullptr);
        KvUserSettings::SetFilePath(QString());
    }

    // Members are destroyed in reverse order: loginUi, which is built on app, goes before it, and
    // dir goes last.
    TempDir dir;
    QString root;
    CRecordingSink sink;
    CKvApp app;
    CKvLoginUi loginUi{app, nullptr};
};

} // namespace

TEST_F(LoginDialogTest, NewYearFileFromAnEmptyRootThenLogInAsTheAdministrator)
{
    // Set at the end of the handler. A failed ASSERT inside the lambda leaves only the lambda, so
    // this flag is what shows that the whole form was worked through.
    bool driven = false;
    WhenModal<COpenDataFileDlg>([&](COpenDataFileDlg* form) {
        EXPECT_EQ(form->FolderEdit()->text(), root);
        EXPECT_EQ(form->YearBox()->count(), 0);
        EXPECT_EQ(form->AccountSetList()->ItemCount(), 0);

        // Armed before the click on the form's own button below, since that click blocks until the
        // inner dialog closes.
        WhenModal<CNewYearFileDlg>([&](CNewYearFileDlg* create) {
            EXPECT_EQ(create->FolderEdit()->text(), root);
            EXPECT_FALSE(create->NewButton()->isEnabled());
            create->YearEdit()->setText(QStringLiteral("2026"));
            EXPECT_TRUE(create->NewButton()->isEnabled());
            create->NewButton()->click();
            EXPECT_EQ(create->YearList()->count(), 1);
            EXPECT_FALSE(create->NewButton()->isEnabled()); // the year text was emptied
            // Rejecting only closes the dialog. The year file is already made by the click, and
            // the outer form lists it afterwards.
            create->reject();
        });
        form->NewButton()->click();

        ASSERT_EQ(form->AccountSetList()->ItemCount(), 1);
        EXPECT_EQ(form->AccountSetList()->ItemText(0, 2), root + QStringLiteral("/2026.chd"));
        form->AccountSetList()->SelectRow(0);
        EXPECT_EQ(form->YearBox()->currentText(), QStringLiteral("2026"));
        const int admin = form->OperatorBox()->findText(QStringLiteral("101 管理员"));
        ASSERT_GE(admin, 0);
        form->OperatorBox()->setCurrentIndex(admin);
        EXPECT_TRUE(form->PasswordEdit()->text().isEmpty());
        form->OkButton()->click();
        driven = true;
    });

    // The handler armed above runs inside this call, so the session can be checked only after it
    // returns.
    ASSERT_TRUE(app.OpenDataFile(QString()));
    EXPECT_TRUE(driven);
    CKvEnv& env = app.GetEnv();
    EXPECT_TRUE(env.IsOpen());
    EXPECT_EQ(env.GetFilePath(), root + QStringLiteral("/2026.chd"));
    EXPECT_EQ(env.GetOperatorNo(), QStringLiteral("101"));
    EXPECT_EQ(env.GetYear(), 2026);
    // Paths kept in the file's settings are taken relative to its folder.
    EXPECT_EQ(env.ResolveDataPath(QStringLiteral("out/a.txt")), root + QStringLiteral("/out/a.txt"));
    EXPECT_TRUE(sink.Texts().contains(QStringLiteral("年度文件“%1/2026.chd” 创建成功！").arg(root)));
    // No upgrade question for a file this program just made.
    for (const QString& t : sink.Texts())
        EXPECT_FALSE(t.contains(QStringLiteral("低版本"))) << qPrintable(t);

    // The log beside the year file has the line of the start of work.
    CDaoDatabase* log = app.GetLogDatabase();
    ASSERT_TRUE(log->IsOpen());
    EXPECT_EQ(DaoSelectLong(log, QStringLiteral("SELECT count(*) FROM KvLog WHERE sNote LIKE ?"),
                            {QStringLiteral("%开始工作%")}),
              1);
    // The log's name comes from the year file's: the dot becomes an underscore and .rdq is added,
    // so 2026.chd gives 2026_chd.rdq.
    EXPECT_EQ(log->GetName(), root + QStringLiteral("/2026_chd.rdq"));
}

TEST_F(LoginDialogTest, ANewAccountSetJoinsTheListOfItsRoot)
{
    bool driven = false;
    WhenModal<COpenDataFileDlg>([&](COpenDataFileDlg* form) {
        for (const char* name : {"甲", "乙"}) {
            // Each pass arms a new handler for its own click. The folders differ, so the same year
            // 2026 can be made twice.
            WhenModal<CNewYearFileDlg>([&](CNewYearFileDlg* create) {
                create->FolderEdit()->setText(root + QLatin1Char('/') + QString::fromUtf8(name));
                create->YearEdit()->setText(QStringLiteral("2026"));
                create->NewButton()->click();
                create->reject();
            });
            form->NewButton()->click();
        }
        // The root stays, with both account sets; the new one is chosen.
        EXPECT_EQ(form->FolderEdit()->text(), root);
        auto* list = form->AccountSetList();
        QStringList paths;
        for (int row = 0; row < list->ItemCount(); ++row)
            paths << list->ItemText(row, 2);
        // Sorted so that the check does not depend on the order of the rows. 乙 (U+4E59) comes
        // before 甲 (U+7532).
        paths.sort();
        EXPECT_EQ(paths, (QStringList{root + QStringLiteral("/乙/2026.chd"), root + QStringLiteral("/甲/2026.chd")}));
        EXPECT_EQ(list->ItemText(list->GetFirstSelected(), 2), root + QStringLiteral("/乙/2026.chd"));
        driven = true;
        form->reject();
    });
    EXPECT_FALSE(app.OpenDataFile(QString()));
    EXPECT_TRUE(driven);
}

TEST_F(LoginDialogTest, BrowseOpensTheFolderTreeAtTheAccountSetRoot)
{
    QDir().mkpath(root + QStringLiteral("/甲"));
    // Both values are copied out of the dialog for the checks at the end. If the handler never
    // ran, they would stay empty and false and fail those checks.
    QString opened;
    bool expanded = false;
    WhenModal<COpenDataFileDlg>([&](COpenDataFileDlg* form) {
        WhenModal<CBrowseFolderDlg>([&](CBrowseFolderDlg* browse) {
            const QModelIndex current = browse->FolderTree()->currentIndex();
            opened = browse->FolderModel()->filePath(current);
            // An item shows in a tree only when its parent is expanded, so the parent is asked,
            // not the root folder itself.
            expanded = browse->FolderTree()->isExpanded(current.parent());
            browse->reject();
        });
        form->findChild<QPushButton*>(QStringLiteral("1303"))->click();
        form->reject();
    });
    EXPECT_FALSE(app.OpenDataFile(QString()));
    EXPECT_EQ(opened, root);
    EXPECT_TRUE(expanded);
}

TEST_F(LoginDialogTest, SearchFindsTheAccountSetAndOpenNeedsAYear)
{
    CNewYearFileDlg create(app, root + QStringLiteral("/甲"));
    create.YearEdit()->setText(QStringLiteral("2002"));
    create.NewButton()->click();
    create.YearEdit()->setText(QStringLiteral("2003"));
    create.NewButton()->click();
    EXPECT_EQ(create.YearList()->count(), 2);

    CFindAccountSetDlg search(QStringLiteral("chd"), QString(), QString());
    search.PlaceEdit()->setText(root);
    search.OnSearch();
    // The two year files share one folder, so the search gives one row for the folder and two for
    // its years.
    ASSERT_EQ(search.FolderList()->count(), 1);
    EXPECT_EQ(search.PlaceEdit()->text(), root);
    search.FolderList()->setCurrentRow(0);
    ASSERT_EQ(search.YearList()->count(), 2);
    EXPECT_EQ(search.YearList()->currentItem()->text(), QStringLiteral("2003"));
    // The current row and the selection are separate states in a list widget. Both are cleared, so
    // that OnOpen really has no year to take.
    search.YearList()->setCurrentRow(-1);
    search.YearList()->clearSelection();
    search.OnOpen();
    EXPECT_TRUE(search.ResultPath().isEmpty());
    // Row 0 is the earlier year, 2002, although choosing the folder had made 2003 current. The
    // result therefore shows that the chosen row counts.
    search.YearList()->setCurrentRow(0);
    search.OnOpen();
    EXPECT_EQ(search.ResultPath(), root + QStringLiteral("/甲/2002.chd"));
    EXPECT_EQ(search.result(), QDialog::Accepted);
}

TEST_F(LoginDialogTest, FileDialogFormEnablesTheLoginOnlyForAYearFile)
{
    CNewYearFileDlg create(app, root);
    create.YearEdit()->setText(QStringLiteral("2026"));
    create.NewButton()->click();
    // The name has the same form as a real year file's, so only the content can tell the two
    // apart.
    const QString junk = dir.write(QStringLiteral("2025.chd"), "junk");

    KvLoginRequest request;
    request.operatorNo = QStringLiteral("101");
    CKvimFileDlg form(app, request);
    EXPECT_FALSE(form.OkButton()->isEnabled());
    form.OnFileNameChange(junk);
    EXPECT_FALSE(form.OkButton()->isEnabled());
    EXPECT_TRUE(form.FileNameEdit()->text().isEmpty());
    form.OnFileNameChange(root + QStringLiteral("/2026.chd"));
    EXPECT_TRUE(form.OkButton()->isEnabled());
    // The number and the name are two spaces apart here, but one space apart in the account-set
    // form.
    EXPECT_EQ(form.OperatorBox()->currentText(), QStringLiteral("101  管理员"));
    // A refused file does not undo an earlier good one: the edit keeps 2026.chd, as it stayed
    // empty when junk came first.
    form.OnFileNameChange(junk);
    EXPECT_EQ(form.FileNameEdit()->text(), root + QStringLiteral("/2026.chd"));
    // The return value is false even with a good file chosen; the outcome is read from Choice(),
    // which holds the operator given in the request.
    EXPECT_FALSE(form.OnFileNameOK());
    EXPECT_EQ(form.Choice().operatorNo, QStringLiteral("101"));
    EXPECT_EQ(form.Choice().loginMode, 1);
}
