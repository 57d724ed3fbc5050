/*
 * Runs the directory dialog of goods bills over three stored purchases and reads back what its
 * list shows. The dialog is built from a row of query strings, and its list keeps the filters,
 * fills itself and carries out the commands, so the tests act on the list or on the filter boxes
 * and then compare the bill numbers in list order. Message boxes, modal loops and the party picker
 * are replaced by recorders or handlers, which have to be in place before the step that calls
 * them.
 */
#include "../bills/bills_fixture.h"

#include "core/app/message_sink.h"
#include "core/session/command_ids.h"
#include "inventory/bills_ui/goods_bill_dir_dlg.h"
#include "inventory/bills_ui/goods_bill_dir_list.h"
#include "inventory/bills_ui/goods_bill_pickers.h"
#include "inventory/bills_ui/inventory_ui_services.h"
#include "when_modal.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace {


// Purchases of March and April by "101" and "102", one confirmed.
class GoodsBillDirDlgTest : public BillsTest
{
protected:
    void SetUp() override
    {
        BillsTest::SetUp();
        PutBill(BILL_PURCHASE, "000001", "20260310", "101", "1", {Line("01", "1-1", 1, 1, 1)});
        PutBill(BILL_PURCHASE, "000002", "20260405", "102", "2-1", {Line("01", "1-1", 1, 1, 1)});
        PutBill(BILL_PURCHASE, "000003", "20260312", "101", "1", {Line("01", "1-1", 1, 1, 1)});
        // Confirmed after it is stored, so 000003 has 101 as keeper: the receipt filters tell it
        // apart by that, and deletion refuses it although 101 wrote it.
        CGoodsBillHeader::SetKeeper(BILL_PURCHASE, QStringLiteral("000003"), true, QStringLiteral("101"), db);
    }
    void GiveRights(std::initializer_list<const char*> codes)
    {
        // Clearing first makes the call set the rights instead of adding to them: after
        // GiveRights({"0720"}) the operator holds 0720 and, if it was there, 0001. The environment
        // then has to load them again.
        Exec(QStringLiteral("Delete From PWR Where OPNO = '101' And PWR <> '0001'"));
        for (const char* code : codes)
            Exec(QStringLiteral("Insert Into PWR (OPNO, PWR) Values ('101', ?)"), {QString::fromLatin1(code)});
        app.GetEnv().LoadRights();
    }
    static QStringList Numbers(CGoodsBillDirList* list)
    {
        QStringList out;
        for (int r = 0; r < list->ItemCount(); ++r)
            out << list->NumberAt(r);
        return out;
    }
    static QStringList MenuTexts(CGoodsBillDirList* list)
    {
        QStringList texts;
        // A greyed entry gets a leading "-", so one string tells both presence and state. The text
        // is cut at the tab, which keeps shortcuts out of the comparison.
        for (QAction* a : list->PrepareContextMenu()->actions())
            if (!a->isSeparator())
                texts << (a->isEnabled() ? QString() : QStringLiteral("-")) + a->text().section(u'\t', 0, 0);
        return texts;
    }
};

} // namespace

TEST_F(GoodsBillDirDlgTest, QueryStringsSetTheFiltersAndTheSelection)
{
    // The strings hold the bill number first, then the month, the biller and, in the fifth place,
    // the party.
    const QStringList strings{"000003", "03", "", "", "", "0", "0"};
    CGoodsBillDirDlg dlg(BILL_PURCHASE, strings, QStringLiteral("购货单"), app.Session());
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("购货单"));
    // Entry 0 stands for all months, so month 03 is entry 3. The April bill 000002 drops out, and
    // 000003 becomes row 1.
    EXPECT_EQ(dlg.MonthBox()->currentIndex(), 3);
    EXPECT_EQ(Numbers(dlg.List()), (QStringList{"000001", "000003"}));
    EXPECT_EQ(dlg.List()->GetFirstSelected(), 1);
    EXPECT_EQ(dlg.List()->ColumnCount(), 6); // no header notes

    // All months; then the biller 102 only.
    dlg.MonthBox()->setCurrentIndex(0);
    // Setting the index from code does not emit activated, which Qt keeps for a choice by the
    // user, so the test emits it to have the list filled again.
    dlg.MonthBox()->activated(0);
    EXPECT_EQ(Numbers(dlg.List()).size(), 3);
    const int item = dlg.BillerBox()->findText(QStringLiteral("102"), Qt::MatchStartsWith);
    // findText gives -1 when nothing matches, and a biller has to stand behind entry 0.
    ASSERT_GT(item, 0);
    dlg.BillerBox()->setCurrentIndex(item);
    dlg.BillerBox()->activated(item);
    EXPECT_EQ(Numbers(dlg.List()), QStringList{"000002"});

    // OK needs exactly one row.
    dlg.List()->ClearSelection();
    EXPECT_FALSE(dlg.CheckInput());
    dlg.List()->SelectRow(0);
    ASSERT_TRUE(dlg.CheckInput());
    QStringList back = strings;
    // The state is written over the strings the dialog was opened with: the month goes from 03 to
    // empty for all months, the biller becomes 102, and the chosen number replaces 000003.
    dlg.State().ToStrings(back, dlg.Chosen().m_sGNo);
    EXPECT_EQ(back, (QStringList{"000002", "", "102", "", "", "0", "0"}));
}

