#include "admin_frame_fixture.h"
#include "admin_ui/sql_tool_dlg.h"
#include "core/session/command_ids.h"

#include <QAbstractButton>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

class SqlToolDlgTest : public AdminFrameTest
{
protected:
    long Operators() { return DaoSelectLong(Db(), QStringLiteral("SELECT count(*) FROM OPR")); }
};

} // namespace

TEST_F(SqlToolDlgTest, OpensForTheAdministratorAndRight0007)
{
    Db()->Execute(QStringLiteral("INSERT INTO OPR (OPNO, NA) VALUES ('103', '新人')"));
    for (const auto& [op, allowed] : {std::pair{"101", true}, std::pair{"102", true}, std::pair{"103", false}}) {
        SCOPED_TRACE(op);
        Login(QLatin1String(op));
        bool shown = false;
        if (allowed)
            WhenModal<CSqlToolDlg>([&shown](CSqlToolDlg* dlg) {
                shown = true;
                dlg->reject();
            });
        EXPECT_EQ(Choose(CommandId::SqlTool), allowed);
        EXPECT_EQ(shown, allowed);
    }
}

TEST_F(SqlToolDlgTest, EnterRunsTheStatementAndFilesKeepItsLines)
{
    const QString file = dir.file(QStringLiteral("删除.sql"));
    bool driven = false;
    WhenModal<CSqlToolDlg>([&](CSqlToolDlg* dlg) {
        driven = true;
        QPlainTextEdit* edit = dlg->Edit();
        edit->setFocus();
        UiTest::Type(edit, QStringLiteral("DELETE FROM OPR"));
        UiTest::Key(edit, Qt::Key_Return, Qt::ControlModifier);
        UiTest::Type(edit, QStringLiteral("WHERE OPNO = '102'"));
        EXPECT_EQ(edit->toPlainText(), QStringLiteral("DELETE FROM OPR\nWHERE OPNO = '102'"));

        sink.QueueAnswer(MsgAnswer::No);
        UiTest::Key(edit, Qt::Key_Return);
        EXPECT_EQ(sink.Last(), QStringLiteral("SQL语句处理完毕！提交吗？"));
        EXPECT_EQ(Operators(), 2);
        EXPECT_TRUE(dlg->isVisible());

        ChooseFileWhenAsked(file);
        dlg->SaveButton()->click();
        edit->clear();
        ChooseFileWhenAsked(file);
        dlg->ReadButton()->click();
        EXPECT_EQ(edit->toPlainText(), QStringLiteral("DELETE FROM OPR\nWHERE OPNO = '102'"));

        sink.QueueAnswer(MsgAnswer::Yes);
        dlg->OkButton()->click();
        EXPECT_EQ(Operators(), 1);
        EXPECT_TRUE(dlg->isVisible());
        dlg->reject();
    });
    ASSERT_TRUE(Choose(CommandId::SqlTool));
    EXPECT_TRUE(driven);
    EXPECT_TRUE(QFile::exists(file));
}
