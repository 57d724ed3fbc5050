/*
 * Covers the settings dialogs for accounting options, data formats and bill price kind, and the
 * rights that open them. Tests usually start from the menu command, change something through the
 * widgets, then read the result back from the database and from m_log, so both storing and logging
 * are checked. The options live in SysCsTab, where CS names a group and CSN an entry in it. A
 * missing account book is reported but does not stop the options from being stored, while a
 * database error keeps the dialog open.
 */
#include "core/app/message_sink.h"
#include "core/session/command_ids.h"
#include "core/session/command_rules.h"
#include "inventory/catalogue_ui/accounting_method_dlg.h"
#include "inventory/catalogue_ui/bill_price_kind_dlg.h"
#include "inventory/catalogue_ui/data_format_dlg.h"
#include "inventory/catalogue_ui/data_format_lists.h"
#include "qstring_printer.h"
#include "settings_ui_fixture.h"
#include "ui/edit/mask_edit.h"
#include "ui/login/login_commands.h"
#include "ui_test_util.h"
#include "when_modal.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTreeView>

namespace {

QStringList Column(CKvListCtrl* list, int column = 0)
{
    QStringList texts;
    for (int i = 0; i < list->ItemCount(); ++i)
        texts << list->ItemText(i, column);
    return texts;
}

QStringList Checked(CPriceKindList* list)
{
    QStringList names;
    for (int i = 0; i < list->ItemCount(); ++i)
        if (list->GetCheck(i))
            names << list->ItemText(i, 0);
    return names;
}

// Clicks a row's check box as the user does.
void ClickCheck(CPriceKindList* list, int row)
{
    // The change is made on the model's item, which sends the same change signal as a click on the
    // check box. The list's rule of one checked row can react to that.
    QStandardItem* item = list->Model()->item(row, 0);
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

} // namespace

TEST_F(InventorySettingsUiTest, TheAccountingOptionsAreStoredWithOrWithoutABook)
{
    CKvMainFrm* frame = StartInventory(QStringLiteral("102"));
    ASSERT_TRUE(frame);
    QAction* item = SettingsItem(*frame, CommandId::AccountingMethod);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->text(), QStringLiteral("核算方法..."));
    ASSERT_TRUE(item->isEnabled());

    CRecordingSink sink;
    WhenModal<CAccountingMethodDlg>([](CAccountingMethodDlg* dlg) {
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("设置核算方法"));
        // No account book exists beside the year file yet, so the field shows a search pattern
        // instead of a path.
        EXPECT_EQ(dlg->BookEdit()->text(), QStringLiteral(".\\*.CWD"));
        EXPECT_TRUE(dlg->BookEdit()->isReadOnly());
        EXPECT_TRUE(dlg->OptionBox(1)->isChecked());
        EXPECT_FALSE(dlg->OptionBox(9)->isChecked());
        EXPECT_FALSE(dlg->OptionBox(CAccountingMethod::StockWatchOnBills)->isVisible());
        // Box 9 is off at the start and gets switched on, while box 3 is switched off. The options
        // are read back from the database below, not from the dialog.
        dlg->OptionBox(9)->click();
        dlg->OptionBox(3)->click();
        dlg->OkButton()->click();
    });
    item->trigger();
    // The message about the missing book is a notice: the options are stored and the change is
    // logged all the same.
    EXPECT_EQ(sink.Texts(), QStringList{"“.\\*.CWD”\n\n上述路径或账簿文件不存在，请打开会计账簿文件检查！"});
    CAccountingMethod stored;
    stored.Load(Db());
    EXPECT_TRUE(stored.IsOn(CAccountingMethod::CostPerWarehouse));
    EXPECT_FALSE(stored.IsOn(CAccountingMethod::SalesIncludeTax));
    EXPECT_EQ(m_log, QStringList{"707:设置、修改核算方法"});

    // With the book beside the year file: its path, and no message.
    const QString path = m_dir.file(QStringLiteral("2005.CWD"));
    {
        CDaoDatabase book;
        // The book needs no content, just a file with the right name and these two tables. The
        // enclosing block ends the database object before the dialog looks for the book.
        book.Create(path);
        book.Execute(QStringLiteral("Create Table Subt (KNO Char(14))"));
        book.Execute(QStringLiteral("Create Table CerDir (CER Char(4))"));
    }
    // Drops the notice from the first dialog, so that the final check speaks for the second one
    // alone.
    sink.Clear();
    CAccountingMethodDlg dlg(Db(), frame);
    dlg.show();
    EXPECT_EQ(dlg.BookEdit()->text(), QFileInfo(path).absoluteFilePath());
    EXPECT_TRUE(dlg.OptionBox(9)->isChecked());
    dlg.OkButton()->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(sink.Texts().isEmpty());
}

