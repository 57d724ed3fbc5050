/*
 * Runs two stock queries through the program's real windows on the fixture's 2005 year file: the
 * status list, which colours stock outside its limits, and the limit query, whose dialog turns
 * down some requests. Limits are written to the database, an answer to the modal dialog is queued,
 * and then the entry is opened by name. The checks read the resulting document, its view and a PDF
 * printed from it.
 */
#include "ledger_ui_fixture.h"

#include "inventory/bills/ledger_kinds.h"
#include "inventory/bills/stock_query_docs.h"
#include "inventory/bills_ui/stock_query_views.h"
#include "inventory/catalogue/price_limit.h"
#include "inventory/catalogue_ui/code_query_dlg.h"
#include "ui/edit/mask_edit.h"

#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {
// The setting is inserted before the in-use state is updated for the item; the limit query below
// then shows it as in use.
void Limit(CDaoDatabase* db, const char* item, double low, double high)
{
    CPriceLimit values;
    values.m_dValues = {low, high};
    CPriceLimit::InsertSetting(kStockLimits, QString::fromLatin1(item), QStringLiteral("20050101"), values, db);
    CPriceLimit::UpdateInUse(kStockLimits, QString::fromLatin1(item), db);
}
} // namespace

TEST_F(LedgerUiTest, StockStatusOpensThroughTheCodeQueryAndColoursLowAndHigh)
{
    CKvTemplateList* list = StartOnInventoryTab();
    ASSERT_NE(list, nullptr);
    Limit(Db(), "1-1", 200, 300); // stock 120: low
    Limit(Db(), "2", 1, 2);       // stock 4: high
    // Queued before OpenEntry, because the Enter key sent there brings up the dialog modally and
    // the call returns only after it is closed.
    WhenModal<CCodeQueryDlg>([](CCodeQueryDlg* dlg) { dlg->findChild<QPushButton*>(QStringLiteral("ok"))->click(); });
    OpenEntry(list, QStringLiteral("存货储量状态"));
    const QList<CKvDoc*> docs = Documents(TEMPLATE_STOCK_STATUS);
    ASSERT_EQ(docs.size(), 1);
    CKvDoc* doc = docs.first();
    ASSERT_EQ(doc->GetRowCount(), 2);
    auto* view = dynamic_cast<CKvonGdNumWaringView*>(ViewOf(doc));
    ASSERT_NE(view, nullptr);
    const int status = doc->GetShownColumnIndex(CKvonGdNumWaringDoc::Status);
    // Row 0 is item 1-1: 100 + 50 - 30 = 120, under its low limit of 200. Row 1 is item 2: 4 in
    // stock, over its high limit of 2. The calls take the column first, then the row.
    EXPECT_EQ(view->GetCellTextColor(status, 0, FormArea::kText), KvRgb(0, 0, 255));
    EXPECT_EQ(view->GetCellTextColor(status, 1, FormArea::kText), KvRgb(255, 0, 0));
    // The colour belongs to the status cell alone; another column of the same row keeps the view's
    // normal text colour.
    EXPECT_EQ(view->GetCellTextColor(0, 1, FormArea::kText), view->GetAreaTextColor(FormArea::kText));
    const QStringList pages = PrintToPdf(doc);
    if (!pages.isEmpty()) {
        EXPECT_TRUE(pages.first().contains(QStringLiteral("存货储量状况表")));
        EXPECT_TRUE(pages.first().contains(QStringLiteral("偏低")));
    }
}

TEST_F(LedgerUiTest, LimitQueryRefusesAllSettingsOfAClassAndListsTheInUseOnes)
{
    CKvTemplateList* list = StartOnInventoryTab();
    ASSERT_NE(list, nullptr);
    CRecordingSink sink;
    // Nothing set yet: refused before any dialog.
    OpenEntry(list, QStringLiteral("存货储量查询"));
    EXPECT_EQ(sink.Last(), QStringLiteral("本年度尚未设置储量控制！"));
    EXPECT_TRUE(Documents(TEMPLATE_LIMIT_QUERY).isEmpty());

    Limit(Db(), "1-1", 200, 300);
    Limit(Db(), "1-2", 1, 2);
    WhenModal<CGdNumSerchDlg>([&](CGdNumSerchDlg* dlg) {
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("存货储量查询"));
        EXPECT_TRUE(dlg->InUseButton()->isChecked());
        EXPECT_EQ(dlg->InUseButton()->text(), QStringLiteral("仅查询“在使用”的设置"));
        dlg->AllButton()->click();
        dlg->CodeEdit()->setText(QStringLiteral("1"));
        dlg->findChild<QPushButton*>(QStringLiteral("ok"))->click();
        // Code 1 is a class, so asking for all its settings is refused and the dialog stays open
        // for a second try.
        EXPECT_EQ(sink.Last(), QStringLiteral("不允许对一个存货类组进行所有高低储量控制的查询！"));
        EXPECT_TRUE(dlg->isVisible());
        dlg->InUseButton()->click();
        dlg->findChild<QPushButton*>(QStringLiteral("ok"))->click();
    });
    OpenEntry(list, QStringLiteral("存货储量查询"));
    const QList<CKvDoc*> docs = Documents(TEMPLATE_LIMIT_QUERY);
    ASSERT_EQ(docs.size(), 1);
    CKvDoc* doc = docs.first();
    // With in-use settings only, class 1 is accepted and yields its items 1-1 and 1-2, one row
    // each.
    ASSERT_EQ(doc->GetRowCount(), 2);
    EXPECT_EQ(Cell(doc, 1, CKvonGdNumSerchDoc::Code), QStringLiteral("1-2"));
    EXPECT_EQ(Cell(doc, 1, CKvonGdNumSerchDoc::State), QStringLiteral("在使用"));
    const QStringList pages = PrintToPdf(doc);
    if (!pages.isEmpty()) {
        EXPECT_TRUE(pages.first().contains(QStringLiteral("存货储量表")));
        // The date stands at its own place on the head row, left of the page
        // number, and the page number stays within the paper.
        const QList<QList<PdfWord>> words = PdfPageWords(m_dir.file(QStringLiteral("out.pdf")));
        ASSERT_FALSE(words.isEmpty());
        QRectF date, page;
        for (const PdfWord& w : words.first()) {
            if (w.text == QStringLiteral("第") && page.isNull())
                page = w.box;
            if (w.text.startsWith(QStringLiteral("20")) && w.text.endsWith(QStringLiteral("年")) && date.isNull())
                date = w.box;
        }
        // A null rectangle has its right edge at 0, so without this check a missing date could
        // pass the comparison below.
        ASSERT_FALSE(date.isNull());
        ASSERT_FALSE(page.isNull());
        EXPECT_LT(date.right(), page.left());
    }
}
