/*
 * Books stock lines into table P3 and checks the unit costs and amounts worked out from them.
 * ComputeIssueCostSummary averages opening stock and receipts per item, or per warehouse and item
 * in warehouse mode; GetFallbackUnitCost gives a cost where there is no stock to average.
 * PriceIssueLines writes the amounts of one item, while MonthCosting::Close takes a list of prices
 * and records the month as costed. A later month starts from the amounts stored for earlier ones,
 * so those have to be priced first.
 */
#include "costing_fixture.h"

#include "core/db/dao_exception.h"
#include "core/param/sys_cs_tab.h"
#include "inventory/bills/cost_sheet.h"
#include "inventory/bills/issue_cost.h"
#include "inventory/bills/month_costing.h"

namespace {

class IssueCostTest : public CostingTest
{
protected:
    // The summary rows of a month as "warehouse item | Q c A | Q2 c2 A2".
    QStringList Summary(bool warehouseMode, const char* month, bool reopen)
    {
        QList<IssueCostRow> rows;
        // reopen decides the last three columns: false prices the issue quantity at the computed
        // cost, true sums the amounts stored in the lines and divides by the quantity.
        const int n = ComputeIssueCostSummary(warehouseMode, QString::fromLatin1(month), reopen, rows, db);
        EXPECT_EQ(n, rows.size());
        // The fields are joined as text, so an expectation also fixes the decimals: four for
        // quantities, six for costs, two for amounts. Company mode has no warehouse, and trimmed()
        // drops the space it leaves.
        QStringList out;
        for (const IssueCostRow& r : rows)
            out << QStringLiteral("%1 %2 | %3 %4 %5 | %6 %7 %8")
                       .arg(r.warehouse, r.item, r.quantity, r.unitCost, r.amount, r.issueQuantity, r.issueUnitCost,
                            r.issueAmount)
                       .trimmed();
        return out;
    }
};

TEST_F(IssueCostTest, PricingRoundsHalfAwayFromZeroInTheDatabase)
{
    struct Case
    {
        double nu;
        double cost;
        const char* amount;
    };
    // 3 * 0.125 = 0.375 gives 0.38 and -0.375 gives -0.38, away from zero on both sides. 0.0000004
    // is already 0 at six decimals, and 2 * 0.004999 = 0.009998 rounds up to a cent.
    const Case cases[] = {
        {3, 0.125, "0.38"},       {-3, 0.125, "-0.38"},  {10, 1.2345674, "12.35"}, // cost taken to six decimals
        {7, 0.0000004, "0.00"},   {0, 5, "0.00"},        {2, 0.004999, "0.01"},
    };
    for (const Case& c : cases) {
        Exec(QStringLiteral("Delete From P3"));
        // A row holds bill type, number, line, month, warehouse, item, direction (1 in, -1 out),
        // quantity and amount; an empty type is opening stock. The 99 is there to be overwritten
        // by the pricing.
        Put({{"1", "000001", 1, "03", "01", "1-1", -1, c.nu, 99}});
        PriceIssueLines(false, QStringLiteral("03"), QString(), QStringLiteral("1-1"), c.cost, db);
        EXPECT_EQ(Amounts("1-1"), QStringList{QStringLiteral("1 000001 1 01: %1").arg(QString::fromLatin1(c.amount))})
            << c.nu << " at " << c.cost;
    }
}

TEST_F(IssueCostTest, SummaryAveragesOpeningAndReceiptsAndFallsBackWithoutStock)
{
    Put({
        // 1-1: opening 10 at 100.00 and a purchase of 10 at 120.00, then a sale of 5.
        {"", "", 0, "01", "01", "1-1", 1, 10, 100},
        {"0", "000001", 1, "01", "01", "1-1", 1, 10, 120},
        {"1", "000001", 1, "01", "01", "1-1", -1, 5, 0},
        // 1-2: issued without stock or history.
        {"3", "000001", 1, "01", "01", "1-2", -1, 4, 0},
        // 2: negative stock with a positive value: a negative cost becomes 0.
        {"", "", 0, "01", "01", "2", 1, -5, 20},
        {"1", "000002", 1, "01", "01", "2", -1, 1, 0},
        // 3: negative stock and value give a positive cost.
        {"", "", 0, "01", "02", "3", 1, -5, -20},
        {"2", "000001", 1, "01", "02", "3", -1, 2, 0},
        // 4: receipts only: no line to price, no row.
        {"0", "000002", 1, "01", "01", "4", 1, 3, 30},
        // 5: a loss (type 5 out) counts as a receipt, signed.
        {"0", "000003", 1, "01", "01", "5", 1, 10, 50},
        {"5", "000001", 1, "01", "01", "5", -1, 2, 10},
        {"1", "000003", 1, "01", "01", "5", -1, 4, 0},
    });
    // 1-1 averages (100 + 120) / (10 + 10) = 11. Item 2 works out at 20 / -5 = -4 and is set to 0,
    // though its quantity and value still show; item 3 gets -20 / -5 = 4. Item 5 takes the loss
    // off first: (50 - 10) / (10 - 2) = 5.
    EXPECT_EQ(Summary(false, "01", false), (QStringList{
                                               "1-1 | 20.0000 11.000000 220.00 | 5.0000 11.000000 55.00",
                                               "1-2 | 0.0000 0.000000 0.00 | 4.0000 0.000000 0.00",
                                               "2 | -5.0000 0.000000 20.00 | 1.0000 0.000000 0.00",
                                               "3 | -5.0000 4.000000 -20.00 | 2.0000 4.000000 8.00",
                                               "5 | 8.0000 5.000000 40.00 | 4.0000 5.000000 20.00",
                                           }));
}

TEST_F(IssueCostTest, AVeryLittleNegativeCostIsKept)
{
    // The issue is booked at 0: -0.000005 rounds to no cent.
    Put({{"", "", 0, "01", "01", "1-1", 1, -100000, 0.5}, {"1", "000001", 1, "01", "01", "1-1", -1, 1, 0}});
    // 0.5 / -100000 = -0.000005 stays negative, where the -4 of item 2 in the previous test became
    // 0.
    EXPECT_EQ(Summary(false, "01", false), QStringList{"1-1 | -100000.0000 -0.000005 0.50 | 1.0000 -0.000005 0.00"});
}

TEST_F(IssueCostTest, FallbackTakesPositiveThenNegativeOpeningAndIgnoresLaterMonths)
{
    Put({
        // 1-1: this month's opening rows cancel out; the positive one gives 10.
        {"", "", 0, "02", "01", "1-1", 1, 4, 40},
        {"", "", 0, "02", "01", "1-1", 1, -4, -30},
        {"1", "000001", 1, "02", "01", "1-1", -1, 1, 0},
        {"0", "000009", 1, "05", "01", "1-1", 1, 100, 99999}, // later: not counted
        // 1-2: the positive side has the wrong sign of value; the negative gives 3.
        {"", "", 0, "02", "01", "1-2", 1, 4, -8},
        {"", "", 0, "02", "01", "1-2", 1, -4, -12},
        {"1", "000002", 1, "02", "01", "1-2", -1, 1, 0},
        // 1-3: an opening row without quantity counts on both sides: the
        // positive side has none; the negative gives 10 / 2.
        {"", "", 0, "02", "01", "1-3", 1, 0, -6},
        {"", "", 0, "02", "01", "1-3", 1, -2, -4},
        // 2: bought and used up in month 1: no usable history, cost 0.
        {"0", "000001", 1, "01", "01", "2", 1, 10, 50},
        {"3", "000001", 1, "01", "01", "2", -1, 10, 50},
        {"3", "000002", 1, "02", "01", "2", -1, 1, 0},
    });
    // Asked directly as well, because the summary lists only items with an issue line in the
    // month: 1-3 and 9 have none.
    EXPECT_DOUBLE_EQ(GetFallbackUnitCost(false, "02", QString(), "1-1", db), 10);
    EXPECT_DOUBLE_EQ(GetFallbackUnitCost(false, "02", QString(), "1-2", db), 3);
    EXPECT_DOUBLE_EQ(GetFallbackUnitCost(false, "02", QString(), "1-3", db), 5);
    EXPECT_DOUBLE_EQ(GetFallbackUnitCost(false, "02", QString(), "2", db), 0);
    EXPECT_DOUBLE_EQ(GetFallbackUnitCost(false, "02", QString(), "9", db), 0); // no row at all
    // The first columns still show the plain sums: 1-1 has 4 - 4 = 0 pieces worth 40 - 30 = 10,
    // and 1-2 has none worth -8 - 12 = -20. Quantity 0 can't be divided by, so the cost is the
    // fallback's.
    EXPECT_EQ(Summary(false, "02", false), (QStringList{
                                               "1-1 | 0.0000 10.000000 10.00 | 1.0000 10.000000 10.00",
                                               "1-2 | 0.0000 3.000000 -20.00 | 1.0000 3.000000 3.00",
                                               "2 | 0.0000 0.000000 0.00 | 1.0000 0.000000 0.00",
                                           }));
}

TEST_F(IssueCostTest, MonthOneCountsOpeningRowsLaterMonthsAsEarlierRows)
{
    Put({
        {"", "", 0, "01", "01", "1-1", 1, 10, 100},
        {"1", "000001", 1, "01", "01", "1-1", -1, 2, 0},
        {"1", "000002", 1, "02", "01", "1-1", -1, 3, 0},
    });
    EXPECT_EQ(Summary(false, "01", false), QStringList{"1-1 | 10.0000 10.000000 100.00 | 2.0000 10.000000 20.00"});
    // February reads the stored amount of January's sale: 100 - 2 * 10 leaves 8 pieces at 80,
    // again 10 each. With the sale still at 0, the 8 pieces would carry 100 and cost 12.50.
    PriceIssueLines(false, "01", QString(), "1-1", 10, db);
    EXPECT_EQ(Summary(false, "02", false), QStringList{"1-1 | 8.0000 10.000000 80.00 | 3.0000 10.000000 30.00"});
}

TEST_F(IssueCostTest, AFullyIssuedItemLeavesNoValueInCompanyMode)
{
    Put({
        {"0", "000001", 1, "02", "01", "1-1", 1, 3, 1},
        {"1", "000001", 1, "02", "01", "1-1", -1, 1, 0},
        {"1", "000002", 1, "02", "01", "1-1", -1, 1, 0},
        {"1", "000002", 2, "02", "01", "1-1", -1, 1, 0},
        // 1-2 the same with a move: its out line sorts last and takes the remainder.
        {"0", "000001", 2, "02", "01", "1-2", 1, 3, 1},
        {"1", "000003", 1, "02", "01", "1-2", -1, 1, 0},
        {"1", "000003", 2, "02", "01", "1-2", -1, 1, 0},
        {"1", "000003", 3, "02", "01", "1-2", -1, 1, 0},
        {"4", "000001", 1, "02", "01", "1-2", -1, 1, 5},
        {"4", "000001", 2, "02", "02", "1-2", 1, 1, 5},
    });
    // A move counts among the issues by its out line alone: 1-2 shows receipts of 3 and issues of
    // 4, at 4 * 0.333333 = 1.33. The closing check with reopen true takes the cost from the stored
    // amounts instead: (3 * 0.33 + 0.34) / 4 = 0.3325.
    EXPECT_EQ(Summary(false, "02", false), (QStringList{
                                               "1-1 | 3.0000 0.333333 1.00 | 3.0000 0.333333 1.00",
                                               "1-2 | 3.0000 0.333333 1.00 | 4.0000 0.333333 1.33",
                                           }));
    for (const char* item : {"1-1", "1-2"})
        PriceIssueLines(false, "02", QString(), QString::fromLatin1(item), 0.333333, db);
    // Three lines at 0.33 would leave a cent of the 1.00 on an empty stock, so the line sorting
    // last gets 1.00 - 0.66 = 0.34.
    EXPECT_EQ(Amounts("1-1"), (QStringList{"0 000001 1 01: 1.00", "1 000001 1 01: 0.33", "1 000002 1 01: 0.33",
                                           "1 000002 2 01: 0.34"}));
    // Both sides of the move lose their amount of 5. The in line brings back 0.33, so the out line
    // must take 1.00 + 0.33 - 3 * 0.33 = 0.34 for the value to reach 0.
    EXPECT_EQ(Amounts("1-2"), (QStringList{"0 000001 2 01: 1.00", "1 000003 1 01: 0.33", "1 000003 2 01: 0.33",
                                           "1 000003 3 01: 0.33", "4 000001 1 01: 0.34", "4 000001 2 02: 0.33"}));
    EXPECT_EQ(StockValue("1-1", "02"), "0.00");
    EXPECT_EQ(StockValue("1-2", "02"), "0.00");
    // Shown again: the stored issue amounts and their unit cost.
    EXPECT_EQ(Summary(false, "02", true), (QStringList{
                                              "1-1 | 3.0000 0.333333 1.00 | 3.0000 0.333333 1.00",
                                              "1-2 | 3.0000 0.333333 1.00 | 4.0000 0.332500 1.33",
                                          }));
}

TEST_F(IssueCostTest, WarehouseModeTakesMovesAsReceiptsAndNeverReprices)
{
    Put({
        {"0", "000001", 1, "02", "01", "1-1", 1, 3, 1},
        {"4", "000001", 1, "02", "01", "1-1", -1, 3, 1},
        {"4", "000001", 2, "02", "02", "1-1", 1, 3, 1},
        {"1", "000001", 1, "02", "02", "1-1", -1, 1, 0},
        {"1", "000001", 2, "02", "02", "1-1", -1, 1, 0},
        {"3", "000001", 1, "02", "02", "1-1", -1, 1, 0},
        {"1", "000002", 1, "02", "01", "1-1", -1, 0, 0}, // an issue of nothing in 01
    });
    // The outgoing move in 01 appears neither under receipts, which stay at 3, nor under issues,
    // which stay at 0; the incoming one is the whole receipt of 02.
    EXPECT_EQ(Summary(true, "02", false), (QStringList{
                                              "01 1-1 | 3.0000 0.333333 1.00 | 0.0000 0.333333 0.00",
                                              "02 1-1 | 3.0000 0.333333 1.00 | 3.0000 0.333333 1.00",
                                          }));
    // A cost of 0 for 01 would wipe out the amount of its outgoing move if this mode repriced
    // moves; that line must still read 1.00 below.
    PriceIssueLines(true, "02", "01", "1-1", 0, db);
    PriceIssueLines(true, "02", "02", "1-1", 0.333333, db);
    EXPECT_EQ(Amounts("1-1"), (QStringList{"0 000001 1 01: 1.00", "1 000001 1 02: 0.33", "1 000001 2 02: 0.33",
                                           "1 000002 1 01: 0.00", "3 000001 1 02: 0.34", "4 000001 1 01: 1.00",
                                           "4 000001 2 02: 1.00"}));
    EXPECT_EQ(StockValue("1-1", "02", "01"), "0.00");
    EXPECT_EQ(StockValue("1-1", "02", "02"), "0.00");
    // Shown again with no issue quantity the unit cost is 0.
    EXPECT_EQ(Summary(true, "02", true).value(0), "01 1-1 | 3.0000 0.333333 1.00 | 0.0000 0.000000 0.00");
}

TEST_F(IssueCostTest, ClosingAMonthPricesAsItemByItemInBothModes)
{
    // The modes meet different costs in the same lines. Company mode averages 1-1 over both
    // warehouses, (10 + 3.5) / (7 + 2) = 1.5; warehouse mode gives 10 / 7 = 1.428571 in 01 and,
    // with the incoming move, (3.5 + 4) / (2 + 3) = 1.5 in 02.
    const auto book = [this] {
        Exec(QStringLiteral("Delete From P3"));
        Put({
            {"", "", 0, "01", "01", "1-1", 1, 7, 10},
            {"0", "000001", 1, "02", "02", "1-1", 1, 2, 3.5},
            {"4", "000001", 1, "02", "01", "1-1", -1, 3, 4},
            {"4", "000001", 2, "02", "02", "1-1", 1, 3, 4},
            {"1", "000001", 1, "02", "02", "1-1", -1, 5, 0},
            {"3", "000001", 1, "02", "01", "1-1", -1, 4, 0},
            {"2", "000001", 1, "02", "01", "1-2", -1, 3, 0},
            {"0", "000002", 1, "02", "01", "2", 1, 3, 1},
            {"1", "000002", 1, "02", "01", "2", -1, 1, 0},
            {"1", "000002", 2, "02", "01", "2", -1, 2, 0},
        });
    };
    for (bool warehouseMode : {false, true}) {
        SCOPED_TRACE(warehouseMode ? "warehouse mode" : "company mode");
        book();
        QList<IssueCostRow> rows;
        ComputeIssueCostSummary(warehouseMode, "02", false, rows, db);
        QList<MonthCosting::Price> prices;
        for (const IssueCostRow& r : rows)
            prices.append({r.warehouse, r.item, r.unitCost.toDouble()});
        for (const MonthCosting::Price& p : prices)
            PriceIssueLines(warehouseMode, "02", p.warehouse, p.item, p.unitCost, db);
        const QStringList itemByItem = Amounts("1-1") + Amounts("1-2") + Amounts("2");
        // Booked afresh, so that Close starts from unpriced lines; run on the priced ones, it
        // would match even if it wrote nothing.
        book();
        MonthCosting::Close(warehouseMode, 2, prices, "101", db);
        EXPECT_EQ(Amounts("1-1") + Amounts("1-2") + Amounts("2"), itemByItem);
        EXPECT_EQ(StockValue("2", "02"), "0.00");
    }
}

TEST_F(IssueCostTest, AFailureWhileClosingAMonthChangesNothing)
{
    Put({
        {"0", "000001", 1, "01", "01", "1-1", 1, 4, 10},
        {"1", "000001", 1, "01", "01", "1-1", -1, 4, 7},
        {"0", "000001", 2, "01", "01", "1-2", 1, 3, 1},
        {"1", "000001", 2, "01", "01", "1-2", -1, 1, 7},
    });
    // Captures the lines and the CS = 6 records of costed months, so that a half-finished close
    // shows in either.
    const QStringList before = Rows(QStringLiteral("Select * From P3 Order By rowid"))
                               + Rows(QStringLiteral("Select * From SysCsTab Where CS = 6"));
    // The trigger lets updates of 1-1 pass and aborts those of 1-2, so anything already written
    // for 1-1 has to be taken back too.
    Exec(QStringLiteral("Create Trigger injected Before Update On P3 When new.KNO = '1-2' "
                        "Begin Select RAISE(ABORT, 'injected'); End"));
    const QList<MonthCosting::Price> prices{{QString(), "1-1", 2.5}, {QString(), "1-2", 0.333333}};
    int reported = 0;
    EXPECT_THROW(MonthCosting::Close(false, 1, prices, "101", db, [&](int, int) { ++reported; }), CDaoException);
    EXPECT_EQ(reported, 1); // started, never finished
    EXPECT_EQ(Rows(QStringLiteral("Select * From P3 Order By rowid"))
                  + Rows(QStringLiteral("Select * From SysCsTab Where CS = 6")),
              before);
    EXPECT_EQ(GetLastCostedMonth(db), 0);

    Exec(QStringLiteral("Drop Trigger injected"));
    // The same call now goes through, so the failed one left nothing that blocks a second attempt.
    // The sale changes from 7 to 4 * 2.5 = 10.00.
    MonthCosting::Close(false, 1, prices, "101", db);
    EXPECT_EQ(Amounts("1-1"), (QStringList{"0 000001 1 01: 10.00", "1 000001 1 01: 10.00"}));
    // The record holds the closed month 1 in CSN and the text passed to Close in CSVAL.
    EXPECT_EQ(Rows(QStringLiteral("Select CSN, CSNA, CSVAL From SysCsTab Where CS = 6")), QStringList{"1||101"});
}

TEST_F(IssueCostTest, AMiddleMonthIsRepricedWhileLaterMonthsStayCosted)
{
    Put({
        {"0", "000001", 1, "01", "01", "1-1", 1, 10, 100},
        {"1", "000001", 1, "01", "01", "1-1", -1, 1, 0},
        {"1", "000002", 1, "02", "01", "1-1", -1, 1, 0},
        {"1", "000003", 1, "03", "01", "1-1", -1, 1, 0},
    });
    for (int month = 1; month <= 3; ++month)
        MonthCosting::Close(false, month, {{QString(), "1-1", 10}}, "101", db);
    // Month 2 is closed again after month 3, and only its own sale moves, from 10.00 to 12.50.
    // March's sale keeps 10.00, but the value March opens with becomes 100 - 10 - 12.50 = 77.50
    // for 8 pieces, or 9.6875 each.
    MonthCosting::Close(false, 2, {{QString(), "1-1", 12.5}}, "101", db);
    EXPECT_EQ(GetLastCostedMonth(db), 3);
    EXPECT_EQ(Amounts("1-1"), (QStringList{"0 000001 1 01: 100.00", "1 000001 1 01: 10.00", "1 000002 1 01: 12.50",
                                           "1 000003 1 01: 10.00"}));
    // Month 3 shown again reads its stored amounts beside the new opening value.
    EXPECT_EQ(Summary(false, "03", true), QStringList{"1-1 | 8.0000 9.687500 77.50 | 1.0000 10.000000 10.00"});
}

} // namespace
