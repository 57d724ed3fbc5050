/*
 * Checks the balance queries against a small ledger of goods lines with figures that can be added
 * up by hand. One query returns a row of totals for each item or class, along with a node carrying
 * its name and catalogue details; the other returns totals for each month or day with a running
 * balance. Lines before the start date form the opening, and later ones count as receipts, issues
 * and sales. Each test narrows the same base query and may add lines of its own first. The last
 * test looks at the indexes that such reads use.
 */
#include "ledger_fixture.h"

#include "inventory/bills/balance_queries.h"
#include "inventory/catalogue/ch_subt.h"
#include "inventory/catalogue/inventory_tables.h"

#include <gtest/gtest.h>

using namespace BalanceQueries;
using R = ClassifiedBalanceRow;
using D = DatedTurnoverRow;

namespace {

// Type -1 means all types. Starting on 1 February puts the January lines into the opening balance.
BalanceQuery Year(int type = -1)
{
    BalanceQuery q;
    q.type = type;
    q.start = QStringLiteral("20260201");
    q.end = QStringLiteral("20261231");
    return q;
}

QStringList Codes(const QList<R>& rows)
{
    QStringList codes;
    for (const R& r : rows)
        codes << r.code;
    return codes;
}

} // namespace

class BalanceQueriesTest : public LedgerTest
{
protected:
    void SetUp() override
    {
        LedgerTest::SetUp();
        // The fields are type, bill number, month, day, warehouse, item, direction (1 in, -1 out),
        // quantity and cost amount. The sale also gives its sales amount, 160 against a cost of
        // 96. The trailing "1" of the 1-10 receipt is its party. The opening balance has an empty
        // type.
        AddAll({
            {"", "", 1, 1, "01", "1-2-5", 1, 10, 100},           // opening balance
            {"0", "000001", 1, 15, "01", "1-2-5", 1, 5, 60},     // before the start date
            {"0", "000002", 3, 5, "01", "1-2-5", 1, 20, 240},    // receipt
            {"1", "000001", 3, 5, "02", "1-2-5", -1, 8, 96, 160}, // sale
            {"3", "000001", 4, 9, "01", "1-2-7", -1, 0, 7},      // issue with no quantity
            {"0", "000003", 4, 9, "01", "1-10", 1, 4, 12, 0, 0, "1"},
            {"4", "000001", 5, 1, "01", "9-9", 1, 1, 1},         // a code the catalogue lacks
        });
    }
};

TEST_F(BalanceQueriesTest, GoodsModeSumsEachItemAndAddsUnknownCodesLast)
{
    QList<R> rows;
    QList<ClassifiedNode> nodes;
    // The first flag drops rows without data and the second selects the mode with one row per
    // item. The return value is the number of rows, here the four catalogue items and the unknown
    // 9-9.
    ASSERT_EQ(QueryClassifiedBalances(db, Year(), false, true, &rows, &nodes), 5);
    // Codes follow text order in this mode, so 1-10 comes before 1-2-5.
    EXPECT_EQ(Codes(rows), (QStringList{"1-10", "1-2-5", "1-2-7", "2", "9-9"}));
    // Rows and nodes run in parallel: the same index means the same item.
    ASSERT_EQ(nodes.size(), rows.size());
    EXPECT_EQ(nodes[4].name, QStringLiteral("未定义"));
    EXPECT_EQ(nodes[1].name, QStringLiteral("螺钉"));
    EXPECT_DOUBLE_EQ(nodes[1].referenceCost, 1.5);
    EXPECT_DOUBLE_EQ(nodes[1].taxRate, 17);
    EXPECT_TRUE(nodes[1].notes.isEmpty());
    // The notes asked for.
    QueryClassifiedBalances(db, Year(), false, true, &rows, &nodes, 2);
    // Asking for two notes gives two strings for a catalogue item, even where the second is empty,
    // but none for the unknown code.
    EXPECT_EQ(nodes[1].notes, (QStringList{"规格1-2-5", ""}));
    EXPECT_EQ(nodes[4].notes, QStringList());

    const R& screw = rows[1];
    EXPECT_TRUE(screw.hasData);
    // Each group holds quantity, unit price and amount at offsets 0, 1 and 2. The opening joins
    // both January lines: 10 + 5 = 15 in quantity and 100 + 60 = 160 in amount.
    EXPECT_DOUBLE_EQ(screw.values[R::Opening], 15);
    EXPECT_DOUBLE_EQ(screw.values[R::Opening + 2], 160);
    EXPECT_DOUBLE_EQ(screw.values[R::Opening + 1], 160.0 / 15);
    EXPECT_DOUBLE_EQ(screw.values[R::Receipts], 20);
    EXPECT_DOUBLE_EQ(screw.values[R::Receipts + 1], 12);
    // A sale counts twice: as an issue at its cost of 96, and under sales at 160, which over 8
    // pieces gives a price of 20.
    EXPECT_DOUBLE_EQ(screw.values[R::Issues + 2], 96);
    EXPECT_DOUBLE_EQ(screw.values[R::Sales], 8);
    EXPECT_DOUBLE_EQ(screw.values[R::Sales + 2], 160);
    EXPECT_DOUBLE_EQ(screw.values[R::Sales + 1], 20);
    // Closing takes the issue at cost: 15 + 20 - 8 = 27 and 160 + 240 - 96 = 304.
    EXPECT_DOUBLE_EQ(screw.values[R::Closing], 27);
    EXPECT_DOUBLE_EQ(screw.values[R::Closing + 2], 304);

    // No quantity: the amount stays, the unit price is 0.
    EXPECT_DOUBLE_EQ(rows[2].values[R::Issues + 2], 7);
    EXPECT_DOUBLE_EQ(rows[2].values[R::Issues + 1], 0);
    // Item 2 has no lines at all; it is listed only because empty rows were kept.
    EXPECT_FALSE(rows[3].hasData);

    // Removing the empty rows keeps the unknown code: it has data.
    ASSERT_EQ(QueryClassifiedBalances(db, Year(), true, true, &rows, &nodes), 4);
    EXPECT_EQ(Codes(rows), (QStringList{"1-10", "1-2-5", "1-2-7", "9-9"}));
}

