/*
 * Checks how an item's opening balance in one warehouse is written, survives a failed write, is
 * read back and is summed over catalogue nodes. Opening rows and bill lines share table P3; an
 * opening row is the one whose GNO is empty or Null. The fixture stores both forms plus a bill
 * line, and the tests compare P3 before and after a call as text joined with '|'.
 */
#include "core/db/dao_exception.h"
#include "inventory/catalogue/ch_subt.h"
#include "inventory/catalogue/opening_balance.h"
#include "inventory_fixture.h"


namespace {

class OpeningBalanceTest : public InventoryYearTest
{
protected:
    void SetUp() override
    {
        InventoryYearTest::SetUp();
        // Item 01-1 holds 5 for 50 in warehouse 01 (an opening row stored with
        // a Null bill number) and 1 for 7 in warehouse 02; it was received on
        // a bill too.
        InsertP3(db, {"", nullptr, "01", "01", "01-1", 1, 5, 50});
        // The fourth value is the warehouse, the fifth the item, and the last two are quantity and
        // amount. The empty bill number here and the Null one above are both forms an opening row
        // can have.
        InsertP3(db, {"", "", "01", "02", "01-1", 1, 1, 7});
        InsertP3(db, {"0", "000001", "02", "01", "01-1", 1, 3, 33});
    }
    static COpeningBalance Balance(double quantity, double amount)
    {
        COpeningBalance b;
        b.warehouse = QStringLiteral("01");
        b.item = QStringLiteral("01-1");
        b.date = QStringLiteral("20260101");
        b.secondDate = QStringLiteral("20260102");
        b.operatorNo = QStringLiteral("102");
        b.quantity = quantity;
        b.amount = amount;
        return b;
    }
    // "Is Not" also keeps rows with a Null GNO; with <> the comparison would give Null and the
    // seeded opening row would drop out of the result.
    QStringList Opening(const char* warehouse = "01")
    {
        return Rows(QStringLiteral("Select YW, GNO, PTT, PT, TT, T, CER, FNO, OP0, OP1, OP2, OP3, Rn, CNO, KNO, "
                                   "MRY, NU, F, MY, MYM, MYPERCENT, MYS, TAX From P3 Where CNO = ? And GNO Is Not '000001'"),
                    {QString::fromLatin1(warehouse)});
    }
};

} // namespace

TEST_F(OpeningBalanceTest, WritingReplacesTheItemsRowInTheWarehouse)
{
    // The cases share one database, so each write replaces the row the case before left; the first
    // one, 0 and 0, removes the seeded row. Quantities are rounded to six places (2.1234567 gives
    // 2.123457) and amounts to two (12.346 gives 12.35). The last case stores nothing, as 0.000004
    // and 0.000005 count as zero.
    const struct { double quantity, amount; bool previousYear; QStringList rows; } cases[] = {
        {0, 0, false, {}},
        {0, 12.346, false, {"||01|20260101|01|20260102|||102|102|102|102|0|01|01-1|期 初 余 额|0|1|12.35|0|0|0|0"}},
        {2.1234567, -4, false,
         {"||01|20260101|01|20260102|||102|102|102|102|0|01|01-1|期 初 余 额|2.123457|1|-4|0|0|0|0"}},
        {1, 2, true, {"||01|20260101|01|20260102|||102|102|102|102|0|01|01-1|上 年 结 转|1|1|2|0|0|0|0"}},
        {0.000004, 0.000005, true, {}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.quantity << " " << k.amount);
        // The file stays for the later cases, so those with previousYear false must come first.
        // Its presence turns the row's text from 期 初 余 额 into 上 年 结 转.
        if (k.previousYear)
            dir.write(QStringLiteral("甲/2025.chd"), "x");
        WriteOpeningBalance(Balance(k.quantity, k.amount), db);
        EXPECT_EQ(Opening(), k.rows);
        // The other warehouse and the bill line keep their rows.
        EXPECT_EQ(Count(QStringLiteral("Select Count(*) From P3 Where CNO = '02' Or GNO = '000001'")), 2);
    }
}

TEST_F(OpeningBalanceTest, AFailedInsertKeepsTheStoredRow)
{
    const QStringList before = Opening();
    // Without a stored row at the start, the comparison after the failure would hold for two empty
    // lists.
    ASSERT_EQ(before.size(), 1);
    Exec(QStringLiteral("Create Trigger fail Before Insert On P3 Begin Select Raise(Abort, 'injected'); End"));
    EXPECT_THROW(WriteOpeningBalance(Balance(9, 90), db), CDaoException);
    EXPECT_EQ(Opening(), before);
}

TEST_F(OpeningBalanceTest, ReadingOneAndSummingAList)
{
    CStockValue v;
    EXPECT_TRUE(v.ReadOpening(QStringLiteral("01"), QStringLiteral("01-1"), db));
    EXPECT_DOUBLE_EQ(v.m_dQuantity, 5);
    EXPECT_DOUBLE_EQ(v.m_dAmount, 50);
    // No row exists for warehouse 03, and v still holds 5 and 50 from the read above, so a miss
    // has to reset both values.
    EXPECT_FALSE(v.ReadOpening(QStringLiteral("03"), QStringLiteral("01-1"), db));
    EXPECT_EQ(v.m_dQuantity, 0);
    EXPECT_EQ(v.m_dAmount, 0);

    // Class 02 holds class 02-1 (items 02-1-1, 02-1-2) and item 02-2.
    Exec(QStringLiteral("Insert Into CH (KNO, NA, ISGOODS, CLAS) Values ('02', '类', '0', 1), ('02-1', '类', '0', 2), "
                        "('02-1-1', '甲', '1', 3), ('02-1-2', '乙', '1', 3), ('02-2', '丙', '1', 2)"));
    InsertP3(db, {"", "", "01", "01", "02-1-1", 1, 2, 20});
    InsertP3(db, {"", nullptr, "01", "01", "02-1-2", 1, 3, 30.5});
    InsertP3(db, {"", "", "01", "01", "02-2", 1, 4, 40});
    InsertP3(db, {"", "", "01", "02", "02-2", 1, 9, 90});
    InsertP3(db, {"1", "000001", "02", "01", "02-2", -1, 1, 10});
    CKvDataArray nodes;
    CChSubt(QStringLiteral("02")).SelectAll(db, &nodes, kvWhereChildren);
    QList<CStockValue> sums;
    SumOpeningBalances(QStringLiteral("01"), QStringLiteral("02"), nodes, &sums, db);
    // sums runs parallel to nodes, entry i belonging to node i. Class 02-1 gets the amount 20 +
    // 30.5 = 50.5 but quantity 0, while item 02-2 shows its own 4 and 40. Its row in warehouse 02
    // and its bill line don't count.
    QStringList shown;
    for (int i = 0; i < sums.size(); ++i)
        shown << QStringLiteral("%1 %2 %3").arg(nodes[i].Text(CChSubt::kCode)).arg(sums[i].m_dQuantity).arg(sums[i].m_dAmount);
    EXPECT_EQ(shown, (QStringList{"02-1 0 50.5", "02-2 4 40"}));

    // Without a class every opening row of the warehouse is offered.
    SumOpeningBalances(QStringLiteral("01"), QString(), nodes, &sums, db);
    // The list used above is refilled, not extended. Item 01-1 lies under neither node and adds no
    // entry.
    EXPECT_EQ(sums.size(), 2);
    EXPECT_DOUBLE_EQ(sums[1].m_dAmount, 40);
}
