/*
 * Drives the warehouse catalogue through its real widgets: the list dialog, its list and the
 * editor that the list opens. Key presses go to the details view, modal dialogs are answered by
 * handlers registered beforehand, and results are read back as joined row texts, selected codes,
 * recorded messages and the program log. The fixture's year file supplies warehouse 01, and
 * further rows come from SQL run before a dialog opens. Two operators are compared: 102 changes
 * the catalogue, while 104 may look, copy and pick.
 */
#include "core/app/message_sink.h"
#include "core/session/command_ids.h"
#include "inventory/catalogue_ui/warehouse_edit_dlg.h"
#include "inventory/catalogue_ui/warehouse_list.h"
#include "inventory/catalogue_ui/warehouse_list_dlg.h"
#include "qstring_printer.h"
#include "settings_ui_fixture.h"
#include "ui/edit/mask_edit.h"
#include "ui/list/clip_items_text.h"
#include "ui/sys/clipboard_text.h"
#include "ui_test_util.h"
#include "when_modal.h"

#include <QAbstractButton>
#include <QLabel>
#include <QStandardItemModel>
#include <QTreeView>

namespace {

// Joins the cells of a row with bars, so one comparison covers content, column order and row
// order; an empty cell shows up as two bars side by side.
QStringList Rows(CWarehouseList* list)
{
    QStringList rows;
    for (int i = 0; i < list->ItemCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < list->ColumnCount(); ++c)
            cells << list->ItemText(i, c);
        rows << cells.join(u'|');
    }
    return rows;
}

QStringList Selected(CWarehouseList* list)
{
    QStringList codes;
    list->GetSelectedTexts(codes);
    return codes;
}

// The old selection is cleared first because SelectRow adds to it. Rows are zero-based positions
// in the list, not codes.
void Select(CWarehouseList* list, std::initializer_list<int> rows)
{
    list->ClearSelection();
    for (int r : rows)
        list->SelectRow(r);
}

QStringList Headings(CWarehouseList* list)
{
    QStringList titles;
    for (int c = 0; c < list->ColumnCount(); ++c)
        titles << list->Model()->horizontalHeaderItem(c)->text();
    return titles;
}

// Types code and name over the editor's and presses OK.
void Enter(CWarehouseEditDlg* ed, const QString& code, const QString& name)
{
    // Typed characters would join the proposed code, so the field is emptied first. The code goes
    // in key by key and so passes the input mask; the name is set directly.
    ed->CodeEdit()->clear();
    UiTest::Type(ed->CodeEdit(), code);
    ed->NameEdit()->setText(name);
    ed->OkButton()->click();
}

} // namespace

