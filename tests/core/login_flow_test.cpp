/*
 * Runs CKvApp::OpenDataFile against real year files in a temporary folder, with the login forms
 * answered by handlers the tests set. A test prepares a file or the remembered settings, sets or
 * leaves out a handler, calls OpenDataFile, and then reads the request the form received, the
 * application's environment, the recorded messages and the module counters. A form without a
 * handler answers false, which counts as a cancel. Handlers and counters keep their state between
 * logins in one test, so a second login reuses the previous answer unless the test replaces it.
 */
#include "core/calendar/business_months.h"
#include "core/db/kv_dbset.h"
#include "core/login/version_stamp.h"
#include "core/param/sys_cs_groups.h"
#include "core/param/sys_cs_tab.h"
#include "login_fixture.h"

#include <QFile>

#include <sqlite3.h>

namespace {

// A module that counts its CreateTables calls.
class CountingModule : public CKvDataType
{
public:
    // Runs again when a file is reopened, so it looks for ModTab first; a plain CREATE TABLE on a
    // file that already has the table would fail in SQLite.
    void CreateTables(CDaoDatabase* db) override
    {
        ++created;
        if (!db->TableExists(QStringLiteral("ModTab")))
            db->Execute(QStringLiteral("CREATE TABLE ModTab (x INTEGER)"));
    }
    void RefreshModuleWindow() override { ++refreshed; }
    int created = 0;
    int refreshed = 0;
};

class LoginFlowTest : public LoginTest
{
protected:
    // The base must run first, because it redirects the user settings and registers the
    // application that the module and the year file are then given to.
    void SetUp() override
    {
        LoginTest::SetUp();
        auto m = std::make_unique<CountingModule>();
        // Taken before the move: the application owns the module from then on, and this plain
        // pointer is how the tests still reach its counters.
        module = m.get();
        app.AddDataType(std::move(m));
        root = dir.file(QStringLiteral("root"));
        file2005 = MakeYearFile(root + QStringLiteral("/甲"), 2005);
        // Reset after the file is made, so that the count covers logins alone.
        module->created = 0;
    }
    // The account-set form answers with this file and operator.
    void ChooseInAccountSetForm(const QString& file, const QString& op)
    {
        // The file and operator are captured by value because the handler runs after this method
        // has returned. List style 2 differs from the 0 of a fresh request, so a test can tell
        // that the form's choice arrived.
        ui.accountSet = [this, file, op](const KvLoginRequest&, KvLoginChoice& c) {
            c.file = file;
            c.operatorNo = op;
            c.rootFolder = root;
            c.loginMode = 0;
            c.listStyle = 2;
            return true;
        };
    }
    QString Value(long group, long item, bool caption = false)
    {
        CSysCsTab row;
        if (CSysCsTab(app.GetEnv().GetDatabase()).SelectRow(group, item, &row) != 1)
            return QStringLiteral("<none>");
        return caption ? row.CsNa.trimmed() : row.CsVal.trimmed();
    }

    CountingModule* module = nullptr;
    QString root;
    QString file2005;
};

} // namespace

TEST_F(LoginFlowTest, FirstStartShowsTheAccountSetFormWithNothingPreselected)
{
    EXPECT_FALSE(app.OpenDataFile(QString()));
    EXPECT_EQ(ui.forms, QStringList{QStringLiteral("account-set")});
    EXPECT_TRUE(ui.last.file.isEmpty());
    EXPECT_TRUE(ui.last.operatorNo.isEmpty());
    EXPECT_EQ(ui.last.rootFolder, CKvEnv::DefaultRootFolder());
    EXPECT_FALSE(app.GetEnv().IsOpen());
    EXPECT_FALSE(app.ExitRequested());
}

