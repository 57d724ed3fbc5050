/*
 * Drives the money account editor and the account list dialog with key presses, menu actions and
 * mouse events, then compares rows, selection, messages and log entries. Each test first starts
 * the program for an operator: 102 may change accounts, 103 may only pick them. A modal dialog
 * holds up the code that opens it, so its WhenModal callback is registered before the action that
 * opens it, and the callback has to end the dialog. Small helpers turn the state of a list or an
 * editor into strings, so that a whole state is compared at once.
 */
#include "accounts_ui/money_account_edit_dlg.h"
#include "accounts_ui/money_account_list.h"
#include "accounts_ui/money_account_list_dlg.h"
#include "accounts_ui_fixture.h"
#include "core/app/message_sink.h"
#include "core/db/kv_dbset.h"
#include "core/session/command_ids.h"
#include "qstring_printer.h"
#include "ui/edit/mask_edit.h"
#include "ui/frame/kv_command_table.h"
#include "ui/frame/kv_template_box.h"
#include "ui_test_util.h"
#include "when_modal.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStandardItemModel>
#include <QTreeView>

namespace {

// The caption has to match in full, mnemonic included. Without a match the result is nullptr,
// which the caller asserts against before using the menu.
QMenu* SettingsMenu(CKvMainFrm& frame)
{
    for (QAction* a : frame.menuBar()->actions())
        if (a->menu() && a->text() == QStringLiteral("设置(&S)"))
            return a->menu();
    return nullptr;
}

// Gives code and name of each row, such as "0001 现金", in list order, so a comparison checks the
// sorting too.
QStringList Rows(CMoneyAccountList* list)
{
    QStringList rows;
    for (int i = 0; i < list->ItemCount(); ++i)
        rows << list->ItemText(i, 0) + QLatin1Char(' ') + list->ItemText(i, 1);
    return rows;
}

// Returns codes instead of row numbers, so an expectation still names the same account after rows
// have moved.
QStringList Selected(CMoneyAccountList* list)
{
    QStringList codes;
    for (int row : list->GetSelectedIndexes())
        codes << list->ItemText(row, 0);
    return codes;
}

// SelectRow adds to the selection, so the old one is cleared first; otherwise earlier rows would
// be deleted or modified along with the new ones.
void Select(CMoneyAccountList* list, std::initializer_list<int> rows)
{
    list->ClearSelection();
    for (int r : rows)
        list->SelectRow(r);
}

// Key events have to go to the inner view, not to the list object around it.
QWidget* View(CMoneyAccountList* list)
{
    return list->DetailsView();
}

// What the editor shows: caption, code and name.
QString Shown(CMoneyAccountEditDlg* ed)
{
    // An empty name leaves a trailing space, as in "新增... 0001 ".
    return ed->windowTitle() + QLatin1Char(' ') + ed->Code() + QLatin1Char(' ') + ed->Name();
}

// Types a name over the editor's and presses OK.
void Enter(CMoneyAccountEditDlg* ed, const QString& code, const QString& name)
{
    // The editor may open with a proposed code, which would otherwise mix with the typed one. The
    // code goes in key by key and so passes the field's input filter.
    ed->CodeEdit()->clear();
    UiTest::Type(ed->CodeEdit(), code);
    ed->NameEdit()->clear();
    ed->NameEdit()->insert(name);
    ed->OkButton()->click();
}

void Cancel(CMoneyAccountEditDlg* ed)
{
    // Ends the dialog without storing, which also stops the chain of editors that each OK
    // continues.
    ed->reject();
}

} // namespace

