/*
 * Drives the operator dialogs through the running main frame: who may open them, how rights are
 * granted and revoked, how operators are added, changed and deleted, and how a password is set.
 * Handlers for the modal dialogs are registered with WhenModal before the step that opens them;
 * the checks run inside the handler, which also has to close the dialog so that the opening call
 * returns. What the widgets show is compared with the OPR and PWR tables read through Db(). The
 * longer tests set a flag in the handler, since checks inside a handler that did not run would
 * pass unnoticed.
 */
#include "admin_frame_fixture.h"
#include "admin_ui/operator_dlg.h"
#include "admin_ui/operator_edit_dlg.h"
#include "admin_ui/operator_lists.h"
#include "admin_ui/operator_password_dlg.h"
#include "screen_shot.h"
#include "core/session/command_ids.h"
#include "core/session/operator.h"
#include "ui/edit/mask_edit.h"

#include <QAbstractButton>
#include <QLabel>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTreeView>

namespace {


class OperatorDlgTest : public AdminFrameTest
{
protected:
    // Gives each row as its text plus "+" for a checked or "-" for an unchecked box, for example
    // "数据备份+", so that one comparison covers the rows, their order and their boxes.
    static QStringList Shown(CRightsList* list)
    {
        QStringList out;
        for (int row = 0; row < list->ItemCount(); ++row)
            out << list->ItemText(row, 0) + (list->GetCheck(row) ? QStringLiteral("+") : QStringLiteral("-"));
        return out;
    }
    // Clicks a row's check box as the view does.
    static void ClickBox(CRightsList* list, int row)
    {
        // The new state goes in through setData with the check state role, and nothing is
        // returned. A dialog may refuse the change, so callers read the list and the table again
        // afterwards.
        QStandardItem* item = list->Model()->item(row);
        list->Model()->setData(item->index(), item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked,
                               Qt::CheckStateRole);
    }
    // Counts the PWR rows of one operator. Taken before and after a click, it shows whether the
    // click reached the table.
    long Rights(const QString& op) { return DaoSelectLong(Db(), QStringLiteral("SELECT count(*) FROM PWR WHERE OPNO = ?"), {op}); }
};

} // namespace

TEST_F(OperatorDlgTest, OnlyTheAdministratorOpensIt)
{
    for (const char* op : {"101", "102"}) {
        SCOPED_TRACE(op);
        Login(QLatin1String(op));
        const bool admin = QLatin1String(op) == QLatin1String("101");
        int shown = 0;
        auto closeIt = [&] {
            // No handler is registered for 102, because no dialog is expected to come up that it
            // could close.
            if (admin)
                WhenModal<COperatorDlg>([&](COperatorDlg* dlg) {
                    ++shown;
                    dlg->reject();
                });
        };
        closeIt();
        EXPECT_EQ(Choose(CommandId::Operators), admin);
        // Called directly, the command and the dialog refuse as well.
        closeIt();
        EXPECT_EQ(frame->Commands().Execute(CommandId::Operators), admin);
        // The administrator gets the dialog twice, once through Choose and once through Execute;
        // 102 does not get it at all, so the count stays 0.
        EXPECT_EQ(shown, admin ? 2 : 0);
    }
    // The last pass of the loop left 102 logged in. No handler is waiting here, so exec() has to
    // return Rejected by itself; if the dialog did open, nothing would close it.
    COperatorDlg dlg(*app, frame.get());
    EXPECT_EQ(dlg.exec(), QDialog::Rejected);
    EXPECT_FALSE(dlg.isVisible());
}