TEST_F(LoginFlowTest, RememberedFileThatWasDeletedFallsBackToTheAccountSetForm)
{
    const QString gone = MakeYearFile(dir.file(QStringLiteral("old")), 2004);
    // Mode 1 and list style 3 are saved along with the file, yet the request below must show style
    // 0 and the account-set form: once the file is gone, its companions are dropped too.
    ASSERT_TRUE(CKvEnv::SaveLoginSettings(gone, QStringLiteral("102"), QStringLiteral("Kvon"), QStringLiteral("A4.2"),
                                          root, 1, 3));
    QFile::remove(gone);
    EXPECT_FALSE(app.OpenDataFile(QString()));
    EXPECT_EQ(ui.forms, QStringList{QStringLiteral("account-set")});
    EXPECT_TRUE(ui.last.file.isEmpty());
    EXPECT_TRUE(ui.last.operatorNo.isEmpty());
    EXPECT_EQ(ui.last.listStyle, 0);
    EXPECT_TRUE(sink.Texts().isEmpty()); // silently
}

TEST_F(LoginFlowTest, RememberedSettingsPreselectTheirFileInTheirForm)
{
    ASSERT_TRUE(CKvEnv::SaveLoginSettings(file2005, QStringLiteral("101"), QStringLiteral("Kvon"),
                                          QStringLiteral("A4.2"), root, 0, 3));
    // The result is ignored, since with no handler the form cancels; what matters is the request
    // it was shown.
    app.OpenDataFile(QString());
    EXPECT_EQ(ui.forms, QStringList{QStringLiteral("account-set")});
    EXPECT_EQ(ui.last.file, file2005);
    EXPECT_EQ(ui.last.operatorNo, QStringLiteral("101"));
    EXPECT_EQ(ui.last.rootFolder, root);
    EXPECT_EQ(ui.last.listStyle, 3);
    // The one probe of the file tells the form its year, and its row and
    // operators for the list.
    EXPECT_EQ(ui.last.fileYear, 2005);
    EXPECT_EQ(ui.last.probedRow.path, file2005);
    EXPECT_EQ(ui.last.probedRow.unitName, QStringLiteral("××单位"));
    // Stops the test here on an empty list, before the first element is read.
    ASSERT_FALSE(ui.last.probedOperators.isEmpty());
    EXPECT_EQ(ui.last.probedOperators[0].Text(), QStringLiteral("101 管理员"));
}

TEST_F(LoginFlowTest, FileOnTheCommandLineUsesTheFileDialogFormWhateverTheMode)
{
    ASSERT_TRUE(CKvEnv::SaveLoginSettings(file2005, QStringLiteral("101"), QStringLiteral("Kvon"),
                                          QStringLiteral("A4.2"), root, 0, 0));
    // The path is given without its extension and must still resolve to file2005, which ends in
    // .chd. The saved mode 0 would lead to the account-set form, so the file-dialog form proves
    // that the command line takes precedence.
    EXPECT_FALSE(app.OpenDataFile(root + QStringLiteral("/甲/2005")));
    EXPECT_EQ(ui.forms, QStringList{QStringLiteral("file-dialog")});
    EXPECT_EQ(ui.last.file, file2005);
    EXPECT_EQ(ui.last.fileYear, 2005);

    // A command-line file that fails its checks shows why and ends start-up.
    ui.forms.clear();
    EXPECT_FALSE(app.OpenDataFile(root + QStringLiteral("/甲/1989.chd")));
    EXPECT_TRUE(ui.forms.isEmpty());
    EXPECT_EQ(sink.Last(), QStringLiteral("该文件不存在！"));
}