TEST_F(InventorySettingsUiTest, TheWarehouseCommandKeepsTheWarehouses)
{
    CKvMainFrm* frame = StartInventory(QStringLiteral("102"));
    ASSERT_TRUE(frame);
    // This bill line names warehouse 1, which the program matches to code 01. Without it the later
    // Delete would remove 01 as well and give no message.
    Db()->Execute(QStringLiteral("Insert Into P3 (YW, GNO, CNO, KNO, F, NU, MY) Values ('0', '000001', '01', '1', 1, 1, 1)"));
    QAction* item = SettingsItem(*frame, CommandId::Warehouses);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->text(), QStringLiteral("仓库..."));
    ASSERT_TRUE(item->isEnabled());

    // Filled inside the editor handlers and compared after the dialog has closed, so an editor
    // that did not open shows up as a missing entry.
    QStringList shown;
    // The handler must be in place before the command is triggered, because trigger() returns
    // after the modal dialog has closed.
    WhenModal<CWarehouseListDlg>([&](CWarehouseListDlg* dlg) {
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("存货存放仓库目录"));
        CWarehouseList* list = dlg->List();
        QWidget* view = list->DetailsView();
        EXPECT_EQ(Headings(list), (QStringList{"代码", "名称", "地址", "电话", "仓管员"}));
        EXPECT_EQ(Rows(list), QStringList{"01|仓库(一)|本公司内||×××"});

        // Ctrl+N proposes the next code; the new row is selected.
        WhenModal<CWarehouseEditDlg>([&](CWarehouseEditDlg* ed) {
            // The year file holds 01, so the proposal is 02. It is recorded before Enter
            // overwrites it with 7, which is stored as 07.
            shown << ed->windowTitle() + QLatin1Char(' ') + ed->CodeEdit()->text();
            ed->NoteEdit(2)->setText(QStringLiteral("王"));
            Enter(ed, QStringLiteral("7"), QStringLiteral("东库"));
        });
        UiTest::Key(view, Qt::Key_N, Qt::ControlModifier);
        EXPECT_EQ(Rows(list), (QStringList{"01|仓库(一)|本公司内||×××", "07|东库|||王"}));
        EXPECT_EQ(Selected(list), QStringList{"07"});

        // Enter modifies the row: a new code is selected afterwards.
        WhenModal<CWarehouseEditDlg>([&](CWarehouseEditDlg* ed) {
            shown << ed->windowTitle() + QLatin1Char(' ') + ed->CodeEdit()->text() + QLatin1Char(' ') + ed->NameEdit()->text();
            Enter(ed, QStringLiteral("3"), QStringLiteral("东库"));
        });
        UiTest::Key(view, Qt::Key_Return);
        EXPECT_EQ(Selected(list), QStringList{"03"});

        // Delete keeps the warehouse with a bill line and its message.
        CRecordingSink sink;
        // Both rows go into one deletion: 01 is refused with a message and 03 is removed, so a
        // refusal does not stop the rest.
        Select(list, {0, 1});
        UiTest::Key(view, Qt::Key_Delete);
        EXPECT_EQ(sink.Texts(), QStringList{"01：该代码对应的仓库本年度内已发生业务或有余额，不能删除！"});
        EXPECT_EQ(Rows(list), QStringList{"01|仓库(一)|本公司内||×××"});

        // Copy and paste within the file: a copy under the next code.
        Select(list, {0});
        // With 03 gone, the next code after 01 is 02, and the pasted copy takes it along with the
        // name and address of 01.
        UiTest::Key(view, Qt::Key_C, Qt::ControlModifier);
        UiTest::Key(view, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(Rows(list), (QStringList{"01|仓库(一)|本公司内||×××", "02|仓库(一)|本公司内||×××"}));
        EXPECT_EQ(Selected(list), QStringList{"02"});
        // Closes the list dialog; until then trigger() does not return.
        dlg->reject();
    });
    item->trigger();

    EXPECT_EQ(shown, (QStringList{"新增仓库 02", "修改仓库属性 07 东库"}));
    // The refused deletion of 01 leaves no entry. The blank after a deleted or copied code belongs
    // to the logged text.
    EXPECT_EQ(m_log, (QStringList{"700:增加：07", "700:修改：07->03", "700:删除：03 ", "700:复制：02 "}));
}

TEST_F(InventorySettingsUiTest, WithoutTheRightAWarehouseIsPickedButNeverChanged)
{
    CKvMainFrm* frame = StartInventory(QStringLiteral("104"));
    ASSERT_TRUE(frame);
    QAction* item = SettingsItem(*frame, CommandId::Warehouses);
    ASSERT_TRUE(item);
    EXPECT_FALSE(item->isEnabled());
    // A direct call has to be refused too, not just the greyed menu item.
    EXPECT_FALSE(frame->Commands().Execute(CommandId::Warehouses));

    Db()->Execute(QStringLiteral("Insert Into GDLIB (KNO, NA) Values ('02', '二库'), ('03', '三库')"));
    // The dialog is built directly in pick mode, since the command is closed to this operator. The
    // code passed in decides the row selected at the start.
    CWarehouseListDlg dlg(Db(), QStringLiteral("02"), CWarehouseListDlg::Pick, frame);
    dlg.show();
    CWarehouseList* list = dlg.List();
    EXPECT_EQ(Selected(list), QStringList{"02"});
    int editors = 0;
    // Stands in for running the editor, so an editor opened by mistake is counted instead of
    // blocking the test in a modal loop.
    list->m_runEditor = [&editors](CWarehouseEditDlg&) {
        ++editors;
        return int(QDialog::Rejected);
    };
    // The clipboard holds a valid warehouse of this very file, so a disabled paste comes from the
    // missing right and not from missing content.
    CopyTextToClipboard(ClipItemsText::Build(false, Db()->GetName(), {"01"}), CWarehouseList::kClipboardFormat);
    for (int command : {CommandId::New, CommandId::Modify, CommandId::Delete, CommandId::EditCut, CommandId::EditPaste})
        EXPECT_FALSE(list->IsCommandEnabled(command)) << command;
    EXPECT_TRUE(list->IsCommandEnabled(CommandId::EditCopy));
    CRecordingSink sink;
    QWidget* view = list->DetailsView();
    for (int key : {Qt::Key_N, Qt::Key_M, Qt::Key_X, Qt::Key_V})
        UiTest::Key(view, key, Qt::ControlModifier);
    UiTest::Key(view, Qt::Key_Delete);
    // These calls go past the command state and the keys, so the handlers must check the right
    // themselves.
    list->OnPaste();
    list->OnDelete();
    EXPECT_EQ(list->ItemCount(), 3);
    EXPECT_EQ(editors, 0);
    EXPECT_TRUE(sink.Texts().isEmpty());
    EXPECT_TRUE(m_log.isEmpty());

    // Enter on a row picks it.
    Select(list, {2});
    UiTest::Key(view, Qt::Key_Return);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.Code(), QStringLiteral("03"));
}

