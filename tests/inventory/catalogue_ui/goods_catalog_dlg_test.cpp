/*
 * Exercises the goods catalogue window in its three uses, maintenance, opening balances and
 * picking, together with the editor it opens for an entry. Tests work through key presses and
 * button clicks, then compare the visible rows, the database and the log lines gathered in m_log.
 * Menu commands run modal dialogs, so a WhenModal callback has to be registered before the call
 * that opens the dialog, and nested callbacks serve the editors opened from within. Some tests
 * build the dialog directly instead, which lets them choose the starting code and mode. Operator
 * 102 has the rights for both catalogue and balances.
 */
#include "accounts_ui/customer_catalog_dlg.h"
#include "catalogue_ui_helpers.h"
#include "inventory/catalogue_ui/code_query_dlg.h"
#include "core/app/message_sink.h"
#include "core/session/command_ids.h"
#include "inventory/catalogue_ui/goods_catalog_dlg.h"
#include "inventory/catalogue_ui/goods_edit_dlg.h"
#include "inventory/catalogue_ui/goods_picker.h"
#include "qstring_printer.h"
#include "settings_ui_fixture.h"
#include "ui/edit/mask_edit.h"
#include "ui/list/catalogue_browse_list.h"
#include "ui_test_util.h"
#include "when_modal.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace CatalogueUi;

namespace {

class GoodsCatalogUiTest : public InventorySettingsUiTest
{
protected:
    void AddNodes(const QStringList& rows)
    {
        // "code|name|isGoods|cost|tax"
        for (const QString& row : rows) {
            const QStringList f = row.split(u'|');
            // CLAS is the depth of the code, counted from its dashes: "1" gives 1, "1-2" gives 2
            // and "1-2-3" gives 3. The caller must add the parent classes itself.
            Db()->Execute(QStringLiteral("Insert Into CH (CLAS, KNO, NA, ISGOODS, BEN, TAXRATE) Values (?, ?, ?, ?, ?, ?)"),
                          {int(f[0].count(u'-')) + 1, f[0], f[1], f[2], f.value(3).toDouble(), f.value(4).toDouble()});
        }
    }
    // Operator 105 holds every right but the catalogue's ("0702").
    void AddBalanceOnlyOperator()
    {
        Db()->Execute(QStringLiteral("Insert Into OPR (OPNO, NA) Values ('105', '录余额')"));
        // Copies the rights of operator 102, so the fixture's data must already hold them when
        // this is called.
        Db()->Execute(QStringLiteral("Insert Into PWR (OPNO, PWR) Select '105', PWR From PWR Where OPNO = '102' And PWR <> '0702'"));
    }
};

// Types into an editor field and leaves it.
void Fill(CMaskEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    edit->del();
    UiTest::Type(edit, text);
    // The signal is emitted by hand so that handlers for leaving the field run at once, without a
    // real change of focus. The price and amount fields of the balance editor depend on this to
    // recalculate each other.
    Q_EMIT edit->editingFinished();
}

} // namespace

