/*
 * Checks the customer catalogue in its two roles: keeping the parties from the settings menu, and
 * picking one for another form. Parties are inserted straight into FRD once the program runs; the
 * tests then work the dialog by keys and buttons and read the result back from the list, the table
 * and the log. YW tells the party types apart, and a code such as 1-5 lies in the group 1. A
 * dialog run modally is answered by a WhenModal callback, which has to be registered before the
 * call that opens it.
 */
#include "catalogue_ui_helpers.h"
#include "accounts_ui/customer_catalog_dlg.h"
#include "accounts_ui/customer_edit_dlg.h"
#include "accounts_ui/party_picker.h"
#include "accounts_ui_fixture.h"
#include "core/app/message_sink.h"
#include "core/coded/code_condition.h"
#include "core/db/kv_dbset.h"
#include "core/session/command_ids.h"
#include "qstring_printer.h"
#include "ui/edit/mask_edit.h"
#include "ui/frame/kv_command_table.h"
#include "ui/frame/kv_template_box.h"
#include "ui/list/catalogue_browse_list.h"
#include "ui_test_util.h"
#include "when_modal.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

using namespace CatalogueUi;

namespace {

// Adds party rows, menu lookup and type switching to the base fixture. The helpers that use Db()
// or the frame work only after Start, which creates the application.
class CustomerCatalogUiTest : public AccountsUiTest
{
protected:
    // "type:code", or "type:code:g" for a group.
    void AddParties(const QStringList& parties)
    {
        // "0:1:g" splits into three parts and is stored with ISGOODS 0, a group; "0:1-1" has two
        // and gets ISGOODS 1. The name is N plus the code, so 1-1 becomes N1-1.
        for (const QString& p : parties) {
            const QStringList parts = p.split(u':');
            Db()->Execute(QStringLiteral("Insert Into FRD (YW, KNO, NA, ISGOODS, CLAS) Values (?, ?, ?, ?, ?)"),
                          {parts[0], parts[1], QStringLiteral("N") + parts[1],
                           parts.size() > 2 ? QStringLiteral("0") : QStringLiteral("1"),
                           KvCodeDepth(parts[1], QStringLiteral("-"))});
        }
    }
    // Finds the item by the command number in its data, not by its caption, so the caption can be
    // checked separately. Null when the menu or the item is not there.
    QAction* SettingsItem(CKvMainFrm& frame, int command)
    {
        // The accounts module is selected and the commands refreshed before the menu is read,
        // because the tests go on to check whether the item is enabled.
        frame.TemplateBox()->SelectModule(AccountsTab());
        frame.Commands().Refresh();
        for (QAction* a : frame.menuBar()->actions())
            if (a->menu() && a->text() == QStringLiteral("设置(&S)"))
                for (QAction* item : a->menu()->actions())
                    if (item->data().toInt() == command)
                        return item;
        return nullptr;
    }
    // The codes of the list's rows.
    static QStringList Codes(CCustomerCatalogDlg* dlg)
    {
        QStringList codes;
        for (int i = 0; i < dlg->List()->ItemCount(); ++i)
            codes << dlg->List()->ItemText(i, 0);
        return codes;
    }
    // Reads the table itself, over all types, so it shows what was stored and not just what the
    // current level of the list displays. The sort makes the result comparable as a whole.
    QStringList Parties()
    {
        KV_Dbset rs(0, 0, 1, Db());
        rs.SetNames({}, {}, {QStringLiteral("Expr1000")});
        rs.Open(QStringLiteral("Select YW || ':' || KNO From FRD Order By YW, KNO"));
        QStringList out;
        for (; !rs.IsEOF(); rs.MoveNext())
            out << rs.m_sValues[0];
        return out;
    }
    static void ChooseType(CCustomerCatalogDlg* dlg, int type)
    {
        dlg->TypeCombo()->setCurrentIndex(type);
        // QComboBox emits activated only when the user chooses an entry, not on setCurrentIndex,
        // so the signal is sent by hand.
        Q_EMIT dlg->TypeCombo()->activated(type);
    }
};

} // namespace