TEST_F(InventorySettingsUiTest, AFailedStoreOfTheOptionsKeepsTheDialogAndTheOldOptions)
{
    ASSERT_TRUE(StartInventory(QStringLiteral("102")));
    CAccountingMethodDlg dlg(Db());
    dlg.show();
    // The trigger makes an insert into group 1 fail in the middle of storing. If the old rows were
    // removed first and not restored, the options would be lost.
    Db()->Execute(QStringLiteral("Create Trigger fail Before Insert On SysCsTab When New.CS = 1 "
                                 "Begin Select Raise(Abort, 'disk full'); End"));
    CRecordingSink sink;
    dlg.OptionBox(2)->click();
    dlg.OkButton()->click();
    EXPECT_TRUE(dlg.isVisible());
    // The last message must be the error. The size is asserted first because last() may not be
    // called on an empty list.
    ASSERT_EQ(sink.Messages().size(), 2);
    EXPECT_EQ(sink.Messages().last().icon, MsgIcon::Error);
    CAccountingMethod stored;
    stored.Load(Db());
    EXPECT_TRUE(stored.IsOn(CAccountingMethod::CostIncludesTax));
    // One row with this name means that the failed store neither lost the old option nor left a
    // second copy of it.
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From SysCsTab Where CS = 1 And CSNA = '存货成本含税吗'")), 1);
    EXPECT_TRUE(m_log.isEmpty());
}

TEST_F(InventorySettingsUiTest, DataFormatsChangeCountsAndCaptions)
{
    CKvMainFrm* frame = StartInventory(QStringLiteral("102"));
    ASSERT_TRUE(frame);
    QAction* item = SettingsItem(*frame, CommandId::DataFormat);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->text(), QStringLiteral("数据格式..."));
    ASSERT_TRUE(item->isEnabled());

    QStringList captions;
    WhenModal<CDataFormatDlg>([&](CDataFormatDlg* dlg) {
        CFormatParamList* params = dlg->ParamList();
        CFormatItemList* items = dlg->ItemList();
        EXPECT_EQ(params->ItemCount(), 13);
        EXPECT_EQ(Column(params).first(), QStringLiteral("存货仓库说明项数"));
        EXPECT_EQ(Column(items), (QStringList{"地址", "电话", "仓管员"}));
        EXPECT_FALSE(dlg->CountEdit()->isVisible());
        for (int command : {CommandId::New, CommandId::Open, CommandId::Delete, CommandId::EditCopy, CommandId::EditCut,
                            CommandId::EditPaste})
            EXPECT_FALSE(params->IsCommandEnabled(command)) << command;

        // Ctrl+M edits the count; Enter stores it and the captions follow.
        const auto setCount = [&](const QString& count) {
            UiTest::Key(params->DetailsView(), Qt::Key_M, Qt::ControlModifier);
            EXPECT_TRUE(dlg->CountEdit()->isVisible());
            EXPECT_EQ(dlg->CountCaption()->text(), QStringLiteral("存货仓库说明项数"));
            dlg->CountEdit()->clear();
            UiTest::Type(dlg->CountEdit(), count);
            UiTest::Key(dlg->CountEdit(), Qt::Key_Return);
            EXPECT_FALSE(dlg->CountEdit()->isVisible());
            captions << Column(items).join(u',');
        };
        setCount(QStringLiteral("1"));
        // Going from 1 to 5 keeps the first caption and fills up with numbered ones, 参数 1 to 参数 4.
        // The captions dropped when the count went from 3 to 1 do not come back.
        setCount(QStringLiteral("5"));
        EXPECT_EQ(params->ItemText(0, 1), QStringLiteral("5"));
        // The editor takes one digit; OK stores and the dialog stays.
        UiTest::Key(params->DetailsView(), Qt::Key_M, Qt::ControlModifier);
        // The editor shows 5 at this point. The typed 1 replaces it and the 2 is no longer
        // accepted, so the count becomes 1 and not 12.
        UiTest::Type(dlg->CountEdit(), QStringLiteral("12"));
        EXPECT_EQ(dlg->CountEdit()->text(), QStringLiteral("1"));
        dlg->OkButton()->click();
        // While the count is being edited, OK finishes that edit instead of closing the dialog.
        EXPECT_TRUE(dlg->isVisible());
        captions << Column(items).join(u',');

        // Another count shows its own captions.
        params->SelectRow(2);
        captions << Column(items).join(u',');
        dlg->reject();
    });
    item->trigger();
    EXPECT_EQ(captions, (QStringList{"地址", "地址,参数 1,参数 2,参数 3,参数 4", "地址", "调拨价,批发价,零售价"}));
    EXPECT_EQ(m_log, (QStringList{"705:修改数据格式：存货仓库说明项数:3->1", "705:修改数据格式：存货仓库说明项数:1->5",
                                  "705:修改数据格式：存货仓库说明项数:5->1"}));

    // Not while a document is open, nor without the right.
    SetActiveChildFrameProbe([] { return true; });
    // The probe alone does not change the menu; the states of the commands are worked out anew by
    // Refresh.
    frame->Commands().Refresh();
    EXPECT_FALSE(item->isEnabled());
    // The probe is set through a free function and could outlast this test, so it is cleared again
    // for the tests that follow.
    SetActiveChildFrameProbe({});
}