TEST_F(GoodsCatalogUiTest, TheCatalogueIsBuiltLevelByLevel)
{
    CKvMainFrm* frame = StartInventory(QStringLiteral("102"));
    ASSERT_TRUE(frame);
    QAction* item = SettingsItem(*frame, CommandId::GoodsCatalog);
    ASSERT_TRUE(item && item->isEnabled());
    EXPECT_EQ(item->text(), QStringLiteral("存货目录设置..."));

    QStringList editors;
    // Set inside the callback and checked after trigger(). If the dialog never opened, the
    // expectations in the callback would be skipped and the test could pass without testing
    // anything.
    bool ran = false;
    WhenModal<CGoodsCatalogDlg>([&](CGoodsCatalogDlg* dlg) {
        ran = true;
        CCatalogBrowseList* list = dlg->List();
        QWidget* view = list->DetailsView();
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("存货目录..."));
        EXPECT_FALSE(dlg->WarehouseCombo()->isVisible());

        // Ctrl+N adds a class; the editor comes back until cancelled.
        WhenModal<CGoodsEditDlg>([&](CGoodsEditDlg* ed) {
            editors << ed->windowTitle() + u' ' + ed->Edit(1001)->text();
            EXPECT_FALSE(ed->Edit(1026)->isVisible());
            ed->Edit(1003)->setText(QStringLiteral("食品"));
            Fill(ed->Edit(1094), QStringLiteral("17"));
            // Must be in place before OK is clicked: accepting the first editor brings up the next
            // one, and that one would wait for input with nobody to close it.
            WhenModal<CGoodsEditDlg>([&](CGoodsEditDlg* again) {
                editors << again->windowTitle() + u' ' + again->Edit(1001)->text();
                again->reject();
            });
            ed->OkButton()->click();
        });
        UiTest::Key(view, Qt::Key_N, Qt::ControlModifier);
        // A row's cells are joined with "|". The 17 entered in field 1094 appears in the fifth
        // cell, and the fourth, where an item shows its 1026 value, stays blank for a class.
        EXPECT_EQ(Rows(list), QStringList{"1|食品|类组||17|||"});
        EXPECT_EQ(Selected(list), QStringList{"1"});

        // Enter goes down into the class; "&N.增存货" adds an item there.
        UiTest::Key(view, Qt::Key_Return);
        EXPECT_EQ(dlg->Level(), "1");
        EXPECT_EQ(dlg->LevelLabel()->text(), QStringLiteral("1  食品"));
        EXPECT_EQ(dlg->Button(1006)->text(), QStringLiteral("&X.后退"));
        WhenModal<CGoodsEditDlg>([&](CGoodsEditDlg* ed) {
            // Prefix() holds the fixed part of the code, "1-", and field 1001 holds just the part
            // for this level. Together they give the proposed code 1-1.
            editors << ed->windowTitle() + u' ' + ed->Prefix() + ed->Edit(1001)->text();
            // Leading zeros are dropped when the code is stored: 007 under class 1 becomes 1-7.
            // The next proposal counts on from there and is 8, although 1 to 6 are free.
            Fill(ed->Edit(1001), QStringLiteral("007"));
            ed->Edit(1003)->setText(QStringLiteral("苹果"));
            ed->Edit(1004)->setText(QStringLiteral("大"));
            Fill(ed->Edit(1026), QStringLiteral("3"));
            // Name and field 1004 are carried over from the stored item, while the tax field is
            // empty. The expected text therefore ends in a blank: the class's rate of 17 is not
            // filled in for its items.
            WhenModal<CGoodsEditDlg>([&](CGoodsEditDlg* again) {
                // The next new item starts from the one just stored.
                editors << again->windowTitle() + u' ' + again->Edit(1001)->text() + u' ' + again->Edit(1003)->text()
                               + u' ' + again->Edit(1004)->text() + u' ' + again->Edit(1094)->text();
                again->reject();
            });
            ed->OkButton()->click();
        });
        dlg->Button(1008)->click();
        EXPECT_EQ(Rows(list), QStringList{"1-7|苹果|存货|3.00||大||"});

        // Enter on an item does nothing in maintenance; Left goes back up.
        UiTest::Key(view, Qt::Key_Return);
        EXPECT_EQ(dlg->Level(), "1");
        UiTest::Key(view, Qt::Key_Left);
        EXPECT_EQ(dlg->Level(), "");
        EXPECT_EQ(Selected(list), QStringList{"1"});

        // The context menu: back and forward, the two adds.
        const QStringList menu = ContextMenu(list);
        EXPECT_TRUE(menu.contains(QStringLiteral("增存货(&N)\tCtrl+N"))) << qPrintable(menu.join(u','));
        EXPECT_TRUE(menu.contains(QStringLiteral("增类组(&Z)")));
        EXPECT_TRUE(menu.contains(QStringLiteral("-后退(&X)\t←")));
        EXPECT_TRUE(menu.contains(QStringLiteral("前进(&I)\t→")));

        // The name filter lists items from every level; "%" is a plain character.
        dlg->NameFilter()->setText(QStringLiteral("果"));
        EXPECT_EQ(Rows(list), QStringList{"1-7|苹果|存货|3.00||大||"});
        // While the filter is on, the rows come from several levels, so there is no single level
        // in which to add, paste or move. The editing commands are expected to be off as well.
        for (int command : {CommandId::New, CommandId::Modify, CommandId::Delete, CommandId::AddLeafEntry,
                            CommandId::LevelUp, CommandId::LevelDown, CommandId::EditCut, CommandId::EditCopy,
                            CommandId::EditPaste})
            EXPECT_FALSE(list->IsCommandEnabled(command)) << command;
        dlg->NameFilter()->setText(QStringLiteral("%"));
        EXPECT_EQ(list->ItemCount(), 0);
        dlg->NameFilter()->clear();

        // Deleting the only item of a level brings the user back up.
        list->SelectRow(0);
        UiTest::Key(view, Qt::Key_Right);
        Select(list, {0});
        CRecordingSink sink;
        UiTest::Key(view, Qt::Key_Delete);
        // The sink records the question and the deletion goes ahead without further input, as the
        // log at the end of the test shows.
        EXPECT_EQ(sink.Texts(), QStringList{"真的要删除吗？"});
        EXPECT_EQ(dlg->Level(), "");
        EXPECT_EQ(Selected(list), QStringList{"1"});

        dlg->Button(1006)->click();
    });
    item->trigger();
    EXPECT_TRUE(ran);
    EXPECT_EQ(editors, (QStringList{"新增类组... 1", "新增类组... 2", "新增存货... 1-1", "新增存货... 8 苹果 大 "}));
    // The cancelled editors leave no line here: two additions and one deletion are logged, under
    // number 701.
    EXPECT_EQ(m_log, (QStringList{"701:增加：1", "701:增加：1-7", "701:删除：1-7"}));
}

