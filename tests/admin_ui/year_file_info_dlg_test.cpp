/*
 * Tests the dialog for the year file's unit data and the log switch: who may open it, when OK is
 * enabled, and what saving changes. One save reaches several places, namely the SYSTAB row, the
 * session's environment, the window title, the log and the settings database, and the tests read
 * each of them separately. The fixture starts with logging on and a log session begun, so that
 * switching off has a session to end.
 */
#include "admin_frame_fixture.h"
#include "admin_ui/year_file_info_dlg.h"
#include "core/log/kv_log.h"
#include "core/session/command_ids.h"
#include "ui/edit/mask_edit.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

class YearFileInfoDlgTest : public AdminFrameTest
{
protected:
    void SetUp() override
    {
        AdminFrameTest::SetUp();
        app->SetLogOn(true);
        ASSERT_TRUE(CKvLog::BeginWork(QString()));
    }
    void TearDown() override
    {
        // Closes the log database before the base class tears down; a test may have closed it
        // already by switching the log off.
        app->GetLogDatabase()->Close();
        AdminFrameTest::TearDown();
    }
    // Gives "name=value" of the stored switch, or an empty text if there is no such row. Logging
    // on is kept as no row and logging off as "日志开关=0", so an empty result means on.
    QString SettingsSwitch()
    {
        return DaoSelectString(app->GetSettingsDatabase(),
                               QStringLiteral("SELECT CSNA || '=' || CSVAL FROM SysCsTab WHERE CS = 0 AND CSN = 0"));
    }
    // Joins unit name, legal representative, supervisor and ident code with "|". In SQLite a NULL
    // in any of them makes the whole text NULL.
    QString SysTab()
    {
        return DaoSelectString(Db(), QStringLiteral("SELECT NA || '|' || T1 || '|' || KJ || '|' || AN FROM SYSTAB"));
    }
};

} // namespace

TEST_F(YearFileInfoDlgTest, OpensForTheAdministratorOnly)
{
    Login(QStringLiteral("102"));
    EXPECT_FALSE(Choose(CommandId::YearFileInfo));
    Login(QStringLiteral("101"));
    bool shown = false;
    WhenModal<CYearFileInfoDlg>([&shown](CYearFileInfoDlg* dlg) {
        shown = true;
        dlg->reject();
    });
    EXPECT_TRUE(Choose(CommandId::YearFileInfo));
    EXPECT_TRUE(shown);
}

TEST_F(YearFileInfoDlgTest, OkFollowsTheChangesAndSavingUpdatesFileSessionLogAndTitle)
{
    const QString before = SysTab();
    bool driven = false;
    WhenModal<CYearFileInfoDlg>([&](CYearFileInfoDlg* dlg) {
        driven = true;
        EXPECT_EQ(dlg->YearLabel()->text(), QStringLiteral("2005"));
        EXPECT_EQ(dlg->FileLabel()->text(), path);
        EXPECT_TRUE(dlg->LogOnRadio()->isChecked());
        QAbstractButton* ok = dlg->OkButton();
        EXPECT_FALSE(ok->isEnabled());
        // The switch alone enables OK; an empty unit name or supervisor never does.
        dlg->LogOffRadio()->click();
        EXPECT_TRUE(ok->isEnabled());
        dlg->LogOnRadio()->click();
        // Setting the switch back disables OK again: the dialog compares with the values it opened
        // with and does not merely note that something was touched.
        EXPECT_FALSE(ok->isEnabled());
        dlg->IdentEdit()->setText(QStringLiteral("ID-7"));
        EXPECT_TRUE(ok->isEnabled());
        const QString unit = dlg->UnitEdit()->text();
        dlg->UnitEdit()->clear();
        // The changed ident code is still there, yet the empty unit name outweighs it.
        EXPECT_FALSE(ok->isEnabled());
        dlg->UnitEdit()->setText(QStringLiteral("新单位"));
        dlg->SupervisorEdit()->clear();
        EXPECT_FALSE(ok->isEnabled());
        dlg->SupervisorEdit()->setText(QStringLiteral("王主管"));
        dlg->LegalRepEdit()->setText(QStringLiteral("李法人"));
        EXPECT_TRUE(ok->isEnabled());
        // Makes sure that the name really differs from the old one; otherwise the checks after
        // saving would prove nothing.
        EXPECT_NE(unit, QStringLiteral("新单位"));
        static_cast<QPushButton*>(ok)->click();
    });
    ASSERT_TRUE(Choose(CommandId::YearFileInfo));
    ASSERT_TRUE(driven);
    EXPECT_NE(SysTab(), before);
    EXPECT_EQ(SysTab(), QStringLiteral("新单位|李法人|王主管|ID-7"));
    EXPECT_EQ(app->GetEnv().GetUnitName(), QStringLiteral("新单位"));
    EXPECT_EQ(app->GetEnv().GetIdentCode(), QStringLiteral("ID-7"));
    EXPECT_TRUE(frame->windowTitle().contains(QStringLiteral("新单位"))) << frame->windowTitle().toStdString();
    EXPECT_TRUE(LogNotes().contains(QStringLiteral("修改主体及主管名为：新单位 和 王主管")));
    // The switch ended where it began, so saving the texts writes no setting for it.
    EXPECT_TRUE(SettingsSwitch().isEmpty());
}