TEST_F(InventorySettingsUiTest, ACaptionIsRenamedInPlace)
{
    ASSERT_TRUE(StartInventory(QStringLiteral("102")));
    CDataFormatDlg dlg(Db());
    dlg.show();
    CFormatItemList* items = dlg.ItemList();
    // Renames one row through the list's in-place editor. The ASSERT inside leaves just this
    // lambda, so the test itself goes on after a failure here.
    const auto rename = [&](int row, const QString& text) {
        items->SelectRow(row);
        UiTest::Key(items->DetailsView(), Qt::Key_M, Qt::ControlModifier);
        auto* editor = items->DetailsView()->viewport()->findChild<QLineEdit*>();
        ASSERT_TRUE(editor);
        editor->setText(text);
        UiTest::Key(editor, Qt::Key_Return);
        // Lets queued events run, so that work the view leaves to the event loop after Enter is
        // done before the next rename or the check of the list.
        QApplication::processEvents();
    };
    rename(1, QStringLiteral("手机"));
    // Two names that must be refused: an empty one, and one of 51 characters. Both rows keep their
    // old captions and no log line is written for them.
    rename(2, QString());
    rename(0, QString(51, QChar(u'址')));
    EXPECT_EQ(Column(items), (QStringList{"地址", "手机", "仓管员"}));
    // The caption in row 1 is stored as entry 1 of group 10, so entries are counted from 0 like
    // the rows.
    EXPECT_EQ(DaoSelectString(Db(), QStringLiteral("Select CSVAL From SysCsTab Where CS = 10 And CSN = 1")),
              QStringLiteral("手机"));
    EXPECT_EQ(m_log, QStringList{"705:修改数据格式参数值：电话->手机"});
}

TEST_F(InventorySettingsUiTest, TheBillPriceKindIsTheOpenFilesOwn)
{
    CKvMainFrm* frame = StartInventory(QStringLiteral("102"));
    ASSERT_TRUE(frame);
    QAction* item = SettingsItem(*frame, CommandId::BillPriceKind);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->text(), QStringLiteral("开单价种(&P)..."));
    ASSERT_TRUE(item->isEnabled());

    WhenModal<CBillPriceKindDlg>([](CBillPriceKindDlg* dlg) {
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("设置开单价种"));
        CPriceKindList* list = dlg->List();
        EXPECT_EQ(Column(list), (QStringList{"调拨价", "批发价", "零售价"}));
        EXPECT_TRUE(Checked(list).isEmpty());
        // At most one row is checked.
        ClickCheck(list, 1);
        // Checking row 2 takes the check off row 1, so just the last one clicked remains.
        ClickCheck(list, 2);
        EXPECT_EQ(Checked(list), QStringList{"零售价"});
        QStringList menu;
        for (QAction* a : list->PrepareContextMenu()->actions())
            if (!a->isSeparator())
                menu << a->text();
        EXPECT_EQ(menu.first(), QStringLiteral("全选(&A)\tCtrl+A"));
        dlg->OkButton()->click();
    });
    item->trigger();
    // The kind is stored as the row number in text form: 2 stands for the third row, 零售价.
    EXPECT_EQ(DaoSelectString(Db(), QStringLiteral("Select CSVAL From SysCsTab Where CS = 1 And CSN = 10")),
              QStringLiteral("2"));
    EXPECT_EQ(m_log, QStringList{"706:设置开单价种：零售价"});

    // Another year file proposes its own kind, none; back again, the first one's.
    const QString first = m_login.file;
    m_login.file = m_dir.file(QStringLiteral("2006.chd"));
    // The copy is made after the kind was stored, so it carries the 2 as well. It is set to -1, no
    // kind, below to make the two files differ.
    QFile::copy(first, m_login.file);
    {
        CDaoDatabase other;
        other.Open(m_login.file);
        other.Execute(QStringLiteral("Update SYSTAB Set PY = 2006"));
        other.Execute(QStringLiteral("Update SysCsTab Set CSVAL = '-1' Where CS = 1 And CSN = 10"));
    }
    // Opens the copy first and then the original again. The return shows that the kind is read
    // from the file at login and not kept from the file opened before.
    for (const QString& file : {m_login.file, first}) {
        m_login.file = file;
        ASSERT_TRUE(KvRelogin(*m_app));
        CBillPriceKindDlg dlg(Db());
        EXPECT_EQ(Checked(dlg.List()), file == first ? QStringList{"零售价"} : QStringList{}) << file.toStdString();
    }
}

TEST_F(InventorySettingsUiTest, TheSettingsNeedTheirRights)
{
    // Operator 104 lacks the rights for these three settings, unlike operator 102 in the tests
    // above.
    CKvMainFrm* frame = StartInventory(QStringLiteral("104"));
    ASSERT_TRUE(frame);
    for (int command : {CommandId::DataFormat, CommandId::BillPriceKind, CommandId::AccountingMethod}) {
        QAction* item = SettingsItem(*frame, command);
        ASSERT_TRUE(item) << command;
        EXPECT_FALSE(item->isEnabled()) << command;
        // Runs the command directly, past the disabled menu item: the right is checked on
        // execution too, not just in how the menu looks.
        EXPECT_FALSE(frame->Commands().Execute(command)) << command;
    }
}
