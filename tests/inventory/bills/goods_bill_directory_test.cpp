/*
 * Checks the rules and batch commands of the bill directory. The rule tests need no stored bills:
 * they call the predicates, the refusal text and the conversion of query strings with values built
 * in memory. The database tests store bills, then filter, delete or confirm them and compare the
 * returned outcome with what is left in GDDIR, which has a row per bill, and P3, which has the
 * lines. A refused bill is listed in the outcome while the others in the batch still go through.
 */
#include "bills_fixture.h"

#include "inventory/bills/goods_bill_directory.h"

namespace {

namespace Dir = GoodsBillDirectory;

// Builds a header with only the fields the rule cases vary. As they use them, op0 is the operator
// who wrote the bill, op1 the one who confirmed it, op2 and op3 are later booking steps, and tt
// and stt the voucher marks; an empty string means the step has not happened.
CGoodsBillHeader Header(const char* op0, const char* op1, const char* op2 = "", const char* op3 = "",
                        const char* tt = "", const char* stt = "")
{
    CGoodsBillHeader h;
    h.m_sOp0 = QString::fromLatin1(op0);
    h.m_sOp1 = QString::fromLatin1(op1);
    h.m_sOp2 = QString::fromLatin1(op2);
    h.m_sOp3 = QString::fromLatin1(op3);
    h.m_sTt = QString::fromLatin1(tt);
    h.m_sStt = QString::fromLatin1(stt);
    return h;
}

class GoodsBillDirectoryTest : public BillsTest
{
protected:
    QStringList Numbers(int kind, const Dir::State& s)
    {
        CGoodsBillHeaderArray bills;
        CGoodsBillHeader::LoadAll(GoodsBill::StoredType(kind), s.Filter(), bills, db);
        QStringList out;
        for (const CGoodsBillHeader& b : bills)
            out << b.m_sGNo;
        return out;
    }
};

} // namespace

TEST(GoodsBillDirectoryRules, MayDeleteAndMayChangeReceipt)
{
    struct Case
    {
        const char* name;
        CGoodsBillHeader bill;
        bool after; // costing waits for the keepers
        bool mayDelete;
        bool mayChange;
    };
    // Only the operator's own bill with the other marks empty may be deleted here. Changing a
    // receipt is looser: 101 may confirm a bill written by 102, and a voucher does not hinder it,
    // but a confirmation by someone else or the op2 step does. The op3 step blocks it only when
    // costing waits for the keepers.
    const Case cases[] = {
        {"own, untouched", Header("101", ""), false, true, true},
        {"another's", Header("102", ""), false, false, true},
        {"confirmed by me", Header("101", "101"), false, false, true},
        {"confirmed by another", Header("101", "102"), false, false, false},
        {"booked later", Header("101", "101", "x"), false, false, false},
        {"costs booked, costing waits", Header("101", "101", "", "x"), true, false, false},
        {"costs booked, costing free", Header("101", "101", "", "x"), false, false, true},
        {"on a voucher", Header("101", "", "", "", "03"), false, false, true},
        {"sale on a voucher", Header("101", "", "", "", "", "03"), false, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Dir::MayDelete(c.bill, QStringLiteral("101")), c.mayDelete) << c.name;
        EXPECT_EQ(Dir::MayChangeReceipt(c.bill, QStringLiteral("101"), c.after), c.mayChange) << c.name;
    }
}

TEST(GoodsBillDirectoryRules, CommandsCloseOnCostViewsAndCostedMonthFilters)
{
    struct Case
    {
        int kind;
        int month;
        int lastCosted;
        bool after;
        bool deleteOpen;
        bool receiptOpen;
    };
    // Month 0 means no month filter. With months up to 5 costed, filter 3 closes deletion, and the
    // receipt command too if costing waits for the keepers, while filter 6 leaves both open. The
    // cost views are closed even with no month costed or with month 6.
    const Case cases[] = {
        {BILL_PURCHASE, 0, 5, true, true, true},   {BILL_PURCHASE, 3, 5, true, false, false},
        {BILL_PURCHASE, 3, 5, false, false, true}, {BILL_PURCHASE, 6, 5, true, true, true},
        {BILL_SALE_COST, 0, 0, false, false, false}, {BILL_TRANSFER_COST, 6, 5, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Dir::IsDeleteOpen(c.kind, c.month, c.lastCosted), c.deleteOpen) << c.kind << " " << c.month;
        EXPECT_EQ(Dir::IsReceiptOpen(c.kind, c.month, c.lastCosted, c.after), c.receiptOpen)
            << c.kind << " " << c.month;
    }
}