TEST_F(InventorySettingsUiTest, PasteTakesWarehousesOnlyFromAYearFile)
{
    ASSERT_TRUE(StartInventory(QStringLiteral("102")));
    CWarehouseListDlg dlg(Db(), QString(), CWarehouseListDlg::Maintain);
    dlg.show();
    CWarehouseList* list = dlg.List();
    CRecordingSink sink;
    // A plain text file is named as the source of the copied codes. Paste must fail on opening it,
    // report its path and leave list and log as they were.
    const QString notes = m_dir.write(QStringLiteral("notes.txt"), "01\n");
    CopyTextToClipboard(ClipItemsText::Build(true, notes, {"01"}), CWarehouseList::kClipboardFormat);
    UiTest::Key(list->DetailsView(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(sink.Texts(), QStringList{QStringLiteral("打开源数据库：%1 失败！").arg(notes)});
    EXPECT_EQ(list->ItemCount(), 1);
    EXPECT_TRUE(m_log.isEmpty());
}

TEST_F(InventorySettingsUiTest, TheEditorShowsTheNotesInUseAndKeepsRefusalsOpen)
{
    ASSERT_TRUE(StartInventory(QStringLiteral("102")));
    CWarehouse w;
    w.m_sCode = QStringLiteral("02");
    CWarehouseEditDlg three(Db(), true, w);
    three.show();
    EXPECT_EQ(three.findChild<QLabel*>(QStringLiteral("1008"))->text(), QStringLiteral("仓管员"));
    EXPECT_TRUE(three.NoteEdit(2)->isVisible());
    // Visibility can be asked for because the dialog is shown; a child of a hidden dialog reports
    // false whatever its own setting.
    EXPECT_FALSE(three.NoteEdit(3)->isVisible());

    // The code takes two digits, the name no character SQL texts must not hold.
    three.CodeEdit()->clear();
    // The x is refused, 1 and 2 fill the field, and 3 finds no room.
    UiTest::Type(three.CodeEdit(), QStringLiteral("1x23"));
    EXPECT_EQ(three.CodeEdit()->text(), QStringLiteral("12"));
    UiTest::Type(three.NameEdit(), QStringLiteral("a'[b]|"));
    EXPECT_EQ(three.NameEdit()->text(), QStringLiteral("ab"));

    CRecordingSink sink;
    // The single digit 0 lies below 01, so the editor stays open with the focus on the code. The
    // next try, 1, stands for 01 and meets the existing warehouse.
    Enter(&three, QStringLiteral("0"), QStringLiteral("三库"));
    EXPECT_TRUE(three.isVisible());
    EXPECT_EQ(three.focusWidget(), three.CodeEdit());
    Enter(&three, QStringLiteral("1"), QStringLiteral("三库"));
    EXPECT_EQ(sink.Texts(), (QStringList{"代码的范围应在01至99之间，请重新给定代码！", "该代码对应的仓库已存在，请重新给定代码！"}));
    EXPECT_TRUE(three.isVisible());

    // Without notes only code and name are shown, in a smaller dialog.
    Db()->Execute(QStringLiteral("Update SysCsTab Set CSVAL = '0' Where CS = 5 And CSN = 10"));
    // A second editor is built after the setting has changed, while the first stays alive so that
    // their size hints can be compared.
    CWarehouseEditDlg none(Db(), true, w);
    none.show();
    EXPECT_FALSE(none.NoteEdit(0)->isVisible());
    EXPECT_LT(none.sizeHint().height(), three.sizeHint().height());
}