TEST_F(AccountsUiTest, SettingsMenuOpensTheAccountsAndNewOnesFollowOneAnother)
{
    CKvMainFrm* frame = Start(QStringLiteral("102"));
    ASSERT_TRUE(frame);
    frame->TemplateBox()->SelectModule(AccountsTab());
    QMenu* menu = SettingsMenu(*frame);
    ASSERT_TRUE(menu);
    QStringList items;
    QAction* moneyAccounts = nullptr;
    for (QAction* a : menu->actions()) {
        items << a->text();
        // The entry is found by its command id; the captions are compared separately below.
        if (a->data().toInt() == CommandId::MoneyAccounts)
            moneyAccounts = a;
    }
    // The empty string stands for the separator, whose action has no text.
    EXPECT_EQ(items, (QStringList{"往来客户设置...", "货币资金帐户设置...", "", "往来帐年初余额..."}));
    ASSERT_TRUE(moneyAccounts);
    ASSERT_TRUE(moneyAccounts->isEnabled());

    // Filled inside the callbacks and compared after trigger() returns. Should a dialog never
    // open, the lists stay short and the comparison fails.
    QStringList shown;
    QStringList rows;
    WhenModal<CMoneyAccountListDlg>([&](CMoneyAccountListDlg* dlg) {
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("货币资金帐户目录..."));
        EXPECT_FALSE(dlg->IsPicking());
        CMoneyAccountList* list = dlg->List();
        EXPECT_EQ(list->ItemCount(), 0);
        // Ctrl+N: the first account proposes 0001; after OK the next one
        // comes up with the next code and the name typed before.
        WhenModal<CMoneyAccountEditDlg>([&](CMoneyAccountEditDlg* ed) {
            shown << Shown(ed);
            // OK on one editor brings up the next, so the next callback is registered before Enter
            // presses OK. The third editor is cancelled and ends the chain.
            WhenModal<CMoneyAccountEditDlg>([&](CMoneyAccountEditDlg* ed) {
                shown << Shown(ed);
                WhenModal<CMoneyAccountEditDlg>([&](CMoneyAccountEditDlg* ed) {
                    shown << Shown(ed);
                    Cancel(ed);
                });
                Enter(ed, QStringLiteral("7"), QStringLiteral("工行"));
            });
            Enter(ed, QStringLiteral("1"), QStringLiteral("现金"));
        });
        UiTest::Key(View(list), Qt::Key_N, Qt::ControlModifier);
        rows = Rows(list);
        // The selection rests on the last stored account; the cancelled editor leaves no trace.
        EXPECT_EQ(Selected(list), QStringList{"0007"});
        dlg->reject();
    });
    moneyAccounts->trigger();

    // The proposal is one above the code just entered, not the number of accounts: after 7 comes
    // 0008, where counting would give 0003.
    EXPECT_EQ(shown, (QStringList{"新增... 0001 ", "新增... 0002 现金", "新增... 0008 工行"}));
    EXPECT_EQ(rows, (QStringList{"0001 现金", "0007 工行"}));
    EXPECT_EQ(m_log, (QStringList{"802:新增：0001", "802:新增：0007"}));
}