TEST_F(CustomerCatalogUiTest, PartiesAreKeptPerType)
{
    CKvMainFrm* frame = Start(QStringLiteral("102"));
    ASSERT_TRUE(frame);
    // Supplier group 1 with its member 1-1, and a customer 5 that is later copied into that group.
    AddParties({"0:1:g", "0:1-1", "1:5"});
    QAction* item = SettingsItem(*frame, CommandId::CustomerCatalog);
    ASSERT_TRUE(item && item->isEnabled());
    EXPECT_EQ(item->text(), QStringLiteral("往来客户设置..."));

    QStringList editors;
    WhenModal<CCustomerCatalogDlg>([&](CCustomerCatalogDlg* dlg) {
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("往来客户目录..."));
        EXPECT_EQ(dlg->TypeCombo()->count(), 4);
        EXPECT_FALSE(dlg->StyleRadio(1)->isVisible());
        EXPECT_FALSE(dlg->Button(1055)->isEnabled());
        QWidget* view = dlg->List()->DetailsView();
        // Only the group is listed at the top level; 1-1 shows up once the group is entered.
        EXPECT_EQ(Rows(dlg->List()), QStringList{"1|N1|类组||||||"});

        // Enter goes into a group.
        UiTest::Key(view, Qt::Key_Return);
        EXPECT_EQ(dlg->Level(), "1");
        EXPECT_EQ(dlg->LevelLabel()->text(), QStringLiteral("1：N1"));
        EXPECT_EQ(dlg->Button(1066)->text(), QStringLiteral("&X.后退"));

        // Each type keeps its level.
        ChooseType(dlg, 1);
        EXPECT_EQ(dlg->Level(), "");
        EXPECT_EQ(Codes(dlg), QStringList{"5"});
        // The copy is made under type 1 and pasted under type 0, so it has to outlive the change
        // of type and level in between.
        Select(dlg->List(), {0});
        UiTest::Key(view, Qt::Key_C, Qt::ControlModifier);
        ChooseType(dlg, 0);
        EXPECT_EQ(dlg->Level(), "1");

        // A customer copied among the suppliers becomes a supplier.
        UiTest::Key(view, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(Codes(dlg), (QStringList{"1-1", "1-5"}));
        EXPECT_EQ(Selected(dlg->List()), QStringList{"1-5"});

        // "&N.增客户": the next free code under the level, until cancelled.
        WhenModal<CCustomerEditDlg>([&](CCustomerEditDlg* ed) {
            // With 1-1 and 1-5 present the editor offers 6, without the group's prefix; the party
            // is stored as 1-6.
            editors << ed->windowTitle() + u' ' + ed->Edit(1001)->text() + u' '
                           + QString::number(ed->Edit(1001)->maxLength());
            ed->Edit(1003)->setText(QStringLiteral("东方"));
            ed->move(40, 50);
            // Registered before OK is clicked, because storing the first party opens the editor
            // for the next one, and nothing else would answer it.
            WhenModal<CCustomerEditDlg>([&](CCustomerEditDlg* again) {
                // The next party's editor opens where the last was left.
                EXPECT_EQ(again->pos(), QPoint(40, 50));
                editors << again->windowTitle() + u' ' + again->Edit(1001)->text();
                again->reject();
            });
            ed->OkButton()->click();
        });
        dlg->Button(1008)->click();
        EXPECT_EQ(Codes(dlg), (QStringList{"1-1", "1-5", "1-6"}));

        // The context menu: the two adds, and "打开全部" (picking only) just
        // before the open command.
        const QStringList menu = ContextMenu(dlg->List());
        EXPECT_TRUE(menu.contains(QStringLiteral("增客户(&N)\tCtrl+N"))) << qPrintable(menu.join(u','));
        EXPECT_TRUE(menu.contains(QStringLiteral("增类组(&Z)")));
        const qsizetype all = menu.indexOf(QStringLiteral("-打开全部"));
        ASSERT_GE(all, 0) << qPrintable(menu.join(u','));
        EXPECT_TRUE(menu.value(all + 1).contains(QStringLiteral("打开"))) << qPrintable(menu.join(u','));
        dlg->Button(1066)->click();
        EXPECT_EQ(dlg->Level(), "");
        // At the top level the same button no longer goes back but closes the dialog, which lets
        // the trigger below return.
        dlg->Button(1066)->click();
    });
    item->trigger();
    EXPECT_EQ(editors, (QStringList{"新增客户... 6 12", "新增客户... 7"}));
    // 1:5 is still there: the paste made a copy and left the source alone.
    EXPECT_EQ(Parties(), (QStringList{"0:1", "0:1-1", "0:1-5", "0:1-6", "1:5"}));
    // One line for the copy and one for the add; the cancelled second editor leaves none.
    // QString::arg fills both %1 places with the database name.
    ASSERT_EQ(m_log.size(), 2);
    EXPECT_EQ(m_log[0], QStringLiteral("800:复制：%1 1_5->%1 0_1-5").arg(Db()->GetName()));
    EXPECT_EQ(m_log[1], "800:增加：0_1-6");
}