TEST_F(GoodsCatalogUiTest, LongClassesStayClosedAndACutBelowItselfIsRefused)
{
    CKvMainFrm* frame = StartInventory(QStringLiteral("102"));
    ASSERT_TRUE(frame);
    AddNodes({"1|甲|0", "1-2|乙|0", "1-2-3|丙|1", "1234567890123|长|0"});
    CGoodsCatalogDlg dlg(Db(), 0, QStringLiteral("1-2-"), QString(), false, false, frame);
    dlg.show();
    CCatalogBrowseList* list = dlg.List();
    // The trailing "-" is cut: the code's level is shown with it selected.
    EXPECT_EQ(dlg.Level(), "1");
    EXPECT_EQ(Selected(list), QStringList{"1-2"});

    dlg.SetLevel(QString());
    // Refill takes the codes to select afterwards. The 13-character code belongs to a class, yet
    // going down into it is disabled.
    dlg.Refill({QStringLiteral("1234567890123")});
    EXPECT_FALSE(list->IsCommandEnabled(CommandId::LevelDown));

    // A cut group pasted below itself is refused with its code.
    dlg.Refill({QStringLiteral("1")});
    UiTest::Key(list->DetailsView(), Qt::Key_X, Qt::ControlModifier);
    // Paste goes into the level on display. Moving to 1-2 puts the target inside the subtree of
    // the cut class 1, which would make the class its own descendant.
    dlg.SetLevel(QStringLiteral("1-2"));
    dlg.Refill();
    CRecordingSink sink;
    UiTest::Key(list->DetailsView(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(sink.Texts(), QStringList{"不能剪切：1"});
    // The refusal comes before anything is moved or removed, so the four rows added above are
    // still there.
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From CH")), 4);
    dlg.reject();
}

TEST_F(GoodsCatalogUiTest, EntriesAreCopiedFromAnotherYearFileAndCutsThereStay)
{
    CKvMainFrm* frame = StartInventory(QStringLiteral("102"));
    ASSERT_TRUE(frame);
    // The other year file: a copy of this one with a class and its item.
    const QString other = m_dir.file(QStringLiteral("2006.chd"));
    // Copied while CH has no entries yet, so the two rows added below are the whole catalogue of
    // the other file. The later count of 2 relies on that.
    ASSERT_TRUE(QFile::copy(m_login.file, other));
    CDaoDatabase otherDb;
    otherDb.Open(other);
    for (const auto& row : {QVariantList{1, "5", "饮料", "0"}, QVariantList{2, "5-1", "可乐", "1"}})
        otherDb.Execute(QStringLiteral("Insert Into CH (CLAS, KNO, NA, ISGOODS) Values (?, ?, ?, ?)"), row);

    // The source dialog is closed again before anything is pasted, so what was cut or copied has
    // to outlive the window it came from.
    auto copyFromOther = [&](int key) {
        CGoodsCatalogDlg source(&otherDb, 0, QString(), QString(), false, false, frame);
        source.show();
        source.List()->SelectRow(0);
        UiTest::Key(source.List()->DetailsView(), key, Qt::ControlModifier);
        source.reject();
    };
    // Uses cut, not copy, on purpose: across files a cut must act as a copy. The log line below
    // says copied, and the other file still has both rows.
    copyFromOther(Qt::Key_X);

    QAction* item = SettingsItem(*frame, CommandId::GoodsCatalog);
    ASSERT_TRUE(item);
    WhenModal<CGoodsCatalogDlg>([&](CGoodsCatalogDlg* dlg) {
        UiTest::Key(dlg->List()->DetailsView(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(Rows(dlg->List()), QStringList{"5|饮料|类组|||||"});
        EXPECT_EQ(Selected(dlg->List()), QStringList{"5"});
        dlg->reject();
    });
    item->trigger();
    // Just the class was selected in the source, but its item 5-1 comes along, which gives two
    // rows.
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From CH Where KNO Like '5%'")), 2);
    EXPECT_EQ(DaoSelectLong(&otherDb, QStringLiteral("Select Count(*) From CH")), 2);
    ASSERT_EQ(m_log.size(), 1);
    // The log names the source file and code first, then the target file and code. The code is 5
    // on both sides because it was free in the target.
    EXPECT_EQ(m_log[0], QStringLiteral("701:复制：%1 5->%2 5").arg(otherDb.GetName(), Db()->GetName()));

    // A source that is no year file with a catalogue is not opened.
    copyFromOther(Qt::Key_C);
    // The table is dropped after the copy was taken. The paste fails nevertheless, because the
    // entries are read from the source file at paste time and not when they are copied.
    otherDb.Execute(QStringLiteral("Drop Table CH"));
    CGoodsCatalogDlg dlg(Db(), 0, QString(), QString(), false, false, frame);
    dlg.show();
    CRecordingSink sink;
    UiTest::Key(dlg.List()->DetailsView(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(sink.Texts(), QStringList{QStringLiteral("打开源数据库：") + otherDb.GetName() + QStringLiteral(" 失败！")});
    dlg.reject();
}

TEST_F(GoodsCatalogUiTest, OpeningBalancesWithTheBalanceRightOnly)
{
    CKvMainFrm* frame = StartInventory(QStringLiteral("102"));
    ASSERT_TRUE(frame);
    AddNodes({"1|食品|0", "1-1|苹果|1|2|13", "1-2|梨|1"});
    AddBalanceOnlyOperator();
    // Operator 102's session is ended before 105 starts: first the main window goes, then the
    // log's work is closed. The rows added above stay in the file for the second session.
    m_frame.reset();
    CKvLog::EndWork();
    frame = StartInventory(QStringLiteral("105"));
    ASSERT_TRUE(frame);
    EXPECT_FALSE(SettingsItem(*frame, CommandId::GoodsCatalog)->isEnabled());
    QAction* item = SettingsItem(*frame, CommandId::GoodsOpening);
    ASSERT_TRUE(item && item->isEnabled());

    WhenModal<CGoodsCatalogDlg>([&](CGoodsCatalogDlg* dlg) {
        CCatalogBrowseList* list = dlg->List();
        QWidget* view = list->DetailsView();
        EXPECT_TRUE(dlg->IsOpening());
        // With opening balances the catalogue itself is read-only: the buttons with these ids are
        // off, and so is the name filter.
        for (int id : {1007, 1008, 1009, 1003})
            EXPECT_FALSE(dlg->Button(id)->isEnabled()) << id;
        EXPECT_FALSE(dlg->NameFilter()->isEnabled());
        EXPECT_EQ(dlg->WarehouseCombo()->currentText(), QStringLiteral("01_仓库(一)"));
        EXPECT_EQ(Rows(list), QStringList{"1|食品|||"});

        // Enter on a class goes down; on an item it opens the balance fields.
        UiTest::Key(view, Qt::Key_Return);
        WhenModal<CGoodsEditDlg>([&](CGoodsEditDlg* ed) {
            EXPECT_EQ(ed->windowTitle(), QStringLiteral("修改存货..."));
            // An item's own data is locked in this mode. Quantity (1057), unit price (1058) and
            // amount (1059) are the fields left to fill in.
            for (int id : {1001, 1003, 1026, 1094, 1004})
                EXPECT_FALSE(ed->Edit(id)->isEnabled()) << id;
            // The order of the fields matters. Quantity 10 and amount 25 give the price 25 / 10 =
            // 2.5000; typing the price 2.6 afterwards recalculates the amount as 10 * 2.6 = 26.00.
            Fill(ed->Edit(1057), QStringLiteral("10"));
            Fill(ed->Edit(1059), QStringLiteral("25"));
            EXPECT_EQ(ed->Edit(1058)->text(), "2.5000");
            Fill(ed->Edit(1058), QStringLiteral("2.6"));
            EXPECT_EQ(ed->Edit(1059)->text(), "26.00");
            ed->OkButton()->click();
        });
        UiTest::Key(view, Qt::Key_Return);
        EXPECT_EQ(Rows(list), (QStringList{"1-1|苹果|10|2.60|26.00", "1-2|梨|||"}));
        EXPECT_EQ(dlg->TotalLabel()->text(), QStringLiteral("合计: ") + QStringLiteral("            26.00"));

        // Negative quantity and positive amount: no unit price.
        Db()->Execute(QStringLiteral("Update P3 Set NU = -10 Where KNO = '1-1'"));
        dlg->Refill({QStringLiteral("1-1")});
        EXPECT_EQ(list->ItemText(0, 3), "");

        // At the top the class shows its subtree's amount without a quantity.
        UiTest::Key(view, Qt::Key_Left);
        // The quantity of a class is left out even though its subtree has one; just the amount
        // 26.00 is summed up.
        EXPECT_EQ(Rows(list), QStringList{"1|食品|||26.00"});
        UiTest::Key(view, Qt::Key_Return);

        // A zero balance removes the row.
        WhenModal<CGoodsEditDlg>([&](CGoodsEditDlg* ed) {
            // Empty text counts as zero here. With both quantity and amount empty, the P3 row is
            // deleted and not kept with zeros, hence the count of 0 below.
            Fill(ed->Edit(1057), QString());
            Fill(ed->Edit(1059), QString());
            ed->OkButton()->click();
        });
        Select(list, {0});
        UiTest::Key(view, Qt::Key_Return);
        EXPECT_EQ(Count(QStringLiteral("Select Count(*) From P3")), 0);

        // Back at the top the class shows its subtree's sum.
        UiTest::Key(view, Qt::Key_Left);
        EXPECT_EQ(Rows(list), QStringList{"1|食品|||"});

        // Another warehouse shows its own balances.
        Db()->Execute(QStringLiteral("Insert Into P3 (YW, CNO, KNO, F, NU, MY) Values ('0', '02', '1-2', 1, 1, 4)"));
        dlg->WarehouseCombo()->addItem(QStringLiteral("02_二库"));
        dlg->WarehouseCombo()->setCurrentIndex(1);
        // setCurrentIndex does not send activated, which Qt keeps for choices made by the user, so
        // the signal is emitted by hand for the dialog to load the other warehouse.
        Q_EMIT dlg->WarehouseCombo()->activated(1);
        EXPECT_EQ(dlg->Warehouse(), "02");
        EXPECT_EQ(Rows(list), QStringList{"1|食品|||4.00"});
        dlg->reject();
    });
    item->trigger();
    // The editor was accepted twice with the item's fields locked. Name and tax rate in CH must
    // come out of that unchanged.
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From CH Where NA = '苹果' And TAXRATE = 13")), 1);
    // Both edits are logged alike, as warehouse and code; the one that removed the balance gets no
    // wording of its own.
    EXPECT_EQ(m_log, (QStringList{"702:修改余额：01_1-1", "702:修改余额：01_1-1"}));
}

TEST_F(GoodsCatalogUiTest, NoBalanceIsEnteredWithoutAWarehouse)
{
    CKvMainFrm* frame = StartInventory(QStringLiteral("102"));
    ASSERT_TRUE(frame);
    AddNodes({"1|苹果|1"});
    // With no row left in GDLIB the dialog has no warehouse to which a balance could belong.
    Db()->Execute(QStringLiteral("Delete From GDLIB"));
    CGoodsCatalogDlg dlg(Db(), 0, QString(), QString(), false, true, frame);
    int editors = 0;
    // Replaces the modal editor with a counter. Should the dialog open an editor after all, the
    // test fails on the count instead of hanging in a modal window.
    dlg.m_runEditor = [&](CGoodsEditDlg&) { return ++editors, int(QDialog::Rejected); };
    dlg.show();
    CRecordingSink sink;
    UiTest::Key(dlg.List()->DetailsView(), Qt::Key_Return);
    EXPECT_EQ(editors, 0);
    EXPECT_EQ(sink.Texts(), QStringList{"尚未设置仓库，不能录入年初余额！"});
    dlg.reject();
}

TEST_F(GoodsCatalogUiTest, PickingAnItemWithAPeriod)
{
    CKvMainFrm* frame = StartInventory(QStringLiteral("102"));
    ASSERT_TRUE(frame);
    AddNodes({"1|食品|0", "1-1|苹果|1"});
    QString code = QStringLiteral("1-1");
    // The period is a year followed by two months: 2005, from 05 to 03. That range runs backwards,
    // so the first attempt to pick is refused and the dialog stays open.
    QString period = QStringLiteral("20050503");
    QString warehouse = QStringLiteral("01");
    CRecordingSink sink;
    WhenModal<CGoodsCatalogDlg>([&](CGoodsCatalogDlg* dlg) {
        EXPECT_EQ(Selected(dlg->List()), QStringList{"1-1"});
        EXPECT_EQ(dlg->FromEdit()->text(), "05");
        EXPECT_EQ(dlg->WarehouseCombo()->currentText(), QStringLiteral("01_仓库(一)"));
        UiTest::Key(dlg->List()->DetailsView(), Qt::Key_Return);
        EXPECT_EQ(sink.Texts(), QStringList{"无效月份！重输。"});
        EXPECT_TRUE(dlg->isVisible());
        // A month of one digit is padded in the result: from 1 to 12 in 2005 comes back as
        // 20050112.
        dlg->FromEdit()->setText(QStringLiteral("1"));
        dlg->ToEdit()->setText(QStringLiteral("12"));
        // The first entry of the combo stands for no particular warehouse, so the caller's "01" is
        // replaced by an empty string.
        dlg->WarehouseCombo()->setCurrentIndex(0);
        dlg->Button(1005)->click();
    });
    // Code, period and warehouse are passed by reference: they preset the dialog and carry the
    // choice back when the call returns true.
    ASSERT_TRUE(GoodsPicker::PickWithPeriod(Db(), frame, code, period, warehouse));
    EXPECT_EQ(code, "1-1");
    EXPECT_EQ(period, "20050112");
    EXPECT_EQ(warehouse, "");
}

TEST_F(GoodsCatalogUiTest, TheCodeQueryBrowsesTheCataloguesOfTheProgram)
{
    CKvMainFrm* frame = StartInventory(QStringLiteral("102"));
    ASSERT_TRUE(frame);
    AddNodes({"1|食品|0", "1-1|苹果|1"});
    // YW '1' matches the mode 1 used for the party query below.
    Db()->Execute(QStringLiteral("Insert Into FRD (YW, KNO, NA, ISGOODS, CLAS) Values ('1', '4', '甲', '1', 1)"));

    // No pickers are installed in this test, unlike in the code query's own test, so an enabled
    // browse button shows that the program supplies them itself.
    CCodeQueryDlg goods(Db(), QStringLiteral("1-1"), -1, frame);
    ASSERT_TRUE(goods.BrowseButton()->isEnabled());
    WhenModal<CGoodsCatalogDlg>([](CGoodsCatalogDlg* dlg) {
        // Any entry may be taken: a class too.
        EXPECT_EQ(Selected(dlg->List()), QStringList{"1-1"});
        // Left moves up from 1-1 to its class 1. Enter then takes the class as the result; in
        // maintenance the same key would have gone down into it.
        UiTest::Key(dlg->List()->DetailsView(), Qt::Key_Left);
        UiTest::Key(dlg->List()->DetailsView(), Qt::Key_Return);
    });
    goods.BrowseButton()->click();
    EXPECT_EQ(goods.CodeEdit()->text(), "1");

    CCodeQueryDlg parties(Db(), QString(), 1, frame);
    WhenModal<CCustomerCatalogDlg>([](CCustomerCatalogDlg* dlg) {
        EXPECT_EQ(dlg->Type(), 1);
        UiTest::Key(dlg->List()->DetailsView(), Qt::Key_Return);
    });
    parties.BrowseButton()->click();
    EXPECT_EQ(parties.CodeEdit()->text(), "4");
}

TEST_F(GoodsCatalogUiTest, ATaxRateAbove100IsRefused)
{
    CKvMainFrm* frame = StartInventory(QStringLiteral("102"));
    ASSERT_TRUE(frame);
    // No code is set or typed in this test. The item is stored under the code 1 that the editor
    // proposes for an empty catalogue.
    CGoodsEditSetup setup;
    setup.rights = 3;
    setup.isNew = true;
    setup.isItem = true;
    CGoodsEditDlg ed(Db(), setup, frame);
    ed.show();
    ed.Edit(1003)->setText(QStringLiteral("苹果"));
    // 100.01 lies just above the limit and 100 is the highest rate accepted, so the two attempts
    // test both sides of the boundary.
    ed.Edit(1094)->setText(QStringLiteral("100.01"));
    CRecordingSink sink;
    ed.OkButton()->click();
    EXPECT_EQ(sink.Texts(), QStringList{"税率不合理！"});
    EXPECT_TRUE(ed.isVisible());
    ed.Edit(1094)->setText(QStringLiteral("100"));
    // The same editor can be corrected and accepted after a refusal; nothing was stored by the
    // first attempt.
    ed.OkButton()->click();
    EXPECT_EQ(ed.result(), QDialog::Accepted);
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From CH Where KNO = '1' And TAXRATE = 100")), 1);
}

TEST_F(GoodsCatalogUiTest, AReferencedItemIsNotDeletedAndTheReasonIsShown)
{
    CKvMainFrm* frame = StartInventory(QStringLiteral("102"));
    ASSERT_TRUE(frame);
    AddNodes({"1|五金|0", "1-1|螺钉|1", "1-2|螺母|1"});
    // A row in GDNUM that uses the item's code is enough to block its deletion.
    Db()->Execute(QStringLiteral("Insert Into GDNUM (KNO, T, BISUSING, NU0, NU1) Values ('1-1', '20050101', '1', 1, 2)"));
    CGoodsCatalogDlg dlg(Db(), 0, QStringLiteral("1-1"), QString(), false, false, frame);
    dlg.show();
    CCatalogBrowseList* list = dlg.List();
    ASSERT_EQ(Selected(list), QStringList{"1-1"});

    CRecordingSink sink;
    UiTest::Key(list->DetailsView(), Qt::Key_Delete);
    // Two messages are expected: the question whether to delete, then the warning with the reason.
    // Asserting the size first keeps the index 1 below within range.
    ASSERT_EQ(sink.Messages().size(), 2) << qPrintable(sink.Texts().join(u','));
    EXPECT_EQ(sink.Messages()[1].icon, MsgIcon::Warning);
    EXPECT_TRUE(sink.Messages()[1].text.endsWith(QStringLiteral("已被引用，不能删除！"))) << qPrintable(sink.Last());
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From CH Where KNO = '1-1'")), 1);
    // The selection stays on the item after the refusal, so the user does not lose the place in
    // the list.
    EXPECT_EQ(Selected(list), QStringList{"1-1"});
    dlg.reject();
}