TEST_F(GoodsBillDirDlgTest, ContextMenuByKindAndTheReceiptRight)
{
    CGoodsBillDirDlg purchase(BILL_PURCHASE, {}, QStringLiteral("购货单"), app.Session());
    purchase.List()->SelectRow(0);
    QStringList texts = MenuTexts(purchase.List());
    EXPECT_TRUE(texts.contains(QStringLiteral("显示未作会计凭证的单据")));
    EXPECT_TRUE(texts.contains(QStringLiteral("-收发手续的确认与取消")));
    for (const char* gone : {"剪切(&T)", "复制(&C)", "粘贴(&P)", "新增(&N)...", "修改(&S)..."}) {
        // Both spellings are looked for, since a greyed entry would pass the first check alone.
        EXPECT_FALSE(texts.contains(QString::fromUtf8(gone)));
        EXPECT_FALSE(texts.contains(QStringLiteral("-") + QString::fromUtf8(gone)));
    }
    // With the right of receipts and issues the keeper confirms.
    GiveRights({"0720"});
    // The dialog was opened before the right was given, so the command's state has to follow the
    // rights as they are now.
    EXPECT_TRUE(purchase.List()->IsCommandEnabled(CommandId::ChangeReceipt));
    purchase.List()->RunCommand(CommandId::ChangeReceipt);
    EXPECT_EQ(purchase.List()->ItemText(0, 4), QStringLiteral("101"));

    // The receipt filters toggle against each other.
    purchase.List()->RunCommand(CommandId::ShowUnconfirmedBills);
    // 000001 was confirmed just above and 000003 in SetUp, which leaves 000002.
    EXPECT_EQ(Numbers(purchase.List()), QStringList{"000002"});
    purchase.List()->RunCommand(CommandId::ShowConfirmedBills);
    EXPECT_EQ(Numbers(purchase.List()), (QStringList{"000001", "000003"}));
    EXPECT_EQ(purchase.List()->State().receipt, CGoodsBillFilter::Confirmed);

    // A move has neither a party nor vouchers.
    CGoodsBillDirDlg move(BILL_MOVE, {}, QStringLiteral("移库单"), app.Session());
    EXPECT_FALSE(MenuTexts(move.List()).contains(QStringLiteral("显示未作会计凭证的单据")));
    EXPECT_TRUE(move.PartyText()->isHidden());
    EXPECT_TRUE(move.PartyButton()->isHidden());
    EXPECT_EQ(move.List()->ColumnCount(), 4);
}

TEST_F(GoodsBillDirDlgTest, DeletingOwnBillsWritesTheLogAndListsTheRefused)
{
    // The sink has to exist before the command runs; it takes the question and the refusal in
    // place of message boxes, and the deletion goes ahead.
    CRecordingSink sink;
    CGoodsBillDirDlg dlg(BILL_PURCHASE, {}, QStringLiteral("购货单"), app.Session());
    for (int r = 0; r < 3; ++r)
        dlg.List()->SelectRow(r);
    dlg.List()->RunCommand(CommandId::Delete);
    // 000002 is another's, 000003 confirmed.
    EXPECT_EQ(Numbers(dlg.List()), (QStringList{"000002", "000003"}));
    EXPECT_EQ(m_log.lines, QStringList{"709:删除：000001 "});
    EXPECT_EQ(sink.Texts(), (QStringList{"真的要删除此单据吗？", "下列单据不能删除：\n\n\t  000002  000003"}));

    // Nothing deletable: told so, nothing logged.
    dlg.List()->ClearSelection();
    // Row 0 is 000002 by now, a bill of 102, so selecting it alone greys the command.
    dlg.List()->SelectRow(0);
    EXPECT_FALSE(dlg.List()->IsCommandEnabled(CommandId::Delete));
}

