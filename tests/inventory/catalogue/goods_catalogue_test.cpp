/*
 * Checks how catalogue nodes are stored, listed and formatted, and how an item's opening balance
 * is written. Nodes go in through GoodsEntry::Store, which takes the new state, the old state and
 * a flag that is true for a new node; the rows are then read back with SQL or through
 * GoodsCatalogue. The other tests cover the price and amount texts, the check of a month range and
 * the removal of a zero balance.
 */
#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "inventory/catalogue/ch_subt.h"
#include "inventory/catalogue/goods_catalogue.h"
#include "inventory/catalogue/goods_entry.h"
#include "inventory/catalogue/opening_balance.h"
#include "inventory_fixture.h"

#include <gtest/gtest.h>

namespace {

class GoodsCatalogueTest : public InventoryYearTest
{
protected:
    CChSubt Node(const QString& code, const QString& name, bool item, double tax = 0)
    {
        CChSubt n(code);
        n.SetName(name);
        n.SetText(CChSubt::kIsGoods, item ? QStringLiteral("1") : QStringLiteral("0"));
        n.SetDouble(CChSubt::kTaxRate, tax);
        return n;
    }
    QStringList Codes(const CKvDataArray& rows)
    {
        QStringList codes;
        for (const CKvData& r : rows)
            codes << r.Text(CChSubt::kCode);
        return codes;
    }
};

} // namespace

TEST_F(GoodsCatalogueTest, ClassTaxRatePassesDownOnlyWhenItMoved)
{
    CChSubt none;
    for (CChSubt n : {Node("1", "食品", false, 17), Node("1-1", "苹果", true, 17), Node("1-2", "干果", false, 17),
                      Node("1-2-1", "核桃", true, 17)})
        ASSERT_TRUE(GoodsEntry::Store(n, none, true, db));
    EXPECT_EQ(Rows("Select KNO, TAXRATE From CH Order By KNO"), (QStringList{"1|17", "1-1|17", "1-2|17", "1-2-1|17"}));

    CChSubt old = Node("1", "食品", false, 17);
    CChSubt tiny = Node("1", "食品", false, 17.00005);
    ASSERT_TRUE(GoodsEntry::Store(tiny, old, false, db));
    // The rate moved by only 0.00005, too little to pass down. The class row itself no longer
    // equals 17, which leaves its three descendants.
    EXPECT_EQ(Count("Select Count(*) From CH Where TAXRATE = 17"), 3);

    // A failure while the subtree takes the rate leaves the class as it was.
    CChSubt lower = Node("1", "食品", false, 13);
    // Fails at the deepest node, when other rows may already hold 13; the count of zero below
    // shows that the class and its subtree are undone together.
    Exec("Create Trigger fail Before Update On CH When New.KNO = '1-2-1' Begin Select Raise(Abort, 'injected'); End");
    EXPECT_ANY_THROW(GoodsEntry::Store(lower, tiny, false, db));
    Exec("Drop Trigger fail");
    EXPECT_EQ(Count("Select Count(*) From CH Where TAXRATE = 13"), 0);

    // The old state is still tiny, because the failed call stored nothing.
    ASSERT_TRUE(GoodsEntry::Store(lower, tiny, false, db));
    EXPECT_EQ(Rows("Select KNO, TAXRATE From CH Order By KNO"), (QStringList{"1|13", "1-1|13", "1-2|13", "1-2-1|13"}));
}