TEST_F(LoginFlowTest, TheSessionTheFormOpenedIsTakenOverNotOpenedAgain)
{
    auto session = std::make_shared<CKvEnv>();
    ASSERT_TRUE(session->Open(file2005, QStringLiteral("101"), true, QStringLiteral("chd")));
    // Noted before the login, because the session no longer has its database afterwards. Finding
    // the same sqlite3 pointer in the application's environment shows that the connection was
    // moved, not opened a second time.
    const sqlite3* handle = session->GetDatabase()->Handle();
    // Captures locals by reference, so it must not be called after this test body ends.
    ui.accountSet = [&](const KvLoginRequest&, KvLoginChoice& c) {
        c.file = file2005;
        c.operatorNo = QStringLiteral("101");
        c.session = session;
        return true;
    };
    ASSERT_TRUE(app.OpenDataFile(QString()));
    EXPECT_FALSE(session->IsOpen());
    CKvEnv& env = app.GetEnv();
    EXPECT_TRUE(env.IsOpen());
    EXPECT_EQ(env.GetDatabase()->Handle(), handle);
    EXPECT_EQ(env.GetFilePath(), file2005);
    EXPECT_EQ(env.GetOperatorNo(), QStringLiteral("101"));
    EXPECT_EQ(env.GetYear(), 2005);
    EXPECT_EQ(module->created, 1);
}

