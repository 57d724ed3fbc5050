/*
 * Runs the login and new-year-file commands of the main window with a login form that needs no
 * user. The test makes a real year file for 2026, hands the form stub to the app, then runs the
 * login command as one operator after another. The operator put into the stub before a run decides
 * who is logged in, and so whether the new-year-file command is enabled.
 */
#include "core/db/dao_database.h"
#include "core/login/login_ui.h"
#include "core/session/command_ids.h"
#include "frame_fixture.h"
#include "ui/frame/kv_command_table.h"
#include "ui/login/login_commands.h"

#include <QAction>
#include "ui/frame/mdi_client.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

// Answers the re-login with a fixed operator of the same file.
class ReloginAs : public IKvLoginUi
{
public:
    bool RunAccountSetForm(const KvLoginRequest& r, KvLoginChoice& c) override { return Answer(r, c); }
    bool RunFileDialogForm(const KvLoginRequest& r, KvLoginChoice& c) override { return Answer(r, c); }
    bool Answer(const KvLoginRequest& r, KvLoginChoice& c)
    {
        ++shown;
        // A request that names a file keeps it. Only an empty one gets the fixed file, here
        // 2026.chd.
        c.file = r.file.isEmpty() ? file : r.file;
        c.operatorNo = operatorNo;
        return true;
    }
    QString file;
    QString operatorNo;
    int shown = 0;
};

} // namespace

TEST_F(FrameTest, ReloginAndNewYearFileCommands)
{
    SetKvApp(app.get());
    CKvMainFrm& f = Frame();
    KvInstallLogin(*app, f);
    ReloginAs login;
    login.file = dir.file(QStringLiteral("2026.chd"));
    {
        // The inner block ends the life of db before the first login opens the same file.
        CDaoDatabase db;
        db.Create(login.file);
        app->CreateYearFileTables(&db);
        app->InsertInitialRows(&db, 2026);
    }
    app->SetLoginUi(&login);

    CKvCommandTable& c = f.Commands();
    ASSERT_TRUE(c.Action(CommandId::Login));
    ASSERT_TRUE(c.Action(CommandId::NewYearFile));
    EXPECT_EQ(c.Action(CommandId::Login)->text(), QStringLiteral("操作环境注册"));

    login.operatorNo = QStringLiteral("102");
    EXPECT_TRUE(c.Execute(CommandId::Login));
    EXPECT_EQ(login.shown, 1);
    EXPECT_EQ(app->GetEnv().GetOperatorNo(), QStringLiteral("102"));
    EXPECT_TRUE(f.windowTitle().contains(login.file));
    // Only the administrator creates (and deletes) year files from here.
    EXPECT_FALSE(c.IsEnabled(CommandId::NewYearFile));

    login.operatorNo = QStringLiteral("101");
    EXPECT_TRUE(c.Execute(CommandId::Login));
    EXPECT_EQ(app->GetEnv().GetOperatorNo(), QStringLiteral("101"));
    EXPECT_TRUE(c.IsEnabled(CommandId::NewYearFile));

    // No re-login while a document window is open.
    f.MdiClient()->addSubWindow(new QWidget)->show();
    c.Refresh();
    EXPECT_FALSE(c.IsEnabled(CommandId::Login));

    // The stub is a local of this body while app belongs to the fixture, so the pointer is taken
    // back before the stub goes.
    app->SetLoginUi(nullptr);
    app->GetEnv().Close();
    SetKvApp(nullptr);
}
