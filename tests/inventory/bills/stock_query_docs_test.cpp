/*
 * Opens the stock status form and the limit and price queries without windows and compares the
 * cells they show with a small known stock. The fixture registers the two document types, adds
 * limits and movements to the inherited catalogue, and answers both prompts from its members
 * statusCode and query. A test sets those members before it opens a form, since the prompt reads
 * them during opening. Cells are then read by column id, so the expectations do not depend on
 * column positions.
 */
#include "ledger_fixture.h"

#include "fake_inventory_ui.h"
#include "forms/form_column.h"
#include "inventory/bills/ledger_kinds.h"
#include "inventory/bills/stock_query_docs.h"
#include "inventory/catalogue/price_limit.h"

#include <gtest/gtest.h>

// Stock limits: 1-2-5 (10 to 20, twice set), 1-2-7 (5 to 8), 2 (3 to 6);
// prices for 1-10 only. Stock: 1-2-5 exactly 10 (the low limit), 1-2-7
// 9 (high), 2 none.
class StockQueryTest : public LedgerTest
{
protected:
    void InstallKinds() override
    {
        InstallKind<CKvonGdNumWaringDoc>(TEMPLATE_STOCK_STATUS);
        InstallKind<CKvonGdNumSerchDoc>(TEMPLATE_LIMIT_QUERY);
    }
    void SetUp() override
    {
        // The year file and the catalogue come from the base class and must exist before limits
        // and movements refer to them.
        LedgerTest::SetUp();
        Limit("1-2-5", "20260101", 1, 30);
        // The later date takes over as the setting in use, so 1-2-5 is judged by 10 to 20 and the
        // January limits remain as an unused setting.
        Limit("1-2-5", "20260301", 10, 20);
        Limit("1-2-7", "20260101", 5, 8);
        Limit("2", "20260101", 3, 6);
        // The first line has no YW and is an opening row; the second is a receipt in warehouse 02,
        // so the status has to look beyond warehouse 01.
        AddAll({{"", "", 1, 1, "01", "1-2-5", 1, 10, 100}, {"0", "000001", 2, 1, "02", "1-2-7", 1, 9, 90}});
        // The lambdas capture the fixture, not the present values, so a code set later in a test
        // still reaches the prompt. Returning true means the prompt was answered.
        ui.askCode = [this](CDaoDatabase*, int mode, QString& code) {
            askedMode = mode;
            code = statusCode;
            return true;
        };
        ui.askStockQuery = [this](CKvonGdNumSerchDoc&, CKvonGdNumSerchDoc::Query& q) {
            q = query;
            return true;
        };
    }
    // Stores one dated setting, low value first, and then refreshes which of the item's settings
    // is in use. Without the second call the tests could not rely on the newest one.
    void Limit(const char* item, const char* date, double low, double high)
    {
        CPriceLimit values;
        values.m_dValues = {low, high};
        CPriceLimit::InsertSetting(kStockLimits, QString::fromLatin1(item), QString::fromLatin1(date), values, db);
        CPriceLimit::UpdateInUse(kStockLimits, QString::fromLatin1(item), db);
    }
    // A hidden column gives "-" for every row, so it cannot be mistaken for empty cells.
    QStringList Column(CKvDoc* doc, int id)
    {
        QStringList cells;
        for (int r = 0; r < doc->GetRowCount(); ++r)
            cells << Cell(doc, r, id);
        return cells;
    }

    CFakeInventoryUi ui;
    QString statusCode;
    // Starts at a value the status form does not pass, so reading -2 proves that the prompt ran.
    int askedMode = 0;
    CKvonGdNumSerchDoc::Query query;
};

TEST_F(StockQueryTest, StatusListsTheLimitsInUseOfTheSubtree)
{
    using S = CKvonGdNumWaringDoc;
    CKvDoc* doc = OpenForm(TEMPLATE_STOCK_STATUS, 0);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(askedMode, -2);
    // 1-10 has no limits and is missing; 1-2-5 appears once although it has two settings.
    EXPECT_EQ(Column(doc, S::Code), (QStringList{"1-2-5", "1-2-7", "2"}));
    // Equal to a limit is normal; no movement gives an empty quantity.
    EXPECT_EQ(Column(doc, S::Status), (QStringList{"正常", "偏高", "偏低"}));
    // One digit per row in list order: 0 normal, 2 high, 1 low.
    EXPECT_EQ(static_cast<S*>(doc)->StatusMarks(), QStringLiteral("021"));
    EXPECT_EQ(Cell(doc, 2, S::Quantity), QString());
    EXPECT_EQ(Cell(doc, 0, S::Low).toDouble(), 10);
    EXPECT_EQ(Cell(doc, 0, S::Name), QStringLiteral("螺钉"));
    doc->OnCloseDocument();

    // A class code narrows the list to the items below it, which drops item 2.
    statusCode = QStringLiteral("1-2");
    doc = OpenForm(TEMPLATE_STOCK_STATUS, 0);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(Column(doc, S::Code), (QStringList{"1-2-5", "1-2-7"}));
    // The answer given in the prompt is kept as the query string of the template.
    EXPECT_EQ(doc->GetDocTemplate()->m_aQueryStrings, QStringList{"1-2"});
}

