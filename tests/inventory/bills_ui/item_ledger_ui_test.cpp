#include "ledger_ui_fixture.h"

#include "inventory/bills/kvon_goods_doc.h"
#include "inventory/bills/ledger_kinds.h"
#include "inventory/bills_ui/item_ledger_query_dlg.h"
#include "inventory/bills_ui/kvon_goods_view.h"
#include "inventory/bills_ui/marked_cell_color.h"
#include "ui/edit/mask_edit.h"

#include <QComboBox>
#include <QPushButton>

#include <gtest/gtest.h>

TEST_F(LedgerUiTest, ItemLedgerOpensFromTheTemplateBoxForAnItemOnly)
{
    CKvTemplateList* list = StartOnInventoryTab();
    ASSERT_NE(list, nullptr);
    CRecordingSink sink;
    bool asked = false;
    WhenModal<CItemLedgerQueryDlg>([&](CItemLedgerQueryDlg* dlg) {
        asked = true;
        EXPECT_EQ(dlg->StartMonth()->currentText(), QStringLiteral("01"));
        EXPECT_EQ(dlg->EndMonth()->currentText(), QStringLiteral("12"));
        // A class is refused and the dialog stays.
        dlg->ItemEdit()->setText(QStringLiteral("1"));
        dlg->findChild<QPushButton*>(QStringLiteral("ok"))->click();
        EXPECT_EQ(sink.Last(), QStringLiteral("“1”不是存货代码！"));
        EXPECT_TRUE(dlg->isVisible());
        dlg->ItemEdit()->setText(QStringLiteral("1-1"));
        dlg->findChild<QPushButton*>(QStringLiteral("ok"))->click();
    });
    OpenEntry(list, QStringLiteral("存货明细账"));
    ASSERT_TRUE(asked);
    const QList<CKvDoc*> docs = Documents(TEMPLATE_ITEM_LEDGER);
    ASSERT_EQ(docs.size(), 1);
    CKvDoc* doc = docs.first();
    // Opening, March's purchase and sale, their month total and the year.
    ASSERT_EQ(doc->GetRowCount(), 5);
    EXPECT_EQ(Cell(doc, 0, CKvonGoodsDoc::Abstract), QStringLiteral("期 初 余 额"));
    EXPECT_EQ(Cell(doc, 4, CKvonGoodsDoc::BalanceQuantity).toDouble(), 120);
    auto* view = dynamic_cast<CKvonGoodsView*>(ViewOf(doc));
    ASSERT_NE(view, nullptr);
    const int amount = doc->GetShownColumnIndex(CKvonGoodsDoc::BalanceAmount);
    EXPECT_EQ(view->GetCellTextColor(amount, 0, FormArea::kText), kMarkedCellColor);
    EXPECT_NE(view->GetCellTextColor(amount, 1, FormArea::kText), kMarkedCellColor);

    const QStringList pages = PrintToPdf(doc);
    if (!pages.isEmpty()) {
        EXPECT_TRUE(pages.first().contains(QStringLiteral("存货明细账")));
        EXPECT_TRUE(pages.first().contains(QStringLiteral("螺钉")));
        EXPECT_TRUE(pages.first().contains(QStringLiteral("000001")));
    }
}

TEST_F(LedgerUiTest, TheBillsOpenTheLedgerOfARowsItemWithoutAsking)
{
    ASSERT_NE(StartOnInventoryTab(), nullptr);
    CKvDoc* doc = OpenItemLedger(QStringLiteral("2"), QStringLiteral("01"));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetRowCount(), 2);
    EXPECT_EQ(Cell(doc, 0, CKvonGoodsDoc::BillNumber), QStringLiteral("000002"));
    // A class asks for the item; cancelled, nothing opens.
    WhenModal<CItemLedgerQueryDlg>([](CItemLedgerQueryDlg* dlg) { dlg->reject(); });
    EXPECT_EQ(OpenItemLedger(QStringLiteral("1"), QString()), nullptr);
}