TEST_F(GoodsBillDirDlgTest, TheDocumentOpensTheBillChosenInTheDirectory)
{
    CInventoryUiServices ui;
    // ui is declared before the object that installs it and is therefore destroyed after it.
    KvScopedUiServices<IInventoryUiServices> installed(ui);
    WhenModal<CGoodsBillDirDlg>([](CGoodsBillDirDlg* dlg) {
        // The directory opens on the current business month, March.
        EXPECT_EQ(Numbers(dlg->List()), (QStringList{"000001", "000003"}));
        dlg->List()->ClearSelection();
        dlg->List()->SelectRow(1);
        dlg->accept();
        // If accept is refused the dialog stays open and OpenForm would wait in its modal loop for
        // good; reject ends it and lets the checks below fail.
        if (dlg->isVisible())
            dlg->reject();
    });
    CKvonDocDj* doc = static_cast<CKvonDocDj*>(m_template->OpenForm(Entry(BILL_PURCHASE), 1, false, false));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->BillHeader().m_sGNo, QStringLiteral("000003"));
    EXPECT_EQ(doc->QueryStrings().value(0), QStringLiteral("000003"));
}

TEST_F(GoodsBillDirDlgTest, ThePartyFilterIsPickedFromTheCatalogueAndTakesItsSubtree)
{
    QStringList asked;
    GoodsBillPickers::Hooks hooks;
    // The stub notes the type and code it was given and answers with group 2. Its return value
    // tells the dialog whether to take that code.
    hooks.party = [&asked](CDaoDatabase*, int type, QString& code, bool picking, QWidget*) {
        asked << QStringLiteral("%1:%2").arg(type).arg(code);
        code = QStringLiteral("2");
        return picking;
    };
    const GoodsBillPickers::Hooks previous = GoodsBillPickers::SetHooks(hooks);
    CGoodsBillDirDlg dlg(BILL_PURCHASE, {"", "", "", "", "2-1", "0", "0"}, QStringLiteral("购货单"), app.Session());
    EXPECT_EQ(dlg.PartyText()->text(), QStringLiteral("2-1 乙厂"));
    EXPECT_EQ(Numbers(dlg.List()), QStringList{"000002"});
    dlg.PartyButton()->click();
    GoodsBillPickers::SetHooks(previous);
    // The browser starts at the filter's group.
    EXPECT_EQ(asked, QStringList{"0:2"});
    EXPECT_EQ(dlg.PartyText()->text(), QStringLiteral("2 乙组"));
    // The bill's party is 2-1, not 2, so it is found because the filter takes in what lies under
    // the group.
    EXPECT_EQ(Numbers(dlg.List()), QStringList{"000002"});
    // An unknown party filter is dropped.
    CGoodsBillDirDlg unknown(BILL_PURCHASE, {"", "", "", "", "9", "0", "0"}, QStringLiteral("购货单"), app.Session());
    EXPECT_EQ(unknown.PartyText()->text(), QString());
    EXPECT_EQ(Numbers(unknown.List()).size(), 3);
}

TEST_F(GoodsBillDirDlgTest, BillsOfTheSameVoucherAreListedOnce)
{
    // Two bills share voucher 03 and 0007, shown as 03_0007 in the last column, while 000003 keeps
    // none.
    Exec(QStringLiteral("Update GDDIR Set TT = '03', CER = '0007', OP3 = '101' Where GNO In ('000001', '000002')"));
    CGoodsBillDirDlg dlg(BILL_PURCHASE, {}, QStringLiteral("购货单"), app.Session());
    dlg.List()->SelectRow(2);
    // 000003 is on no voucher.
    EXPECT_FALSE(dlg.List()->IsCommandEnabled(CommandId::ShowSameVoucherBills));
    dlg.List()->ClearSelection();
    dlg.List()->SelectRow(0);
    ASSERT_TRUE(dlg.List()->IsCommandEnabled(CommandId::ShowSameVoucherBills));
    dlg.List()->RunCommand(CommandId::ShowSameVoucherBills);
    EXPECT_EQ(Numbers(dlg.List()), (QStringList{"000001", "000002"}));
    EXPECT_EQ(dlg.List()->ItemText(0, 5), QStringLiteral("03_0007"));
    // The next fill lists every bill again.
    dlg.List()->Fill();
    EXPECT_EQ(Numbers(dlg.List()).size(), 3);
}