TEST_F(StockQueryTest, StatusNoteColumnsNameTheUnusedOnesByNumber)
{
    SetList(11, {"规格", "产地", "颜色"});
    CKvDoc* doc = OpenForm(TEMPLATE_STOCK_STATUS, 0);
    ASSERT_NE(doc, nullptr);
    QStringList names;
    // The note columns are those with ids from FirstNote on. There are ten, and the seven without
    // a caption show their position, starting with 4.
    for (const CFormColumn& c : doc->FormTemplate().m_aColumns)
        if (c.Id() >= CKvonGdNumWaringDoc::FirstNote)
            names << c.Name();
    EXPECT_EQ(names, (QStringList{"规格", "产地", "颜色", "第4栏(未用)", "第5栏(未用)", "第6栏(未用)", "第7栏(未用)",
                                  "第8栏(未用)", "第9栏(未用)", "第10栏(未用)"}));
    EXPECT_EQ(Cell(doc, 0, CKvonGdNumWaringDoc::FirstNote), QStringLiteral("规格1-2-5"));
}

TEST_F(StockQueryTest, LimitQueryListsInUseOrEveryDatedSettingOfAnItem)
{
    using Q = CKvonGdNumSerchDoc;
    // The untouched query asks for the settings in use of all items.
    CKvDoc* doc = OpenForm(TEMPLATE_LIMIT_QUERY, Q::Limits);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(Column(doc, Q::Code), (QStringList{"1-2-5", "1-2-7", "2"}));
    EXPECT_EQ(Column(doc, Q::State), (QStringList{"在使用", "在使用", "在使用"}));
    doc->OnCloseDocument();

    query.code = QStringLiteral("1-2-5");
    query.inUse = 0;
    query.allSettings = 1;
    doc = OpenForm(TEMPLATE_LIMIT_QUERY, Q::Limits);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(Column(doc, Q::Date), (QStringList{"20260101", "20260301"}));
    EXPECT_EQ(Column(doc, Q::State), (QStringList{"未使用", "在使用"}));
    EXPECT_EQ(Cell(doc, 1, Q::High).toDouble(), 20);
    doc->OnCloseDocument();

    // Opened with a code by a caller: its settings in use, without asking.
    doc = OpenForm(TEMPLATE_LIMIT_QUERY, Q::Limits, {QStringLiteral("1-2")});
    ASSERT_NE(doc, nullptr);
    // The prompt's query still holds 1-2-5 with all settings, so getting two items in use shows
    // that the passed code was used instead.
    EXPECT_EQ(Column(doc, Q::Code), (QStringList{"1-2-5", "1-2-7"}));
}

TEST_F(StockQueryTest, LimitQueryRefusals)
{
    using Q = CKvonGdNumSerchDoc;
    struct Case { int kind; int all; const char* code; const char* refusal; };
    // All settings may be asked for a single item only, so a class or no code is refused. 1-10
    // exists without limits and 9 does not exist, yet both get the same message. 1-2-5 has limits
    // but no price. An empty refusal means the query is accepted.
    const Case cases[] = {
        {Q::Limits, 1, "1-2", "不允许对一个存货类组进行所有高低储量控制的查询！"},
        {Q::Limits, 1, "", "不允许对一个存货类组进行所有高低储量控制的查询！"},
        {Q::Prices, 1, "1", "不允许对一个存货类组进行所有价格的查询！"},
        {Q::Limits, 0, "1-10", "该代码不是存货代码或尚未设置存货高低储量控制！"},
        {Q::Limits, 0, "9", "该代码不是存货代码或尚未设置存货高低储量控制！"},
        {Q::Prices, 0, "1-2-5", "该代码不是存货代码或尚未设置存货销售价格！"},
        {Q::Limits, 0, "1", ""},
        {Q::Limits, 1, "1-2-5", ""},
    };
    for (const Case& c : cases) {
        Q::Query q;
        q.allSettings = c.all;
        // Exactly one of the two options is set in each case.
        q.inUse = 1 - c.all;
        q.code = QString::fromLatin1(c.code);
        EXPECT_EQ(Q::CheckQuery(c.kind, q, db), QString::fromUtf8(c.refusal)) << c.code;
    }
    // No price set in the whole year file: the price query does not open.
    CRecordingSink sink;
    // The refusal comes while opening, so the result is null and the reason is found only in the
    // recorded message.
    EXPECT_EQ(OpenForm(TEMPLATE_LIMIT_QUERY, Q::Prices), nullptr);
    EXPECT_EQ(sink.Last(), QStringLiteral("本年度尚未设置销售价格！"));
}

TEST_F(StockQueryTest, PriceQueryHasAColumnPerPriceKind)
{
    // The captions must be stored before the form opens, as its price columns are made from them.
    SetList(12, {"批发价", "零售价"});
    CPriceLimit prices;
    prices.m_dValues = {12.5, 15};
    CPriceLimit::InsertSetting(kSalePrices, QStringLiteral("1-10"), QStringLiteral("20260201"), prices, db);
    CPriceLimit::UpdateInUse(kSalePrices, QStringLiteral("1-10"), db);
    CKvDoc* doc = OpenForm(TEMPLATE_LIMIT_QUERY, CKvonGdNumSerchDoc::Prices);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->FormTemplate().sFna, QStringLiteral("存货售价表"));
    // Two price kinds add two columns to four others, and none of the six is hidden.
    EXPECT_EQ(doc->FormTemplate().m_aColumns.size(), 6);
    EXPECT_EQ(doc->Columns().ShownCount(), 6);
    // FirstPrice + 1 is the second price kind, so it must show the second stored value.
    EXPECT_EQ(Cell(doc, 0, CKvonGdNumSerchDoc::FirstPrice + 1).toDouble(), 15);
}
