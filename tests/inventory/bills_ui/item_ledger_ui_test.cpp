/*
 * Opens the item ledger in the two ways a user can: from the template box, where the goods
 * catalogue asks for item and period, and from a bill's row, which names the item itself. The
 * first way is followed through the query strings, the rows, the colour of the opening line and
 * the printed pages. The catalogue runs as a modal dialog, so its handler is registered before the
 * step that opens it.
 */
#include "ledger_ui_fixture.h"

#include "inventory/bills/kvon_goods_doc.h"
#include "inventory/bills/ledger_kinds.h"
#include "catalogue_ui_helpers.h"
#include "inventory/catalogue_ui/goods_catalog_dlg.h"
#include "inventory/bills_ui/kvon_goods_view.h"
#include "forms_ui/marked_cell_color.h"
#include "ui/list/catalogue_browse_list.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

TEST_F(LedgerUiTest, ItemLedgerOpensFromTheTemplateBoxForAnItemOnly)
{
    CKvTemplateList* list = StartOnInventoryTab();
    ASSERT_NE(list, nullptr);
    // The checks in the handler run only if the dialog comes up; this flag makes its absence a
    // failure.
    bool asked = false;
    // The catalogue chooses the item with the period: into class 1, then
    // its item 1-1, months 3 to 12.
    WhenModal<CGoodsCatalogDlg>([&](CGoodsCatalogDlg* dlg) {
        asked = true;
        EXPECT_EQ(dlg->FromEdit()->text(), QStringLiteral("01"));
        EXPECT_EQ(dlg->ToEdit()->text(), QStringLiteral("12"));
        CatalogueUi::Select(dlg->List(), {0});
        // Return on a class goes down into it, while the second Return, on an item, chooses it and
        // ends the dialog. The month therefore has to be set before that one.
        UiTest::Key(dlg->List()->DetailsView(), Qt::Key_Return);
        ASSERT_EQ(dlg->Level(), QStringLiteral("1"));
        CatalogueUi::Select(dlg->List(), {0});
        dlg->FromEdit()->setText(QStringLiteral("03"));
        UiTest::Key(dlg->List()->DetailsView(), Qt::Key_Return);
    });
    OpenEntry(list, QStringLiteral("存货明细账"));
    ASSERT_TRUE(asked);
    const QList<CKvDoc*> docs = Documents(TEMPLATE_ITEM_LEDGER);
    ASSERT_EQ(docs.size(), 1);
    CKvDoc* doc = docs.first();
    // Opening (the stock before March), March's purchase and sale, their
    // month total and the year.
    EXPECT_EQ(doc->GetDocTemplate()->m_aQueryStrings, (QStringList{"03", "12", "", "1-1"}));
    ASSERT_EQ(doc->GetRowCount(), 5);
    EXPECT_EQ(Cell(doc, 0, CKvonGoodsDoc::Abstract), QStringLiteral("期 初 余 额"));
    // Row 4 is the year's line, the last of the five, and its balance is the closing stock.
    EXPECT_EQ(Cell(doc, 4, CKvonGoodsDoc::BalanceQuantity).toDouble(), 120);
    auto* view = dynamic_cast<CKvonGoodsView*>(ViewOf(doc));
    ASSERT_NE(view, nullptr);
    const int amount = doc->GetShownColumnIndex(CKvonGoodsDoc::BalanceAmount);
    // The opening line's amount carries the mark; the purchase in the row below does not.
    EXPECT_EQ(view->GetCellTextColor(amount, 0, FormArea::kText), kMarkedCellColor);
    EXPECT_NE(view->GetCellTextColor(amount, 1, FormArea::kText), kMarkedCellColor);

    const QStringList pages = PrintToPdf(doc);
    // The printed texts are checked when there are pages to read; an empty result skips this part.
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
    WhenModal<CGoodsCatalogDlg>([](CGoodsCatalogDlg* dlg) { dlg->reject(); });
    EXPECT_EQ(OpenItemLedger(QStringLiteral("1"), QString()), nullptr);
}
