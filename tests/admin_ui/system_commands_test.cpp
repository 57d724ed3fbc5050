/*
 * Checks that installing the system commands adds their menu and table entries, and that each
 * command is enabled as its rule says for the operator logged in. The test opens a small year file
 * first as 101 and then as 102, loads the rights, tells the frame that the session changed, and
 * reads the state from the command table.
 */
#include "../ui/frame_fixture.h"
#include "admin_ui/system_command_set.h"
#include "core/session/command_ids.h"
#include "core/session/command_rules.h"
#include "test_year_file.h"
#include "ui/frame/kv_command_table.h"

#include <QAction>
#include <QMenuBar>

namespace {

// Builds "2005.chd" with the framework tables and operators 101 and 102.
QString BuildYearFile(const TempDir& dir)
{
    const QString path = dir.file(QStringLiteral("2005.chd"));
    CDaoDatabase db;
    db.Create(path);
    TestYearFile::CreateFrameworkTables(&db);
    db.Execute(QStringLiteral("INSERT INTO SYSTAB (NA, PY, MM) VALUES ('厂', 2005, 0)"));
    db.Execute(QStringLiteral("INSERT INTO OPR (OPNO, NA) VALUES ('101', '管理员'), ('102', '记账')"));
    return path;
}

} // namespace

TEST_F(FrameTest, SystemCommandsFollowTheirRules)
{
    using namespace CommandId;
    CKvMainFrm& f = Frame();
    CSystemCommandSet* set = InstallSystemCommands(*app, f);
    ASSERT_NE(set, nullptr);
    // Makes this test's application the global one; the last line of the test sets it back to
    // null, so that no pointer to it outlives the test.
    SetKvApp(app.get());
    EXPECT_EQ(f.menuBar()->actions()[1]->menu(), set->Menu());
    EXPECT_EQ(set->Menu()->title(), QStringLiteral("系统(&Y)"));

    CKvCommandTable& table = f.Commands();
    for (const CommandRule& rule : CommandRules::All()) {
        ASSERT_TRUE(table.Contains(rule.id)) << rule.id;
    }
    EXPECT_EQ(table.Action(CompactDataFile)->text(), QStringLiteral("整理当前年度数据文件"));
    EXPECT_EQ(table.Action(CompactDataFile)->parent(), &table);

    const QString path = BuildYearFile(dir);
    // In this session these commands are enabled for 101 and disabled for 102, who is given no PWR
    // rows by the year file built above.
    const int done[] = {CompactDataFile, CompactLogFile, ViewLog, ImportInterfaceData, ExportInterfaceData,
                        Operators, Backup, Restore, SqlTool, YearFileInfo, YearEnd, BusinessMonth};
    // Commands whose dialogs come later stay disabled, whoever logs in.
    const int later[] = {Login, NewYearFile, Warehouses, AccountOpening};
    for (const char* op : {"101", "102"}) {
        SCOPED_TRACE(op);
        ASSERT_TRUE(app->GetEnv().Open(path, QString::fromLatin1(op), false, QStringLiteral("chd")));
        app->GetEnv().LoadRights();
        // Comes after LoadRights, so that the commands are judged by the rights of the operator
        // just opened and not by those of the one before.
        f.OnSessionChanged();
        const bool admin = QLatin1String(op) == QLatin1String("101");
        for (int id : done)
            EXPECT_EQ(table.IsEnabled(id), admin) << id;
        for (int id : later)
            EXPECT_FALSE(table.IsEnabled(id)) << id;
        // Printer set-up and the password are open to everyone; special print settings follow right 0005.
        EXPECT_TRUE(table.IsEnabled(FilePrintSetup));
        EXPECT_TRUE(table.IsEnabled(Password));
        // The expected value comes from the rights just loaded, so the check holds for both
        // operators without a fixed answer for each.
        EXPECT_EQ(table.IsEnabled(SpecialPrintSetup), app->GetEnv().GetRights().contains(QStringLiteral("0005")));
        // A command run against its rule does nothing.
        EXPECT_EQ(table.Execute(CompactDataFile), admin);
    }
    SetKvApp(nullptr);
}