TEST_F(OperatorDlgTest, RightsAreGrantedAndRevokedByTheirBoxes)
{
    bool driven = false;
    WhenModal<COperatorDlg>([&](COperatorDlg* dlg) {
        driven = true;
        // One list serves every tab: the pointer is taken once and read again after each change of
        // tab or operator.
        CRightsList* rights = dlg->Rights();
        EXPECT_EQ(dlg->RightsCaption()->text(), QStringLiteral("101 管理员的操作权限："));
        EXPECT_EQ(dlg->Tabs()->count(), 4);
        // The administrator: one fixed checked row on every tab; his box does not move.
        for (int tab = 0; tab < dlg->Tabs()->count(); ++tab) {
            dlg->Tabs()->setCurrentIndex(tab);
            EXPECT_EQ(Shown(rights), QStringList{QStringLiteral("系统管理+")}) << tab;
        }
        // Back to the first tab, whose rows are the ones expected for 102 further down.
        dlg->Tabs()->setCurrentIndex(0);
        // Counted before the click, so that the refused change is checked in the table as well as
        // in the list.
        const long adminRights = Rights(QStringLiteral("101"));
        ClickBox(rights, 0);
        EXPECT_EQ(Shown(rights), QStringList{QStringLiteral("系统管理+")});
        EXPECT_EQ(Rights(QStringLiteral("101")), adminRights);

        // Choosing 102 shows his shared rights; clearing a box revokes it.
        dlg->Operators()->ShowRow(1);
        EXPECT_EQ(dlg->RightsCaption()->text(), QStringLiteral("“102×××”的操作权限："));
        EXPECT_EQ(Shown(rights), (QStringList{QStringLiteral("数据备份+"), QStringLiteral("数据关系检测+"),
                                              QStringLiteral("数据关系主题操纵+"), QStringLiteral("特殊打印设置+"),
                                              QStringLiteral("SQL语言数据维护+")}));
        ClickBox(rights, 0);
        // Row 0, "数据备份", stands for right 0006. Clearing its box removes the row from PWR at once,
        // while the dialog is still open.
        EXPECT_EQ(DaoSelectLong(Db(), QStringLiteral("SELECT count(*) FROM PWR WHERE OPNO = '102' AND PWR = '0006'")), 0);

        // "收授操作权" inverts each selected box.
        rights->SelectRow(0);
        rights->SelectRow(1);
        rights->SelectRow(2);
        QAction* toggle = nullptr;
        // The entry is found by the command id kept in the action's data, so the test does not
        // depend on the menu's wording.
        for (QAction* a : rights->PrepareContextMenu()->actions())
            if (a->data().toInt() == CommandId::ToggleRights)
                toggle = a;
        ASSERT_TRUE(toggle && toggle->isEnabled());
        toggle->trigger();
        EXPECT_EQ(Shown(rights), (QStringList{QStringLiteral("数据备份+"), QStringLiteral("数据关系检测-"),
                                              QStringLiteral("数据关系主题操纵-"), QStringLiteral("特殊打印设置+"),
                                              QStringLiteral("SQL语言数据维护+")}));
        // The box alone tells a granted right from another: no row shows an icon.
        KvScreenShot("rights_list");
        for (int row = 0; row < rights->ItemCount(); ++row)
            EXPECT_TRUE(rights->Model()->item(row)->icon().isNull()) << row;
        // The table has to agree with the list: the three rights still checked, 0006 among them
        // again, count 3, and the two just inverted to "-" count 0.
        EXPECT_EQ(DaoSelectLong(Db(), QStringLiteral("SELECT count(*) FROM PWR WHERE OPNO = '102' AND PWR IN "
                                                     "('0006', '0005', '0007')")),
                  3);
        EXPECT_EQ(DaoSelectLong(Db(), QStringLiteral("SELECT count(*) FROM PWR WHERE OPNO = '102' AND PWR IN "
                                                     "('0003', '0004')")),
                  0);
        dlg->reject();
    });
    ASSERT_TRUE(Choose(CommandId::Operators));
    EXPECT_TRUE(driven);
}

TEST_F(OperatorDlgTest, NewOperatorsFollowOneAnotherThenAreChangedAndDeleted)
{
    bool driven = false;
    WhenModal<COperatorDlg>([&](COperatorDlg* dlg) {
        driven = true;
        COperatorList* list = dlg->Operators();
        list->ShowRow(1);
        // Ctrl+N: the next code is proposed with an empty name, whoever is
        // chosen; after each save the dialog comes again with the next code
        // and an empty name.
        QStringList proposed;
        WhenModal<COperatorEditDlg>([&](COperatorEditDlg* edit) {
            EXPECT_EQ(edit->windowTitle(), QStringLiteral("增加操作员..."));
            proposed << edit->Code() + QLatin1Char('/') + edit->Name();
            edit->NameEdit()->clear();
            // None of | [ ] ' and the double quote, and eight characters at most.
            UiTest::Type(edit->NameEdit(), QStringLiteral("张三|[丰]'\"九十一二三四"));
            // The five barred characters drop out of the typed text, which leaves the nine
            // characters 张三丰九十一二三四. The limit of eight then cuts the last one, 四.
            EXPECT_EQ(edit->Name(), QStringLiteral("张三丰九十一二三"));
            // Registered before the OK click that saves 103, so that it is in place when the
            // dialog comes again with 104.
            WhenModal<COperatorEditDlg>([&](COperatorEditDlg* again) {
                proposed << again->Code() + QLatin1Char('/') + again->Name();
                // A taken code keeps the dialog open on the code.
                UiTest::Type(again->NameEdit(), QStringLiteral("李四"));
                again->CodeEdit()->setText(QStringLiteral("102"));
                again->OkButton()->click();
                EXPECT_TRUE(again->isVisible());
                EXPECT_EQ(sink.Last(), QStringLiteral("该代码已存在，请重输！"));
                // Rejecting ends the chain of new operators. 104 was proposed but not saved, so
                // 103 is the one operator added.
                again->reject();
            });
            edit->OkButton()->click();
        });
        UiTest::Key(list->DetailsView(), Qt::Key_N, Qt::ControlModifier);
        EXPECT_EQ(proposed, (QStringList{QStringLiteral("103/"), QStringLiteral("104/")}));
        // 101, 102 and the new 103. The steps below address row 2, so the test stops here if that
        // row is missing.
        ASSERT_EQ(list->ItemCount(), 3);
        EXPECT_EQ(list->GetFirstSelected(), 2);

        // Enter changes the selected one; the administrator's code stays fixed.
        WhenModal<COperatorEditDlg>([&](COperatorEditDlg* edit) {
            EXPECT_EQ(edit->windowTitle(), QStringLiteral("修改操作员..."));
            EXPECT_TRUE(edit->CodeEdit()->isEnabled());
            edit->CodeEdit()->setText(QStringLiteral("120"));
            edit->OkButton()->click();
        });
        UiTest::Key(list->DetailsView(), Qt::Key_Return);
        // Changing the code from 103 to 120 keeps the operator in row 2, and the row stays
        // selected.
        EXPECT_EQ(list->ItemText(2, 0), QStringLiteral("120"));
        EXPECT_EQ(list->GetFirstSelected(), 2);
        list->ShowRow(0);
        WhenModal<COperatorEditDlg>([&](COperatorEditDlg* edit) {
            EXPECT_FALSE(edit->CodeEdit()->isEnabled());
            edit->reject();
        });
        UiTest::Key(list->DetailsView(), Qt::Key_Return);

        // Delete: never the administrator; the last row deleted selects the new last.
        UiTest::Key(list->DetailsView(), Qt::Key_Delete);
        // Row 0 is still chosen from the step before, so Delete was aimed at 101 and all three
        // rows have to remain.
        EXPECT_EQ(list->ItemCount(), 3);
        list->ShowRow(2);
        UiTest::Key(list->DetailsView(), Qt::Key_Delete);
        EXPECT_EQ(list->ItemCount(), 2);
        EXPECT_EQ(list->GetFirstSelected(), 1);
        // The caption follows the selection that the deletion moved to row 1; otherwise the dialog
        // would go on naming an operator who no longer exists.
        EXPECT_EQ(dlg->RightsCaption()->text(), QStringLiteral("“102×××”的操作权限："));
        dlg->reject();
    });
    ASSERT_TRUE(Choose(CommandId::Operators));
    EXPECT_TRUE(driven);
    // Read after the dialog has closed: the operator added as 103 and changed to 120 has left no
    // row under either code.
    EXPECT_EQ(DaoSelectString(Db(), QStringLiteral("SELECT group_concat(OPNO, ',') FROM OPR")),
              QStringLiteral("101,102"));
}