TEST_F(AccountsUiTest, EditorRefusalsKeepItOpenOnTheFaultyField)
{
    ASSERT_TRUE(Start(QStringLiteral("102")));
    AddAccounts({"0003"});
    // Collects the messages the editor raises. It is cleared before each case, so it then holds
    // that case's message alone.
    CRecordingSink sink;
    // Shown without a modal loop, so the test can press OK on the same editor again and again.
    CMoneyAccountEditDlg ed(Db(), true, QStringLiteral("0004"), QString(), QString(), QPoint(40, 50));
    ed.show();
    EXPECT_EQ(ed.pos(), QPoint(40, 50));

    // The name refuses the characters SQL texts must not hold; the code
    // takes four digits.
    UiTest::Type(ed.NameEdit(), QStringLiteral("a'[b]|"));
    EXPECT_EQ(ed.Name(), QStringLiteral("ab"));
    ed.CodeEdit()->clear();
    UiTest::Type(ed.CodeEdit(), QStringLiteral("12x345"));
    // The x is dropped and the 5 no longer fits, so "12x345" ends as 1234.
    EXPECT_EQ(ed.Code(), QStringLiteral("1234"));

    const struct
    {
        const char* code;
        QString name;
        const char* message;
        QWidget* focus;
        // The code expected after the refusal. "0" counts as empty and stays as typed, while "5"
        // is already padded to 0005 when the name is refused.
        const char* shownCode;
    } cases[] = {
        {"0", "现金", "账户代码不能为空！重输。", ed.CodeEdit(), "0"},
        {"5", "", "账户名称不能为空！重输。", ed.NameEdit(), "0005"},
        {"5", QString(51, QChar(u'名')), "账户名称不能超过50个字符！重输。", ed.NameEdit(), "0005"},
        {"3", "现金", "账户代码“0003”已存在！重输。", ed.CodeEdit(), "0003"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        sink.Clear();
        Enter(&ed, QString::fromUtf8(c.code), c.name);
        EXPECT_TRUE(ed.isVisible());
        EXPECT_EQ(sink.Texts(), QStringList{QString::fromUtf8(c.message)});
        // The dialog's own focus widget is asked, which does not depend on the window being
        // active.
        EXPECT_EQ(ed.focusWidget(), c.focus);
        EXPECT_EQ(ed.Code(), QString::fromUtf8(c.shownCode));
    }
    // Just the account added at the start is there, so no refused entry was stored.
    EXPECT_EQ(DaoSelectLong(Db(), QStringLiteral("Select Count(*) From MONEYDIR")), 1);

    sink.Clear();
    Enter(&ed, QStringLiteral("12"), QStringLiteral("现金"));
    EXPECT_FALSE(ed.isVisible());
    EXPECT_EQ(ed.result(), QDialog::Accepted);
    EXPECT_EQ(ed.Code(), QStringLiteral("0012"));
    EXPECT_TRUE(sink.Texts().isEmpty());
}

TEST_F(AccountsUiTest, KeepingModifiesOnOpenAndDeletesWhatIsFree)
{
    ASSERT_TRUE(Start(QStringLiteral("102")));
    AddAccounts({"0001", "0002", "0003", "0004"});
    // This line refers to account 0003 and is what makes its deletion fail below.
    Db()->Execute(QStringLiteral("Insert Into MoneySheet (Yw, JNo, KNo, F, MY) Values ('0', '000001', '0003', 1, 5)"));
    CMoneyAccountListDlg dlg(Db(), QString(), false);
    dlg.show();
    CMoneyAccountList* list = dlg.List();
    EXPECT_EQ(Selected(list), QStringList{"0001"});

    // The context menu keeps no open, cut, copy or paste while keeping.
    QStringList items;
    for (QAction* a : list->PrepareContextMenu()->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(items.mid(0, 4), (QStringList{"新增(&N)...\tCtrl+N", "修改(&S)...\tCtrl+M", "删除(&R)\tDelete", "全选(&A)\tCtrl+A"}));

    // Enter on a row modifies it: a new code renames the account.
    Select(list, {1});
    WhenModal<CMoneyAccountEditDlg>([](CMoneyAccountEditDlg* ed) {
        EXPECT_EQ(Shown(ed), QStringLiteral("修改... 0002 户0002"));
        Enter(ed, QStringLiteral("9"), QStringLiteral("银行"));
    });
    UiTest::Key(View(list), Qt::Key_Return);
    // The rows are sorted by code, so the renamed account moves from the second place to the last,
    // and the selection follows it.
    EXPECT_EQ(Rows(list), (QStringList{"0001 户0001", "0003 户0003", "0004 户0004", "0009 银行"}));
    EXPECT_EQ(Selected(list), QStringList{"0009"});

    // Delete: the referenced account stays with its message, the others go
    // without a question, and the row at the first selected place is chosen.
    CRecordingSink sink;
    m_log.clear();
    // These rows are now 0003, 0004 and 0009. 0003 stays and again stands at row 1, the first
    // selected place, so it ends up selected.
    Select(list, {1, 2, 3});
    UiTest::Key(View(list), Qt::Key_Delete);
    EXPECT_EQ(sink.Texts(), QStringList{"“0003”已被引用，不能删除！"});
    EXPECT_EQ(Rows(list), (QStringList{"0001 户0001", "0003 户0003"}));
    EXPECT_EQ(Selected(list), QStringList{"0003"});
    EXPECT_EQ(m_log, QStringList{"802:删除：  0009  0004"});
    EXPECT_TRUE(dlg.isVisible());
}

TEST_F(AccountsUiTest, WithoutTheRightAnAccountIsPickedButNeverChanged)
{
    CKvMainFrm* frame = Start(QStringLiteral("103"));
    ASSERT_TRUE(frame);
    AddAccounts({"0001", "0002", "0003"});
    frame->TemplateBox()->SelectModule(AccountsTab());
    frame->Commands().Refresh();
    EXPECT_FALSE(frame->Commands().IsEnabled(CommandId::MoneyAccounts));
    EXPECT_FALSE(frame->Commands().Execute(CommandId::MoneyAccounts));

    // A ledger's picker starts on its code.
    CMoneyAccountListDlg dlg(Db(), QStringLiteral("0002"), true, frame);
    dlg.show();
    CMoneyAccountList* list = dlg.List();
    EXPECT_EQ(Selected(list), QStringList{"0002"});
    for (int command : {CommandId::New, CommandId::Modify, CommandId::Delete})
        EXPECT_FALSE(list->IsCommandEnabled(command)) << command;
    EXPECT_TRUE(list->IsCommandEnabled(CommandId::Open));
    for (QAction* a : list->PrepareContextMenu()->actions()) {
        const int command = a->data().toInt();
        if (command == CommandId::New || command == CommandId::Modify || command == CommandId::Delete) {
            EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
        }
    }

    // Keys and direct calls of the handlers change nothing either, and no
    // editor opens.
    int editors = 0;
    // Stands in for running the editor. It counts the calls and answers Rejected, so an editor
    // opened by mistake shows up as a count instead of waiting for input.
    list->m_runEditor = [&editors](CMoneyAccountEditDlg&) {
        ++editors;
        return int(QDialog::Rejected);
    };
    CRecordingSink sink;
    Select(list, {0, 1});
    UiTest::Key(View(list), Qt::Key_Delete);
    UiTest::Key(View(list), Qt::Key_N, Qt::ControlModifier);
    // Calling the handlers directly bypasses the command's enabled state, so the handlers
    // themselves have to refuse.
    list->OnNew();
    list->OnDelete();
    // One row is selected, so a missing selection cannot be why nothing happens. The same row is
    // picked by Return below.
    Select(list, {2});
    list->OnModify();
    EXPECT_EQ(Rows(list), (QStringList{"0001 户0001", "0002 户0002", "0003 户0003"}));
    EXPECT_EQ(editors, 0);
    EXPECT_TRUE(sink.Texts().isEmpty());
    EXPECT_TRUE(m_log.isEmpty());

    // Enter on a row picks it and closes the list.
    UiTest::Key(View(list), Qt::Key_Return);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.Code(), QStringLiteral("0003"));
}

TEST_F(AccountsUiTest, PickingStartsOnTheGivenCodeOrTheFirstRow)
{
    ASSERT_TRUE(Start(QStringLiteral("102")));
    AddAccounts({"0001", "0002"});
    // A code that is not in the list and an empty code both fall back to the first row.
    for (const char* code : {"0002", "0009", ""}) {
        CMoneyAccountListDlg dlg(Db(), QString::fromUtf8(code), true);
        const QString expected = QLatin1String(code) == QLatin1String("0002") ? QStringLiteral("0002") : QStringLiteral("0001");
        EXPECT_EQ(Selected(dlg.List()), QStringList{expected}) << code;
    }
    // With the right, a picker still keeps accounts: double-click picks.
    CMoneyAccountListDlg dlg(Db(), QString(), true);
    dlg.show();
    CMoneyAccountList* list = dlg.List();
    EXPECT_TRUE(list->IsCommandEnabled(CommandId::New));
    // A press and a release, then the second press of a double click.
    QWidget* viewport = list->DetailsView()->viewport();
    // The rectangle is in viewport coordinates, and the viewport is also where the view receives
    // its mouse events. Row 1 is account 0002.
    const QPoint at = list->DetailsView()->visualRect(list->Model()->index(1, 0)).center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick}) {
        // The buttons argument tells what is still held after the event, hence none for the
        // release.
        QMouseEvent e(type, at, viewport->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &e);
    }
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.Code(), QStringLiteral("0002"));
}