TEST(GoodsBillDirectoryRules, RefusalsBreakTheLineEverySevenEntries)
{
    // A line break comes when the index minus the bills done is a multiple of 7. Index 0 breaks at
    // once, which after a heading ending in a line feed leaves an empty line, and index 7 starts
    // the second line with 000008.
    Dir::RefusalText text(QStringLiteral("下列单据不能删除：\n"));
    for (int i = 0; i < 9; ++i)
        text.Add(i, 0, QStringLiteral("00000%1").arg(i + 1));
    EXPECT_EQ(text.Text(), QStringLiteral("下列单据不能删除：\n\n\t  000001  000002  000003  000004  000005  000006  000007"
                                          "\n\t  000008  000009"));
    // Bills done in between shift the count.
    Dir::RefusalText shifted(QStringLiteral("H"));
    shifted.Add(1, 0, QStringLiteral("a"));
    shifted.Add(7, 0, QStringLiteral("b"));
    shifted.Add(8, 1, QStringLiteral("c"));
    EXPECT_EQ(shifted.Text(), QStringLiteral("H  a\n\t  b\n\t  c"));
}

TEST(GoodsBillDirectoryRules, QueryStringsRoundTrip)
{
    // The slots are number, month, writer, keeper, party, receipt and voucher. The number is
    // passed to ToStrings separately, so 000003 goes in and 000004 comes out, with the other six
    // unchanged.
    const QStringList strings{"000003", "03", "101", "102", "2-1", "2", "1"};
    const Dir::State s = Dir::State::FromStrings(BILL_PURCHASE, strings);
    EXPECT_EQ(s.month, QStringLiteral("03"));
    EXPECT_EQ(s.receipt, CGoodsBillFilter::NotConfirmed);
    EXPECT_EQ(s.voucher, CGoodsBillFilter::WithVoucher);
    QStringList back;
    s.ToStrings(back, QStringLiteral("000004"));
    EXPECT_EQ(back, (QStringList{"000004", "03", "101", "102", "2-1", "2", "1"}));
    // A move has no party and no voucher filter.
    const Dir::State move = Dir::State::FromStrings(BILL_MOVE, strings);
    EXPECT_TRUE(move.Filter().party.isEmpty());
    EXPECT_EQ(move.Filter().voucher, CGoodsBillFilter::AnyVoucher);
}