TEST_F(OperatorDlgTest, PasswordIsAskedInTwoStages)
{
    // Both an ordinary operator and the administrator go through the same two stages; setting a
    // password is not tied to a right.
    for (const char* op : {"102", "101"}) {
        SCOPED_TRACE(op);
        Login(QLatin1String(op));
        bool driven = false;
        WhenModal<COperatorPasswordDlg>([&](COperatorPasswordDlg* dlg) {
            driven = true;
            EXPECT_EQ(dlg->PasswordLabel()->text(), QStringLiteral("输入老口令："));
            EXPECT_FALSE(dlg->ConfirmEdit()->isVisible());
            UiTest::Type(dlg->PasswordEdit(), QStringLiteral("x"));
            dlg->OkButton()->click();
            EXPECT_EQ(sink.Last(), QStringLiteral("老口令校验不能通过！"));
            EXPECT_EQ(dlg->Stage(), 0);
            // The wrong entry left the dialog at stage 0. Once the cleared field is accepted, the
            // same dialog goes on to stage 1, where the same edit takes the new password and the
            // confirmation field appears.
            dlg->PasswordEdit()->clear();
            dlg->OkButton()->click();
            EXPECT_EQ(dlg->Stage(), 1);
            EXPECT_EQ(dlg->PasswordLabel()->text(), QStringLiteral("输入口令："));
            EXPECT_TRUE(dlg->ConfirmEdit()->isVisible());
            EXPECT_EQ(dlg->PasswordEdit()->echoMode(), QLineEdit::Password);
            // Digits and lower-case letters only, ten at most.
            UiTest::Type(dlg->PasswordEdit(), QStringLiteral("Ab-c1234567890"));
            // The capital A and the hyphen are dropped, which leaves bc1234567890 with twelve
            // characters; the limit of ten cuts the final 9 and 0.
            EXPECT_EQ(dlg->PasswordEdit()->text(), QStringLiteral("bc12345678"));
            UiTest::Type(dlg->ConfirmEdit(), QStringLiteral("bc12345678"));
            dlg->OkButton()->click();
        });
        ASSERT_TRUE(Choose(CommandId::Password));
        EXPECT_TRUE(driven);
        EXPECT_EQ(sink.Last(), QStringLiteral("您的口令设置成功，请牢记之！"));
        const QString stored =
            DaoSelectString(Db(), QStringLiteral("SELECT PSD FROM OPR WHERE OPNO = ?"), {QLatin1String(op)});
        // The stored text is checked through CheckPassword and not compared with what was typed,
        // so the test does not depend on the form in which it is stored.
        EXPECT_TRUE(COperator::CheckPassword(QStringLiteral("bc12345678"), stored));
        // The session keeps its own copy of the password, which has to equal the stored form and
        // not the typed text.
        EXPECT_EQ(app->GetEnv().GetPassword(), stored);
    }
}
