/*
 * Drives the SQL tool: which operators may open it, how a statement is typed, run, confirmed,
 * saved and read back, and how a running one is cancelled. Answers, file choices and timers are
 * set up before the key or click that needs them, because that call does not return until the
 * statement or dialog is done. The number of rows in OPR tells whether a DELETE was committed or
 * undone.
 */
#include "admin_frame_fixture.h"
#include "admin_ui/sql_tool_dlg.h"
#include "core/session/command_ids.h"

#include <QAbstractButton>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace {

class SqlToolDlgTest : public AdminFrameTest
{
protected:
    long Operators() { return DaoSelectLong(Db(), QStringLiteral("SELECT count(*) FROM OPR")); }
};

} // namespace

TEST_F(SqlToolDlgTest, OpensForTheAdministratorAndRight0007)
{
    // 103 is given a row in OPR but none in PWR, so he is neither the administrator nor a holder
    // of right 0007.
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
        // Plain Enter runs the statement, so a line break has to be typed with Ctrl+Enter.
        UiTest::Key(edit, Qt::Key_Return, Qt::ControlModifier);
        UiTest::Type(edit, QStringLiteral("WHERE OPNO = '102'"));
        EXPECT_EQ(edit->toPlainText(), QStringLiteral("DELETE FROM OPR\nWHERE OPNO = '102'"));

        sink.QueueAnswer(MsgAnswer::No);
        UiTest::Key(edit, Qt::Key_Return);
        EXPECT_EQ(sink.Last(), QStringLiteral("SQL语句处理完毕！提交吗？\n在回答之前，其他用户不能保存数据。"));
        // Answering No undoes the DELETE that has already run: both operators are still there, and
        // the dialog stays open with its text.
        EXPECT_EQ(Operators(), 2);
        EXPECT_TRUE(dlg->isVisible());

        ChooseFileWhenAsked(file);
        dlg->SaveButton()->click();
        // Emptied first, so that the text compared below can only have come from the file.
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

TEST_F(SqlToolDlgTest, TheWaitPopupsCancelStopsAnEndlessStatement)
{
    bool driven = false;
    WhenModal<CSqlToolDlg>([&](CSqlToolDlg* dlg) {
        driven = true;
        // The recursion has no end condition, so the statement does not finish unless it is
        // cancelled.
        dlg->Edit()->setPlainText(QStringLiteral("WITH RECURSIVE r(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM r) "
                                                 "SELECT count(*) FROM r"));
        // 取消 is pressed on the popup as soon as it stands.
        bool pressed = false;
        // Looks again every 10 ms until the popup is the active modal widget. The test against dlg
        // keeps it from pressing a button with the same text on the tool itself, and returning
        // after the click ends the polling.
        std::function<void()> pressCancel = [&] {
            QWidget* modal = QApplication::activeModalWidget();
            for (QPushButton* b : modal ? modal->findChildren<QPushButton*>() : QList<QPushButton*>())
                if (modal != dlg && b->text() == QStringLiteral("取消")) {
                    pressed = true;
                    b->click();
                    return;
                }
            QTimer::singleShot(10, pressCancel);
        };
        // Started before Enter, because the key call returns only when the statement has ended;
        // the timer has to fire while it runs.
        QTimer::singleShot(0, pressCancel);
        UiTest::Key(dlg->Edit(), Qt::Key_Return);
        EXPECT_TRUE(pressed);
        EXPECT_EQ(sink.Last(), QStringLiteral("语句已被取消！"));
        // The cancelled statement may leave no transaction open.
        EXPECT_EQ(Db()->TransactionDepth(), 0);
        EXPECT_TRUE(dlg->isVisible());
        dlg->reject();
    });
    ASSERT_TRUE(Choose(CommandId::SqlTool));
    EXPECT_TRUE(driven);
}