TEST_F(YearFileInfoDlgTest, TheSwitchEndsAndBeginsTheLogSession)
{
    // Opens the dialog, sets the switch and saves. The handler does not reject, so the save itself
    // has to close the dialog. The failed assertion in here would leave only the lambda, not the
    // test.
    auto toggle = [this](bool on) {
        WhenModal<CYearFileInfoDlg>([on](CYearFileInfoDlg* dlg) {
            (on ? dlg->LogOnRadio() : dlg->LogOffRadio())->click();
            static_cast<QPushButton*>(dlg->OkButton())->click();
        });
        ASSERT_TRUE(Choose(CommandId::YearFileInfo));
    };
    toggle(false);
    EXPECT_FALSE(app->IsLogOn());
    EXPECT_FALSE(app->GetLogDatabase()->IsOpen());
    EXPECT_EQ(SettingsSwitch(), QStringLiteral("日志开关=0"));
    QStringList notes = LogNotes();
    // The checks below read the last note and the one before it, so there have to be at least two.
    ASSERT_GE(notes.size(), 2);
    // The order matters: the change is noted while the log session is still running, and the note
    // that ends the work comes last.
    EXPECT_TRUE(notes.last().endsWith(QStringLiteral("结束工作"))) << notes.last().toStdString();
    // Saved with the switch alone: the unchanged texts are written and logged.
    EXPECT_TRUE(notes[notes.size() - 2].startsWith(QStringLiteral("修改主体及主管名为：")));

    toggle(true);
    EXPECT_TRUE(app->IsLogOn());
    EXPECT_TRUE(app->GetLogDatabase()->IsOpen());
    // Switching on again removes the stored row, so the setting returns to its default of on.
    EXPECT_TRUE(SettingsSwitch().isEmpty());
    app->GetLogDatabase()->Close();
    notes = LogNotes();
    EXPECT_TRUE(notes.last().endsWith(QStringLiteral("开始工作"))) << notes.last().toStdString();
}

TEST_F(YearFileInfoDlgTest, AFailedUpdateChangesNothingAndKeepsTheDialogOpen)
{
    // The trigger aborts any update of SYSTAB, which makes the save fail at the database while the
    // rest of the dialog works as usual.
    Db()->Execute(QStringLiteral("CREATE TRIGGER t_fail BEFORE UPDATE ON SYSTAB BEGIN SELECT RAISE(ABORT, 'disk'); END"));
    const QString before = SysTab();
    bool stayed = false;
    WhenModal<CYearFileInfoDlg>([&](CYearFileInfoDlg* dlg) {
        // Both the switch and the unit name are changed, so the test can show that neither takes
        // effect, in the file, the session or the settings, when the update fails.
        dlg->LogOffRadio()->click();
        dlg->UnitEdit()->setText(QStringLiteral("新单位"));
        static_cast<QPushButton*>(dlg->OkButton())->click();
        stayed = dlg->isVisible();
        dlg->reject();
    });
    ASSERT_TRUE(Choose(CommandId::YearFileInfo));
    EXPECT_TRUE(stayed);
    // The failure is reported once, as an error, and no message of success follows.
    EXPECT_EQ(sink.Messages().size(), 1);
    EXPECT_EQ(sink.Messages().last().icon, MsgIcon::Error);
    EXPECT_EQ(SysTab(), before);
    EXPECT_NE(app->GetEnv().GetUnitName(), QStringLiteral("新单位"));
    EXPECT_TRUE(app->IsLogOn());
    EXPECT_TRUE(SettingsSwitch().isEmpty());
}