TEST_F(LoginFlowTest, LoginOpensStampsRemembersAndRunsEveryModule)
{
    // An older file: no stamp, another product's text, a calendar of 12 rows.
    {
        CDaoDatabase db;
        db.Open(file2005);
        // Leaves the calendar without its 13th row; the login has to put it back, which is checked
        // below as 20051231 for the year 2005.
        db.Execute(QStringLiteral("DELETE FROM SysCsTab WHERE CS = 4 AND CSN = 13"));
        CSysCsTab row;
        row.SetValues(SysCsGroup::FileStamp, 2, QString(), QStringLiteral("别的软件（A1.0版）"));
        CSysCsTab(&db).ReplaceRow(row);
    }
    ChooseInAccountSetForm(file2005, QStringLiteral("101"));
    ASSERT_TRUE(app.OpenDataFile(QString()));
    CKvEnv& env = app.GetEnv();
    EXPECT_TRUE(env.IsOpen());
    EXPECT_EQ(env.GetOperatorNo(), QStringLiteral("101"));
    EXPECT_EQ(env.GetRights(), QStringLiteral("0001 "));
    EXPECT_EQ(env.GetRootFolder(), root);
    EXPECT_EQ(env.GetLoginMode(), 0);
    EXPECT_EQ(env.GetListStyle(), 2);
    EXPECT_EQ(ui.opened, 1);
    EXPECT_EQ(ui.shown, 1);
    EXPECT_EQ(module->created, 1);
    EXPECT_EQ(module->refreshed, 1);
    EXPECT_TRUE(IsBusinessMonthsComplete(env.GetDatabase()));
    EXPECT_EQ(Value(SysCsGroup::BusinessMonths, 13), QStringLiteral("20051231"));
    EXPECT_EQ(Value(SysCsGroup::FileStamp, 1), QStringLiteral("5"));
    EXPECT_EQ(Value(SysCsGroup::FileStamp, 1, true), QStringLiteral("0"));
    EXPECT_EQ(Value(SysCsGroup::FileStamp, 2), QStringLiteral("朔禾岚存货软件（A4.2版）"));

    QString file, op, rootDir;
    // Start at -1, which is neither expected value, so a load that leaves them untouched fails the
    // checks.
    int mode = -1, style = -1;
    ASSERT_TRUE(CKvEnv::LoadLoginSettings(file, op, QStringLiteral("Kvon"), QStringLiteral("A4.2"), rootDir, mode,
                                          style));
    EXPECT_EQ(file, file2005);
    EXPECT_EQ(op, QStringLiteral("101"));
    EXPECT_EQ(rootDir, root);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(style, 2);
    // A password never reaches the user settings.
    QFile ini(dir.file(QStringLiteral("cfg/Kvon.ini")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // Searches the raw bytes in lower case, so a key such as PSD is found however it is written.
    EXPECT_FALSE(ini.readAll().toLower().contains("psd"));
}

TEST_F(LoginFlowTest, StampOfTheSameProductInOtherCaseIsLeftAlone)
{
    {
        CDaoDatabase db;
        db.Open(file2005);
        CSysCsTab row;
        // The caption comes before the value: "0" is the caption and "5" the value, the same pair
        // the previous test reads back after a login.
        row.SetValues(SysCsGroup::FileStamp, 1, QStringLiteral("0"), QStringLiteral("5"));
        CSysCsTab(&db).ReplaceRow(row);
        row.SetValues(SysCsGroup::FileStamp, 2, QString(), QStringLiteral("朔禾岚存货软件（a4.2版）"));
        CSysCsTab(&db).ReplaceRow(row);
    }
    ChooseInAccountSetForm(file2005, QStringLiteral("101"));
    ASSERT_TRUE(app.OpenDataFile(QString()));
    // The comparison is exact, so a stamp rewritten with a capital A would fail here.
    EXPECT_EQ(Value(SysCsGroup::FileStamp, 2), QStringLiteral("朔禾岚存货软件（a4.2版）"));
}

TEST_F(LoginFlowTest, CancelledReloginReopensThePreviousFileForThePreviousOperator)
{
    ChooseInAccountSetForm(file2005, QStringLiteral("102"));
    ASSERT_TRUE(app.OpenDataFile(QString()));
    ui.accountSet = nullptr; // the user cancels
    // Succeeds although the form was cancelled, because the file from the first login is opened
    // again for operator 102.
    ASSERT_TRUE(app.OpenDataFile(QString()));
    EXPECT_EQ(ui.forms.size(), 2);
    EXPECT_EQ(ui.last.file, file2005);
    EXPECT_EQ(ui.last.current.number, QStringLiteral("102"));
    EXPECT_EQ(ui.last.current.filePath, file2005);
    EXPECT_TRUE(app.GetEnv().IsOpen());
    EXPECT_EQ(app.GetEnv().GetFilePath(), file2005);
    EXPECT_EQ(app.GetEnv().GetOperatorNo(), QStringLiteral("102"));
    EXPECT_EQ(app.GetEnv().GetRootFolder(), root);
    // Every login lets every module create what the file lacks.
    EXPECT_EQ(module->created, 2);
    EXPECT_FALSE(app.ExitRequested());
}

TEST_F(LoginFlowTest, ReloginWhoseFileFailsToOpenEndsTheProgram)
{
    ChooseInAccountSetForm(file2005, QStringLiteral("101"));
    ASSERT_TRUE(app.OpenDataFile(QString()));
    const QString gone = MakeYearFile(root + QStringLiteral("/乙"), 2006);
    ChooseInAccountSetForm(gone, QStringLiteral("101"));
    // The handler already holds the path, so the form still answers with a file that has
    // disappeared by the time it is opened.
    QFile::remove(gone);
    EXPECT_FALSE(app.OpenDataFile(QString()));
    EXPECT_EQ(app.ExitRequested(), 0);
    EXPECT_EQ(sink.Last(), QStringLiteral("该文件不存在！"));
}

TEST_F(LoginFlowTest, MissingOrDamagedFrameworkTablesAreRefusedWithoutACrash)
{
    const QString damaged = QStringLiteral("此文件已损坏，无法打开！");
    // One statement damages one thing per case. Faults in the parameter, operator and rights
    // tables share a message, while a missing unit table and a missing unit row have their own.
    const struct { const char* name; const char* damage; QString message; } cases[] = {
        {"no parameter table", "DROP TABLE SysCsTab", damaged},
        {"no operator table", "DROP TABLE OPR", damaged},
        {"no rights table", "DROP TABLE PWR", damaged},
        {"a parameter column missing", "ALTER TABLE SysCsTab DROP COLUMN CSVAL", damaged},
        {"no unit table", "DROP TABLE SYSTAB", QStringLiteral("无法打开此文件！")},
        {"no unit row", "DELETE FROM SYSTAB", QStringLiteral("无环境信息！")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name becomes the folder, so each case starts from an intact file.
        const QString file = MakeYearFile(root + QStringLiteral("/") + QString::fromUtf8(c.name), 2006);
        {
            CDaoDatabase db;
            db.Open(file);
            db.Execute(QString::fromUtf8(c.damage), {}, dbSkipOnError);
        }
        ChooseInAccountSetForm(file, QStringLiteral("101"));
        // Several cases expect the same text, so a message left from the previous one could hide a
        // case that reported nothing.
        sink.Clear();
        EXPECT_FALSE(app.OpenDataFile(QString()));
        EXPECT_FALSE(app.GetEnv().IsOpen());
        EXPECT_EQ(sink.Last(), c.message);
        EXPECT_FALSE(app.ExitRequested());
    }

    // The operator table sorts its numbers by a collation this program does
    // not know: it reads, but fails when the first operator is looked up.
    const QString collated = MakeYearFile(root + QStringLiteral("/collation"), 2008);
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(collated.toUtf8().constData(), &raw), SQLITE_OK);
        // A collation belongs to the connection that registers it. After the close below, the
        // schema still names kvgone, but a new connection does not have it.
        sqlite3_create_collation(
            raw, "kvgone", SQLITE_UTF8, nullptr, [](void*, int a, const void* x, int b, const void* y) {
                // SQLite passes lengths with the text and does not promise a terminating zero, so
                // both strings are built from pointer and length.
                return QByteArray(static_cast<const char*>(x), a).compare(QByteArray(static_cast<const char*>(y), b));
            });
        // The operators are copied into the new table, so the rows are still there and only
        // comparing their numbers fails.
        EXPECT_EQ(sqlite3_exec(raw,
                               "ALTER TABLE OPR RENAME TO OPR_OLD;"
                               "CREATE TABLE OPR (OPNO TEXT COLLATE kvgone, NA TEXT, PSD TEXT);"
                               "INSERT INTO OPR SELECT OPNO, NA, PSD FROM OPR_OLD; DROP TABLE OPR_OLD;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(raw);
    }
    sink.Clear();
    EXPECT_FALSE(app.OpenDataFile(collated));
    EXPECT_EQ(sink.Last(), damaged);
    EXPECT_FALSE(app.GetEnv().IsOpen());

    // A damaged page of the parameter table.
    const QString file = MakeYearFile(this->root + QStringLiteral("/page"), 2007);
    {
        CDaoDatabase db;
        db.Open(file);
        CDaoTransaction tr(&db);
        // Each value is 150 characters of three UTF-8 bytes, 450 bytes, so 400 rows hold about
        // 180,000 bytes. That is more than SQLite's largest page of 65,536, so the table spreads
        // over several pages.
        for (int i = 0; i < 400; ++i)
            db.Execute(QStringLiteral("INSERT INTO SysCsTab (CS, CSN, CSNA, CSVAL) VALUES (900, ?, 'x', ?)"),
                       {i, QString(150, u'字')});
        tr.Commit();
    }
    // From here on root is a page number and hides the fixture's folder of the same name.
    qint64 root = 0, pageSize = 0;
    {
        CDaoDatabase db;
        db.Open(file);
        root = DaoSelectLong(&db, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'SysCsTab'"));
        pageSize = DaoSelectLong(&db, QStringLiteral("SELECT page_size FROM pragma_page_size()"));
    }
    // Page 1 holds the database header and the schema; overwriting it would damage the whole file
    // instead of this one table.
    ASSERT_GT(root, 1);
    QFile f(file);
    // ReadWrite keeps the existing content, whereas WriteOnly alone would truncate the file.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // SQLite numbers pages from 1, so page 5 with 4,096-byte pages would start at 4 * 4096 =
    // 16384.
    f.seek((root - 1) * pageSize);
    f.write(QByteArray(int(pageSize), '\x5a'));
    f.close();
    ChooseInAccountSetForm(file, QStringLiteral("101"));
    sink.Clear();
    EXPECT_FALSE(app.OpenDataFile(QString()));
    // Compares just the beginning, so further text after the sentence is accepted, unlike in the
    // cases above.
    EXPECT_TRUE(sink.Last().startsWith(QStringLiteral("此文件已损坏，无法打开！"))) << sink.Last().toStdString();
}