TEST_F(GoodsCatalogueTest, FilterIsLiteralAndRowsFormatTheirNumbers)
{
    CChSubt none;
    for (CChSubt n : {Node("1", "食品", false), Node("1-1", "苹果%", true, 13), Node("2", "果_酱", true)})
        ASSERT_TRUE(GoodsEntry::Store(n, none, true, db));
    CKvDataArray rows;
    GoodsCatalogue::ReadRows(QString(), QStringLiteral("%"), &rows, db);
    // Read as a pattern, "%" would match every name; taken literally it finds only the item whose
    // name contains it.
    EXPECT_EQ(Codes(rows), QStringList{"1-1"});
    GoodsCatalogue::ReadRows(QString(), QStringLiteral("_"), &rows, db);
    EXPECT_EQ(Codes(rows), QStringList{"2"});
    GoodsCatalogue::ReadRows(QString(), QStringLiteral("果"), &rows, db);
    EXPECT_EQ(Codes(rows), (QStringList{"1-1", "2"}));
    GoodsCatalogue::ReadRows(QString(), QString(), &rows, db);
    // Without a filter only the top level is listed, whereas the filter "果" also found "1-1" below
    // "1".
    EXPECT_EQ(Codes(rows), (QStringList{"1", "2"}));

    // The price is amount divided by quantity with two to four decimals: 25 / 10 gives "2.50", 10
    // / 3 gives "3.3333". A zero or negative quantity gives an empty text. GoodsEntry::PriceText
    // keeps four decimals throughout.
    EXPECT_EQ(GoodsCatalogue::UnitPriceText(10, 25), "2.50");
    EXPECT_EQ(GoodsCatalogue::UnitPriceText(3, 10), "3.3333");
    EXPECT_EQ(GoodsCatalogue::UnitPriceText(-10, 25), "");
    EXPECT_EQ(GoodsCatalogue::UnitPriceText(0, 25), "");
    EXPECT_EQ(GoodsEntry::PriceText(10, 25), "2.5000");
    EXPECT_EQ(GoodsEntry::PriceText(-10, 25), "");
    EXPECT_EQ(GoodsEntry::AmountText(2.5, 10), "25.00");
    EXPECT_TRUE(GoodsEntry::IsTaxRateValid(100));
    EXPECT_FALSE(GoodsEntry::IsTaxRateValid(100.01));
    EXPECT_FALSE(GoodsEntry::IsTaxRateValid(-0.01));
    EXPECT_EQ(GoodsCatalogue::TotalText(1234.5), QStringLiteral("合计: ") + QStringLiteral("         1,234.50"));
}

TEST_F(GoodsCatalogueTest, PeriodMonths)
{
    // The result is 0 for a valid range, 1 when the first month is wrong and 2 when the second is
    // wrong or lies before the first. Only a valid range is rewritten to two digits, "3" becoming
    // "03"; otherwise both texts stay as typed.
    const struct
    {
        const char* from;
        const char* to;
        int bad;
        const char* fromAfter;
        const char* toAfter;
    } cases[] = {
        {"1", "12", 0, "01", "12"}, {"5", "3", 2, "5", "3"}, {"", "3", 1, "", "3"},
        {"13", "3", 1, "13", "3"},  {"3", "", 2, "3", ""},   {"3", "3", 0, "03", "03"},
    };
    for (const auto& c : cases) {
        QString from = QString::fromLatin1(c.from);
        QString to = QString::fromLatin1(c.to);
        EXPECT_EQ(GoodsCatalogue::CheckMonths(&from, &to), c.bad) << c.from << "-" << c.to;
        EXPECT_EQ(from, c.fromAfter);
        EXPECT_EQ(to, c.toAfter);
    }
}

TEST_F(GoodsCatalogueTest, AZeroBalanceRemovesTheOpeningRow)
{
    CChSubt none;
    CChSubt item = Node("1", "苹果", true);
    ASSERT_TRUE(GoodsEntry::Store(item, none, true, db));
    GoodsEntry::Balance b;
    b.warehouse = QStringLiteral("01");
    b.item = QStringLiteral("1");
    b.quantity = 10;
    b.amount = 25;
    GoodsEntry::WriteBalance(b, db);
    CStockValue v;
    ASSERT_TRUE(v.ReadOpening(QStringLiteral("01"), QStringLiteral("1"), db));
    EXPECT_EQ(v.m_dAmount, 25);
    // Quantity and amount are both zero here, and the row must be gone, not stored with zeros.
    b.quantity = 0;
    b.amount = 0;
    GoodsEntry::WriteBalance(b, db);
    EXPECT_FALSE(v.ReadOpening(QStringLiteral("01"), QStringLiteral("1"), db));
}