TEST_F(CustomerCatalogUiTest, PickingWithoutTheRightToChange)
{
    // Db() needs the application that Start creates, so the operator is added through a separate
    // connection, closed again before the login.
    CDaoDatabase setup;
    setup.Open(m_login.file);
    setup.Execute(QStringLiteral("Insert Into OPR (OPNO, NA) Values ('106', '查询')"));
    // Operator 106 gets the rights of 102 except "0801". That disables the menu item, while the
    // dialog can still be opened for picking.
    setup.Execute(QStringLiteral("Insert Into PWR (OPNO, PWR) Select '106', PWR From PWR Where OPNO = '102' And PWR <> '0801'"));
    setup.Close();
    CKvMainFrm* frame = Start(QStringLiteral("106"));
    ASSERT_TRUE(frame);
    // Group 1 has a member and group 2 is empty, which gives both cases of Enter below; 3 is there
    // for the pick that changes the type.
    AddParties({"0:1:g", "0:1-1", "0:2:g", "2:3"});
    QAction* item = SettingsItem(*frame, CommandId::CustomerCatalog);
    ASSERT_TRUE(item);
    EXPECT_FALSE(item->isEnabled());

    // Mode 1: an empty group is taken like a party; a group with members is entered.
    {
        CCustomerCatalogDlg dlg(Db(), PartyPicker::kParty, 0, QString(), 0, frame);
        dlg.show();
        EXPECT_FALSE(dlg.TypeCombo()->isEnabled());
        EXPECT_FALSE(dlg.Button(1055)->isEnabled());
        for (int id : {1007, 1008, 1009, 1003})
            EXPECT_FALSE(dlg.Button(id)->isEnabled()) << id;
        for (int command : {CommandId::New, CommandId::Modify, CommandId::Delete, CommandId::EditCut,
                            CommandId::EditPaste, CommandId::OpenAll})
            EXPECT_FALSE(dlg.List()->IsCommandEnabled(command)) << command;
        int editors = 0;
        // Replaces the editor by a counter, so a Ctrl+M that got through would show as a count
        // above 0 and not as a window waiting for an answer.
        dlg.m_runEditor = [&](CCustomerEditDlg&) { return ++editors, int(QDialog::Rejected); };
        QWidget* view = dlg.List()->DetailsView();
        UiTest::Key(view, Qt::Key_Return);
        EXPECT_EQ(dlg.Level(), "1");
        EXPECT_TRUE(dlg.isVisible());
        Select(dlg.List(), {0});
        UiTest::Key(view, Qt::Key_M, Qt::ControlModifier);
        EXPECT_EQ(editors, 0);
        // Back to the top level, since code 2 is not listed inside group 1.
        UiTest::Key(view, Qt::Key_Left);
        dlg.List()->SelectCode(QStringLiteral("2"));
        UiTest::Key(view, Qt::Key_Return);
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(dlg.Code(), "2");
    }

    // "打开全部" picks every party of the type.
    QString code = QStringLiteral("1-1");
    // The code passed in, 1-1, is already selected when the catalogue opens, although it lies
    // inside a group.
    WhenModal<CCustomerCatalogDlg>([](CCustomerCatalogDlg* dlg) {
        EXPECT_EQ(Selected(dlg->List()), QStringList{"1-1"});
        dlg->Button(1055)->click();
    });
    // An empty code together with true means all parties; a cancel is told apart by the return
    // value, not by the code.
    ASSERT_TRUE(PartyPicker::Pick(Db(), frame, PartyPicker::kAny, 0, code));
    EXPECT_EQ(code, "");

    // The ledger's pick: three types, the type may change, the style comes back.
    int type = 0;
    int style = 1;
    WhenModal<CCustomerCatalogDlg>([](CCustomerCatalogDlg* dlg) {
        EXPECT_EQ(dlg->TypeCombo()->count(), 3);
        EXPECT_TRUE(dlg->TypeCombo()->isEnabled());
        EXPECT_TRUE(dlg->StyleRadio(1)->isChecked());
        ChooseType(dlg, 2);
        dlg->StyleRadio(2)->setChecked(true);
        UiTest::Key(dlg->List()->DetailsView(), Qt::Key_Return);
    });
    // Type, code and style are passed in and overwritten: 0, empty and 1 become 2, "3" and 2.
    ASSERT_TRUE(PartyPicker::PickWithStyle(Db(), frame, PartyPicker::kParty, type, code, style));
    EXPECT_EQ(type, 2);
    EXPECT_EQ(code, "3");
    EXPECT_EQ(style, 2);
}

TEST_F(CustomerCatalogUiTest, NothingIsPastedIntoAReferencedEmptyGroup)
{
    CKvMainFrm* frame = Start(QStringLiteral("102"));
    ASSERT_TRUE(frame);
    AddParties({"0:1", "0:2:g"});
    // This row refers to code 2, which turns the empty group into one that may not receive
    // members.
    Db()->Execute(QStringLiteral("Insert Into MoneySheetDir (YW, FNO) Values ('0', '2')"));
    CCustomerCatalogDlg dlg(Db(), 0, 0, QString(), 0, frame);
    dlg.show();
    QWidget* view = dlg.List()->DetailsView();
    dlg.List()->SelectCode(QStringLiteral("1"));
    UiTest::Key(view, Qt::Key_C, Qt::ControlModifier);
    dlg.List()->SelectCode(QStringLiteral("2"));
    // Right enters the group although it is empty.
    UiTest::Key(view, Qt::Key_Right);
    ASSERT_EQ(dlg.Level(), "2");
    CRecordingSink sink;
    UiTest::Key(view, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(sink.Texts(), QStringList{"该项为最低级且已被引用，不能在此粘贴！"});
    // The refusal must also leave the table alone: no party has appeared below 0:2.
    EXPECT_EQ(Parties(), (QStringList{"0:1", "0:2"}));
    dlg.reject();
}