TEST_F(BalanceQueriesTest, LowerLevelModeGroupsByTheNextSegmentInNumericOrder)
{
    Add({"0", "000009", 6, 1, "01", "1", 1, 2, 2}); // a line on the class itself
    BalanceQuery q = Year();
    q.item = QStringLiteral("1");
    QList<R> rows;
    QList<ClassifiedNode> nodes;
    ASSERT_EQ(QueryClassifiedBalances(db, q, false, false, &rows, &nodes), 3);
    // Here segments compare as numbers, so 1-2 precedes 1-10. The line booked on class 1 itself
    // has no next segment and appears last as "1-", with the name for undefined.
    EXPECT_EQ(Codes(rows), (QStringList{"1-2", "1-10", "1-"}));
    EXPECT_EQ(nodes[2].name, QStringLiteral("未定义"));
    EXPECT_EQ(nodes[0].name, QStringLiteral("紧固件"));
    // Group 1-2 unites 1-2-5 and 1-2-7, whose issues cost 96 and 7.
    EXPECT_DOUBLE_EQ(rows[0].values[R::Issues + 2], 96 + 7);
    EXPECT_DOUBLE_EQ(rows[0].values[R::Closing + 2], 160 + 240 - 96 - 7);

    // The top level: classes and items by their number.
    ASSERT_EQ(QueryClassifiedBalances(db, Year(), false, false, &rows, &nodes), 3);
    // The first segment decides at the top: all codes beginning with 1 fall together, and 9-9
    // appears as 9.
    EXPECT_EQ(Codes(rows), (QStringList{"1", "2", "9"}));
}

TEST_F(BalanceQueriesTest, FiltersByTypeWarehouseAndParty)
{
    QList<R> rows;
    QList<ClassifiedNode> nodes;
    // A type drops the opening rows from the opening balance.
    BalanceQuery purchases = Year(0);
    QueryClassifiedBalances(db, purchases, true, true, &rows, &nodes);
    ASSERT_EQ(Codes(rows), (QStringList{"1-10", "1-2-5"}));
    // Only the purchase of 15 January is left; the opening line of 10 has an empty type and does
    // not match type 0.
    EXPECT_DOUBLE_EQ(rows[1].values[R::Opening], 5);

    purchases.party = QStringLiteral("1");
    QueryClassifiedBalances(db, purchases, true, true, &rows, &nodes);
    // Only the 1-10 receipt carries party 1, so 1-2-5 drops out.
    EXPECT_EQ(Codes(rows), (QStringList{"1-10"}));

    // The party is ignored for moves and for every type.
    for (int type : {-1, 4}) {
        BalanceQuery q = Year(type);
        q.party = QStringLiteral("1");
        q.warehouse = QStringLiteral("01");
        QueryClassifiedBalances(db, q, true, true, &rows, &nodes);
        // The 9-9 line has no party, so finding it shows that the party was not applied.
        EXPECT_TRUE(Codes(rows).contains(QStringLiteral("9-9"))) << type;
    }
    BalanceQuery second = Year();
    second.warehouse = QStringLiteral("02");
    QueryClassifiedBalances(db, second, true, true, &rows, &nodes);
    // The sale is the only line booked in warehouse 02.
    EXPECT_EQ(Codes(rows), (QStringList{"1-2-5"}));
}