TEST_F(GoodsBillDirectoryTest, FiltersSelectByMonthOperatorsPartySubtreeAndReceipt)
{
    PutBill(BILL_PURCHASE, "000001", "20260310", "101", "1", {Line("01", "1-1", 1, 1, 1)});
    PutBill(BILL_PURCHASE, "000002", "20260405", "102", "2-1", {Line("01", "1-1", 1, 1, 1)});
    PutBill(BILL_PURCHASE, "000003", "20260312", "101", "2", {Line("01", "1-1", 1, 1, 1)});
    CGoodsBillHeader::SetKeeper(BILL_PURCHASE, QStringLiteral("000003"), true, QStringLiteral("101"), db);
    struct Case
    {
        QStringList strings;
        const char* numbers;
    };
    // Bill 000002 belongs to party 2-1, which lies below 2, so party 2 finds it as well as 000003.
    // A 0 in the last two slots switches that filter off; receipt 1 selects confirmed bills and 2
    // the unconfirmed ones.
    const Case cases[] = {
        {{"", "", "", "", "", "0", "0"}, "000001 000002 000003"},
        {{"", "03", "", "", "", "0", "0"}, "000001 000003"},
        {{"", "", "102", "", "", "0", "0"}, "000002"},
        {{"", "", "", "", "2", "0", "0"}, "000002 000003"},
        {{"", "", "", "", "", "1", "0"}, "000003"},
        {{"", "", "", "101", "", "0", "0"}, "000003"},
        // Purchases wait for their keeper too.
        {{"", "", "", "", "", "2", "0"}, "000001 000002"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Numbers(BILL_PURCHASE, Dir::State::FromStrings(BILL_PURCHASE, c.strings)).join(u' '),
                  QString::fromLatin1(c.numbers))
            << c.strings.join(u',').toStdString();
}

TEST_F(GoodsBillDirectoryTest, DeletingTakesOnlyOwnOpenBillsWithTheirLines)
{
    CostMonth(2);
    PutBill(BILL_PURCHASE, "000001", "20260310", "101", "1", {Line("01", "1-1", 1, 2, 20)});
    PutBill(BILL_PURCHASE, "000002", "20260311", "102", "1", {Line("01", "1-1", 1, 2, 20)});
    PutBill(BILL_PURCHASE, "000003", "20260312", "101", "1", {Line("01", "1-1", 1, 2, 20)});
    PutBill(BILL_PURCHASE, "000004", "20260201", "101", "1", {Line("01", "1-1", 1, 2, 20)});
    for (const char* n : {"000001", "000002", "000003"})
        CGoodsBillHeader::SetKeeper(BILL_PURCHASE, QString::fromLatin1(n), false, QString(), db);
    CGoodsBillHeader saved;
    ASSERT_TRUE(saved.Load(BILL_PURCHASE, QStringLiteral("000001"), db));
    // The settlement line is made from the loaded header and counted before the deletion, so the
    // lower count at the end shows that it goes together with its bill.
    saved.CreateSettlementLine(2026, db);
    const long settlementRows = Count(QStringLiteral("Select Count(*) From MoneySheet"));

    // 000002 is second in the list, but one bill was done before it, so its count is 1 - 1 = 0 and
    // it opens the refusal's line; 000004 has 3 - 2 = 1 and follows on that line.
    const Dir::Outcome out = Dir::DeleteBills(BILL_PURCHASE, {"000001", "000002", "000003", "000004"},
                                              QStringLiteral("101"), 2026, db);
    EXPECT_EQ(out.done, 2);
    EXPECT_EQ(out.log, QStringLiteral("删除：000001 000003 "));
    // 000002 is another's; 000004 lies in a costed month.
    EXPECT_EQ(out.refusal, QStringLiteral("下列单据不能删除：\n\n\t  000002  000004"));
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From GDDIR")), 2);
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From P3 Where GNO In ('000001', '000003')")), 0);
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From MoneySheet")), settlementRows - 1);
}

TEST_F(GoodsBillDirectoryTest, AFailedDeletionLeavesThatBillWhole)
{
    PutBill(BILL_PURCHASE, "000001", "20260310", "101", "1", {Line("01", "1-1", 1, 2, 20), Line("01", "2", 1, 1, 5)});
    PutBill(BILL_PURCHASE, "000002", "20260311", "101", "1", {Line("01", "1-1", 1, 2, 20)});
    // In SQLite Raise(Abort) undoes only the failing statement, so a header deleted before its
    // lines would survive only if the whole bill is rolled back. The failure must not stop 000002
    // from being deleted afterwards.
    Exec(QStringLiteral("Create Trigger fail Before Delete On P3 When Old.GNO = '000001' "
                        "Begin Select Raise(Abort, '磁盘已满'); End"));
    const Dir::Outcome out =
        Dir::DeleteBills(BILL_PURCHASE, {"000001", "000002"}, QStringLiteral("101"), 2026, db);
    EXPECT_EQ(out.done, 1);
    EXPECT_EQ(out.refusal, QStringLiteral("下列单据不能删除：\n\n\t  000001"));
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From GDDIR Where GNO = '000001'")), 1);
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From P3 Where GNO = '000001'")), 2);
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From GDDIR Where GNO = '000002'")), 0);
}

TEST_F(GoodsBillDirectoryTest, ReceiptsAreConfirmedAndCancelledByTheirKeeper)
{
    PutBill(BILL_SALE, "000001", "20260310", "101", "1", {Line("01", "1-1", -1, 2, 20), Line("01", "2", -1, 1, 5)});
    PutBill(BILL_SALE, "000002", "20260311", "102", "1", {Line("01", "1-1", -1, 2, 20)});
    CGoodsBillHeader::SetKeeper(BILL_SALE, QStringLiteral("000002"), true, QStringLiteral("102"), db);

    // The same call confirms or cancels, by what is stored: an unconfirmed bill gets the operator
    // in OP1, and one already confirmed by that operator is emptied again. OP1 is kept in the
    // bill's row and in its lines, so both tables are checked.
    const Dir::Outcome out =
        Dir::ChangeReceipts(BILL_SALE, {"000001", "000002"}, QStringLiteral("101"), false, db);
    EXPECT_EQ(out.done, 1);
    EXPECT_EQ(out.lastDone, QStringLiteral("000001"));
    EXPECT_EQ(out.refusal, QStringLiteral("下列单据不能变动：\n\n\t  000002"));
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From P3 Where YW = '1' And GNO = '000001' And OP1 = '101'")), 2);
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From GDDIR Where YW = '1' And GNO = '000001' And OP1 = '101'")),
              1);
    // Confirmed again: cancelled.
    Dir::ChangeReceipts(BILL_SALE, {"000001"}, QStringLiteral("101"), false, db);
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From P3 Where YW = '1' And GNO = '000001' And OP1 <> ''")), 0);
}
