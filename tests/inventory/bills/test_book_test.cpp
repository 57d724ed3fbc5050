/*
 * Builds a small set of 2026 test data through TestBook and checks the stored rows and the figures
 * worked out from them. The steps form a chain in date order: the opening and the bills go in
 * first, CostMonth() then gives the outgoing lines their cost, and a settlement pays part of the
 * purchase. Results are read back with SQL and with the costing and settlement readers. The second
 * test covers codes and numbers that are already in use.
 */
#include "../catalogue/inventory_fixture.h"

#include "accounts/frd.h"
#include "accounts/settlement_line.h"
#include "core/db/dao_exception.h"
#include "inventory/bills/cost_sheet.h"
#include "inventory/bills/goods_bill_kind.h"

// The test data's book, read back through the program's own readers: the
// figures a report test may rely on.
class TestBookTest : public InventoryYearTest
{
protected:
    void AddModules() override
    {
        InventoryYearTest::AddModules();
        AddAccountsModule();
    }
    // An outgoing line has direction -1 and enters with a cost amount of 0; the real amount
    // appears once CostMonth() has run for its month. The sale figure stays 0 for an issue.
    static CGoodsBillLine Out(const char* item, double quantity, double sale = 0)
    {
        return TestBook::Line(QStringLiteral("01"), QString::fromLatin1(item), -1, quantity, 0, sale, sale);
    }
};

TEST_F(TestBookTest, BuildsACostedBookWithKnownFigures)
{
    // Opening 10 at 100.00; January buys 10 at 120.00 and sells 5, February
    // issues 5: both months cost 11.00 a unit.
    TestBook(db)
        .Class(QStringLiteral("1"), QStringLiteral("五金"))
        .Item(QStringLiteral("1-1"), QStringLiteral("螺钉"), 1.5, 13, {QStringLiteral("M4")})
        .Party(PartyType::Supplier, QStringLiteral("1"), QStringLiteral("甲厂"))
        .Party(PartyType::Customer, QStringLiteral("1"), QStringLiteral("丙店"))
        .MoneyAccount(QStringLiteral("0001"), QStringLiteral("现金"))
        .Opening(QStringLiteral("01"), QStringLiteral("1-1"), 10, 100)
        .Bill(TestBook::BillHeader(BILL_PURCHASE, QStringLiteral("000001"), QStringLiteral("20260105"),
                                   QStringLiteral("1")),
              {TestBook::Line(QStringLiteral("01"), QStringLiteral("1-1"), 1, 10, 120)})
        .Bill(
            TestBook::BillHeader(BILL_SALE, QStringLiteral("000001"), QStringLiteral("20260120"), QStringLiteral("1")),
            {Out("1-1", 5, 90)})
        .CostMonth(1)
        .Bill(TestBook::BillHeader(BILL_ISSUE, QStringLiteral("000001"), QStringLiteral("20260210")), {Out("1-1", 5)})
        .CostMonth(2)
        .Settlement(0, QStringLiteral("000001"), QStringLiteral("20260215"), QStringLiteral("1"), QStringLiteral("101"),
                    {{QStringLiteral("000001"), 50}});

    EXPECT_EQ(Rows(QStringLiteral("Select KNO, NA, ISGOODS, CLAS, BEN, TAXRATE, NT0 From CH Order By KNO")),
              (QStringList{"1|五金|0|1|0|17|", "1-1|螺钉|1|2|1.5|13|M4"}));
    // Opening and purchase make 20 units for 100 + 120 = 220, or 11 a unit, so the 5 sold come to
    // 55. The 15 left are worth 165, still 11 a unit, which gives the February issue 55 as well.
    EXPECT_EQ(Rows(QStringLiteral("Select YW, GNO, PTT, F, NU, MY From P3 Order By PT")),
              (QStringList{"||01|1|10|100", "0|000001|01|1|10|120", "1|000001|01|-1|5|55", "3|000001|02|-1|5|55"}));
    EXPECT_EQ(GetLastCostedMonth(db), 2);
    double due = 0, settled = 0;
    EXPECT_EQ(CSettlementLine::GetPaidOfGoodsBill(0, QStringLiteral("2026"), QStringLiteral("000001"),
                                                  QStringLiteral("20261231"), due, settled, QString(), db),
              2);
    // The reader gives the full 120 and the 50 paid side by side, not the 70 still open.
    EXPECT_DOUBLE_EQ(due, 120);
    EXPECT_DOUBLE_EQ(settled, 50);
    // The customer owes the selling amount of 90, not the 55 the goods cost.
    EXPECT_EQ(Rows(QStringLiteral("Select YW, GNO, F, MY From MoneySheet Where JNo = '' And YW = '1'")),
              QStringList{"1|000001|1|90"});
}

TEST_F(TestBookTest, ATakenCodeOrNumberIsRefusedWithAnException)
{
    TestBook book(db);
    // Nothing in this test adds warehouse 01, so its code is taken before the first call. After a
    // refusal the same book goes on accepting entries.
    EXPECT_THROW(book.Warehouse(QStringLiteral("01"), QStringLiteral("重号")), CDaoException);
    book.Party(PartyType::Supplier, QStringLiteral("1"), QStringLiteral("甲厂"));
    EXPECT_THROW(book.Party(PartyType::Supplier, QStringLiteral("1"), QStringLiteral("乙厂")), CDaoException);
    book.Bill(TestBook::BillHeader(BILL_MOVE, QStringLiteral("000001"), QStringLiteral("20260105")), {});
    // A different date does not free the number.
    EXPECT_THROW(book.Bill(TestBook::BillHeader(BILL_MOVE, QStringLiteral("000001"), QStringLiteral("20260106")), {}),
                 CDaoException);
}
