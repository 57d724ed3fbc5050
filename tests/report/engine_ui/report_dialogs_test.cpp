/*
 * Runs the real report dialogs, for passwords, catalogue entries and files, through the service
 * interface that the report code calls. The fixture installs the real services for the length of a
 * test and then puts the previous ones back. Since a modal dialog blocks its caller, a test first
 * registers a callback that fills in and closes the dialog, then makes the call that opens it, and
 * checks the result and the gathered texts last.
 */
#include "core/session/operator.h"
#include "qstring_printer.h"
#include "report/engine/bb_save_form.h"
#include "report/engine_ui/bb_password_check_dlg.h"
#include "report/engine_ui/bb_save_dlg.h"
#include "report/engine_ui/kvar_file_dialog.h"
#include "report/engine_ui/report_ui_services.h"
#include "report_ui_fixture.h"
#include "scoped_user_settings.h"
#include "screen_shot.h"
#include "ui/edit/mask_edit.h"
#include "ui/frame/main_window_ref.h"
#include "ui_test_util.h"
#include "when_modal.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

class ReportDialogsTest : public ReportUiTest
{
protected:
    void SetUp() override
    {
        ReportUiTest::SetUp();
        // Install hands back the services that were active until now; they are kept for TearDown.
        previous = KvUiServices<IReportUiServices>::Install(&services);
    }
    void TearDown() override
    {
        // The installed pointer refers to a member of this fixture, so it has to be replaced
        // before the fixture is destroyed.
        KvUiServices<IReportUiServices>::Install(previous);
        ReportUiTest::TearDown();
    }
    CReportUiServices services;
    IReportUiServices* previous = nullptr;
};

// An empty password and one in the wrong case each give a message and leave the dialog open; the
// exact password closes it with success, and rejecting it gives false.
TEST_F(ReportDialogsTest, PasswordDialogChecksUntilTheRightPassword)
{
    const QString stored = COperator::MakePasswordText(QStringLiteral("Abc12"));
    QStringList seen;
    WhenModal<CBbPasswordCheckDlg>([&](CBbPasswordCheckDlg* dlg) {
        seen << dlg->windowTitle() << dlg->Prompt()->text();
        CMaskEdit* edit = dlg->PasswordEdit();
        UiTest::Type(edit, QStringLiteral("a-b"));
        seen << edit->text(); // the mask keeps digits and Latin letters only
        edit->clear();
        // Accepting with an empty field asks for a password instead of comparing one.
        dlg->accept();
        seen << sink.Last() << sink.Messages().last().caption;
        // Enter in the password presses 确认.
        UiTest::Type(edit, QStringLiteral("abc12"));
        KvScreenShot("report_password");
        // "abc12" differs from the stored "Abc12" in case alone, so this shows that the check is
        // case sensitive.
        UiTest::Key(edit, Qt::Key_Return);
        seen << sink.Last();
        EXPECT_TRUE(dlg->isVisible());
        edit->clear();
        UiTest::Type(edit, QStringLiteral("Abc12"));
        UiTest::Key(edit, Qt::Key_Return);
    });
    EXPECT_TRUE(services.CheckPassword(QStringLiteral("资产表"), stored));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("密码"), QStringLiteral("“资产表”有密码保护"), QStringLiteral("ab"),
                                 QStringLiteral("请输入密码以进行验证。密码应区分大小写字母。"),
                                 QStringLiteral("朔禾岚软件"),
                                 QStringLiteral("输入的密码不正确。密码应区分大小写字母。")}));

    WhenModal<CBbPasswordCheckDlg>([](CBbPasswordCheckDlg* dlg) { dlg->reject(); });
    EXPECT_FALSE(services.CheckPassword(QStringLiteral("资产表"), stored));
}

TEST_F(ReportDialogsTest, OpeningAProtectedReportAsksItsPassword)
{
    AddReport(5, QStringLiteral("资产表"), COperator::MakePasswordText(QStringLiteral("pw1")));
    WhenModal<CBbPasswordCheckDlg>([](CBbPasswordCheckDlg* dlg) {
        UiTest::Type(dlg->PasswordEdit(), QStringLiteral("pw1"));
        dlg->accept();
    });
    // The callback has to be in place by now, as the password is asked for inside this call.
    CKvarDoc* doc = reports->OpenReportDocument(QString(), true, 5, QString(), false);
    ASSERT_NE(doc, nullptr);
    EXPECT_FALSE(doc->IsReadOnly());
    EXPECT_EQ(doc->TitleText(), QStringLiteral("(5)资产表"));
}