TEST_F(BalanceQueriesTest, DatedRowsRunTheBalanceFromTheOpeningRow)
{
    BalanceQuery q = Year();
    q.item = QStringLiteral("1-2-5");
    QList<D> out;
    // With false the rows are months, with true days. Only periods with lines get a row, so after
    // the opening there is just March.
    ASSERT_EQ(QueryDatedTurnover(db, q, false, &out), 2);
    EXPECT_EQ(out[0].label, QStringLiteral("期初"));
    EXPECT_DOUBLE_EQ(out[0].values[D::Balance], 15);
    EXPECT_DOUBLE_EQ(out[0].values[D::Balance + 2], 160);
    EXPECT_EQ(out[1].label, QStringLiteral("03"));
    EXPECT_DOUBLE_EQ(out[1].values[D::Balance], 15 + 20 - 8);
    EXPECT_DOUBLE_EQ(out[1].values[D::Balance + 2], 160 + 240 - 96);
    EXPECT_DOUBLE_EQ(out[1].values[D::Sales + 1], 20);

    // Daily labels: the day inside one month, month.day across months.
    Add({"1", "000002", 3, 20, "01", "1-2-5", -1, 1, 12, 30});
    q.start = QStringLiteral("20260301");
    q.end = QStringLiteral("20260331");
    out.clear();
    QueryDatedTurnover(db, q, true, &out);
    QStringList labels;
    for (const D& r : out)
        labels << r.label;
    EXPECT_EQ(labels, (QStringList{"期初", "05", "20"}));
    q.end = QStringLiteral("20260430");
    out.clear();
    QueryDatedTurnover(db, q, true, &out);
    // value() returns an empty row when the index is out of range, so a short result fails the
    // comparison instead of crashing.
    EXPECT_EQ(out.value(1).label, QStringLiteral("03.05"));
}

TEST_F(BalanceQueriesTest, WithoutAnOpeningTheFirstBalanceIsTheFirstTurnover)
{
    BalanceQuery q = Year(3); // requisitions only: nothing before the start
    QList<D> out;
    // The only type 3 line is the April issue with quantity 0 and amount 7. No opening row is
    // made, and the balance starts at -7 with a unit price of 0.
    ASSERT_EQ(QueryDatedTurnover(db, q, false, &out), 1);
    EXPECT_EQ(out[0].label, QStringLiteral("04"));
    EXPECT_DOUBLE_EQ(out[0].values[D::Balance + 2], -7);
    EXPECT_DOUBLE_EQ(out[0].values[D::Balance + 1], 0);
}

TEST_F(BalanceQueriesTest, AnOlderFileGetsTheLineIndexesThatServeDatesAndItems)
{
    Exec(QStringLiteral("Drop Index ix_P31"));
    Exec(QStringLiteral("Drop Index ix_P32"));
    // Run on a database that already has its tables; it must put back the two dropped indexes and
    // keep ix_P3, which makes three.
    InventoryTables::CreateOrUpgrade(db);
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From sqlite_master Where type = 'index' And "
                                   "name In ('ix_P3', 'ix_P31', 'ix_P32')")),
              3);
    // A date range and an item read by index, not by a scan of the lines.
    const QStringList byDate = Rows(QStringLiteral("Explain Query Plan Select Sum(NU) From P3 "
                                                   "Where PT >= '20260301' And PT <= '20260331' And ifnull(YW, '') <> ''"));
    // SQLite names the index it picks in the plan text, so a search for the name is enough. The
    // plan is printed if the check fails.
    EXPECT_TRUE(byDate.join(u' ').contains(QStringLiteral("ix_P32"))) << byDate.join(u' ').toStdString();
    const QStringList byItem = Rows(QStringLiteral("Explain Query Plan Select NU From P3 Where KNO = '1-2-5' "
                                                   "And PTT >= '01' And PTT <= '12' Order By PT, GNO, -F, Rn"));
    EXPECT_TRUE(byItem.join(u' ').contains(QStringLiteral("ix_P31"))) << byItem.join(u' ').toStdString();
}