// The form makes the proposals and holds the result, while the dialog shows it and checks the
// entry on accept.
TEST_F(ReportDialogsTest, SaveDialogProposesAndChecks)
{
    AddReport(5, QStringLiteral("资产表"));
    AddSubTable(5, QStringLiteral("1"), QStringLiteral("一月"));
    CBbSaveForm form(CBbSaveForm::NewSubTable, 5, QString(), Db());
    form.Init();
    QStringList seen;
    WhenModal<CBbSaveDlg>([&](CBbSaveDlg* dlg) {
        // Fields 1045 and 1046 show the report's number and name, 1048 and 1049 those of the
        // sub-table. Sub-table 1 exists, so 2 is proposed, together with the name of 1.
        seen << dlg->windowTitle() << dlg->Edit(1045)->text() << dlg->Edit(1046)->text() << dlg->Edit(1048)->text()
             << dlg->Edit(1049)->text();
        EXPECT_FALSE(dlg->MotherGroup()->isEnabled());
        EXPECT_TRUE(dlg->SubGroup()->isEnabled());
        // There is no sub-table 4 to hold 4\1, so the entry is refused and the focus returns to
        // the number. The later 1\1 passes because 1 exists.
        dlg->Edit(1048)->setText(QStringLiteral("4\\1"));
        dlg->accept();
        seen << sink.Last();
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(dlg->focusWidget(), dlg->Edit(1048));
        dlg->Edit(1048)->setText(QStringLiteral("1\\1"));
        dlg->Edit(1049)->setText(QStringLiteral("上旬"));
        dlg->accept();
    });
    ASSERT_TRUE(services.EditCatalogEntry(form));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("新增子表"), QStringLiteral("5"), QStringLiteral("资产表"),
                                 QStringLiteral("2"), QStringLiteral("一月"), QStringLiteral("该子表无父级！")}));
    EXPECT_EQ(form.SubEntry().sSubNo, QStringLiteral("1\\1"));
    EXPECT_EQ(form.SubEntry().sNa, QStringLiteral("上旬"));
}

TEST_F(ReportDialogsTest, ReportFileDialogOpensEveryChosenFile)
{
    ScopedUserSettings settings;
    QStringList paths;
    for (const char* name : {"a.JVQ", "b.jvq", "c.JVQ"}) {
        CKvarData sheet;
        sheet.nRowNum = sheet.nColNum = 1;
        sheet.FitArraysToCounts();
        sheet.sCopyRight = CKvarData::Magic();
        paths << dir.file(QString::fromLatin1(name));
        ASSERT_TRUE(sheet.WriteFile(paths.last()));
    }
    // The names typed below carry no folder, so the dialog has to start in the one holding the
    // files.
    CReportUiServices::SetLastFolder(dir.path());
    QStringList filters;
    WhenModal<CKvarFileDialog>([&](CKvarFileDialog* dlg) {
        filters = dlg->nameFilters();
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("打开报表文件"));
        dlg->ReadOnlyBox()->setChecked(true);
        // The object name that Qt gives the name field of its own, non-native file dialog.
        auto* name = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        // Several files are given as quoted names separated by spaces. The read-only mark set
        // above must then reach all three documents.
        name->setText(QStringLiteral("\"a.JVQ\" \"b.jvq\" \"c.JVQ\""));
        dlg->accept();
    });
    reports->OnOpenReportFile();
    EXPECT_EQ(filters.first(), QStringLiteral("朔禾岚报表文件(*.BSJ *.JVQ)"));
    ASSERT_EQ(shown.size(), 3);
    for (CKvarDoc* doc : shown) {
        EXPECT_TRUE(doc->IsReadOnly());
        EXPECT_FALSE(doc->IsDatabaseFormat());
    }
    // The documents open in the order typed, so the second one belongs to the second path.
    EXPECT_EQ(shown.at(1)->FilePath(), paths.at(1));
}

// Asked for while no window is active (the close question just answered),
// a report dialog opens over the main window, not alone on the screen.
TEST_F(ReportDialogsTest, WithNoWindowActiveADialogOpensOverTheMainWindow)
{
    QWidget main;
    QWidget* before = KvMainWindow();
    SetKvMainWindow(&main);
    // With another window active the dialog could take that as its parent, and the test would show
    // nothing about the main window.
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    QWidget* parent = nullptr;
    WhenModal<CBbPasswordCheckDlg>([&](CBbPasswordCheckDlg* dlg) {
        parent = dlg->parentWidget();
        dlg->reject();
    });
    EXPECT_FALSE(services.CheckPassword(QStringLiteral("t1"), COperator::MakePasswordText(QStringLiteral("Abc12"))));
    // Put back before the local widget is destroyed, so the global reference does not outlive it.
    SetKvMainWindow(before);
    EXPECT_EQ(parent, &main);
}

TEST_F(ReportDialogsTest, WithoutAReportWindowNothingOpens)
{
    // Without a window maker no report window can be made, so opening must give null and a message
    // even for a new report.
    KvarDocTemplate().SetWindowMaker(nullptr);
    EXPECT_EQ(reports->OpenReportDocument(QString(), true, -1, QString(), false), nullptr);
    EXPECT_EQ(sink.Last(), QStringLiteral("没有安装报表处理模块！"));
}

TEST_F(ReportDialogsTest, TextExportAsksForTheFileInTheLastFolder)
{
    ScopedUserSettings settings;
    CReportUiServices::SetLastFolder(dir.path());
    CKvarDoc doc;
    doc.EditSheet().nRowNum = doc.EditSheet().nColNum = 1;
    doc.EditSheet().FitArraysToCounts();
    doc.EditSheet().sNa = QStringLiteral("利润表");
    QString proposed;
    WhenModal<CKvarFileDialog>([&](CKvarFileDialog* dlg) {
        auto* name = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        proposed = name->text();
        // The box for opening read-only belongs to the same dialog class but has no use when
        // saving, so it stays hidden here.
        EXPECT_FALSE(dlg->ReadOnlyBox()->isVisible());
        dlg->accept();
    });
    ASSERT_TRUE(doc.OnSaveAsText());
    // The proposal is the sheet's name with .TXT added. It is accepted unchanged, so the file must
    // appear under that name in the last folder.
    EXPECT_EQ(proposed, QStringLiteral("利润表.TXT"));
    EXPECT_TRUE(QFileInfo::exists(dir.file(QStringLiteral("利润表.TXT"))));
}

} // namespace
