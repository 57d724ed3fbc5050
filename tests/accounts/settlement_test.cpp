/*
 * Exercises the settlement store against a real database: rows go in through small helpers or
 * plain SQL, the store's static and member functions run on them, and the tests compare returned
 * counts, filled objects and the table read back as text. Type "0" is the payable side and "1" the
 * receivable side, and a line with an empty JNo is one generated from a goods bill or an opening
 * balance rather than entered on a settlement bill. The sign in F tells both kinds apart: on the
 * payable side a generated line carries -1 and a payment 1, on the receivable side the reverse.
 */
#include "accounts/settlement_line.h"
#include "accounts_fixture.h"
#include "core/param/sys_cs_tab.h"
#include "qstring_printer.h"

#include <QDate>

namespace {

// A generated line, a settlement line or an opening balance, written
// through the store.
struct Row
{
    // "0" for payable, "1" for receivable; the same JNo may exist once under each.
    const char* yw;
    const char* jno;   // empty for a generated line
    const char* fno;
    const char* jt;
    // Year of the goods bill being settled, which may be earlier than the year in jt: the opening
    // balance of bill 000009 carries 2004.
    const char* py;
    const char* gno;
    // Sign of the line. A payable bill of 200.00 is stored as -1 with 200.0 and its payment as 1
    // with 120.0, so my itself stays positive.
    int f;
    double my;
    const char* kno = "";
};

// Gives the tests short ways to put lines, headers and option rows into m_db and to read the line
// table back as text. Add writes only a line, without a header row in MoneySheetDir, so tests
// about lines need no bill behind them.
class SettlementTest : public AccountsTest
{
protected:
    void Add(const Row& r)
    {
        CSettlementHeader h;
        h.m_sYw = QString::fromUtf8(r.yw);
        h.m_sJNo = QString::fromUtf8(r.jno);
        h.m_sFNo = QString::fromUtf8(r.fno);
        h.m_sJt = QString::fromUtf8(r.jt);
        // The month is cut from the date, so the two agree: "20050110" gives "01".
        h.m_sJtt = h.m_sJt.mid(4, 2);
        CSettlementLine l;
        l.m_sPy = QString::fromUtf8(r.py);
        l.m_sGNo = QString::fromUtf8(r.gno);
        l.m_sKNo = QString::fromUtf8(r.kno);
        l.m_nF = r.f;
        l.m_dMy = r.my;
        CSettlementLine::Insert(h, l, &m_db);
    }
    // Stores a bill header without lines. The defaults suit tests that care only about type and
    // number; tt and cer together name the voucher, and empty ones mean the bill has none.
    void AddHeader(const char* yw, const char* jno, const char* month = "01", const char* op2 = "102",
                   const char* fno = "01", const char* tt = "", const char* cer = "")
    {
        CSettlementHeader h;
        h.m_sYw = QString::fromUtf8(yw);
        h.m_sJNo = QString::fromUtf8(jno);
        h.m_sJtt = QString::fromUtf8(month);
        h.m_sJt = QStringLiteral("2005%101").arg(QString::fromUtf8(month));
        h.m_sOp2 = QString::fromUtf8(op2);
        h.m_sFNo = QString::fromUtf8(fno);
        h.m_sTt = QString::fromUtf8(tt);
        h.m_sCer = QString::fromUtf8(cer);
        // A failed ASSERT leaves only this helper, not the calling test, which would go on without
        // the header.
        ASSERT_TRUE(h.Insert(&m_db));
    }
    // Stores one option under CS 1, the group that GoodsBillLine wipes between its cases.
    void SetOption(long item, const QString& value)
    {
        CSysCsTab row;
        row.SetValues(1, item, QString(), value);
        CSysCsTab().ReplaceRow(row, &m_db);
    }
    // "Yw JNo GNo F MY" of every line, in that order.
    QStringList Lines()
    {
        // An empty JNo leaves two blanks in a row, which is how a generated line shows up in the
        // expected texts, as in "0  000007 -1 150.00". The fixed two decimals keep the comparison
        // free of floating-point noise.
        return Column(QStringLiteral("Select Yw || ' ' || JNo || ' ' || GNo || ' ' || F || ' ' || printf('%.2f', MY) "
                                     "From MoneySheet Order By Yw, JNo, GNo, F"));
    }
};

// Only type and number vary. The fixed month, date, party, operator and year are the values
// GoodsBillLine later expects to find again in the header and line it reads back.
CSettlementLine::GoodsBill Bill(const char* yw, const char* gno)
{
    return {QString::fromUtf8(yw), QString::fromUtf8(gno), QStringLiteral("03"), QStringLiteral("20050310"),
            QStringLiteral("01"), QStringLiteral("102"), 2005};
}

} // namespace

// Checks how the amount of a generated line is chosen. Option 2 governs purchases and option 3
// sales; "0" means the stored amounts exclude tax, so the tax is added on top, while "1" or a
// missing row takes the amount as it is.
TEST_F(SettlementTest, GoodsBillLine)
{
    const struct
    {
        const char* title;
        const char* yw;
        // In the cases where one option is "0" the other is "1", so reading the wrong one would
        // give the wrong amount.
        const char* costOption;  // null: no row
        const char* saleOption;
        bool withRows;
        const char* line;        // null: none written
    } cases[] = {
        {"purchase: the cost", "0", "1", "1", true, "0  000007 -1 150.00"},
        {"purchase, costs without tax: tax added", "0", "0", "1", true, "0  000007 -1 175.50"},
        {"purchase, no option row: the cost", "0", nullptr, nullptr, true, "0  000007 -1 150.00"},
        {"sale: the sale amount", "1", "0", "1", true, "1  000007 1 150.00"},
        {"sale, prices without tax: tax added", "1", "1", "0", true, "1  000007 1 175.50"},
        {"a bill without lines", "0", "1", "1", false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        m_db.Execute(QStringLiteral("Delete From MoneySheet"));
        m_db.Execute(QStringLiteral("Delete From P3"));
        // Without this the case with no option row would still find the "0" written by the case
        // before it and expect 175.50 instead of 150.00.
        m_db.Execute(QStringLiteral("Delete From SysCsTab Where CS = 1"));
        if (c.costOption)
            SetOption(2, QString::fromUtf8(c.costOption));
        if (c.saleOption)
            SetOption(3, QString::fromUtf8(c.saleOption));
        if (c.withRows) {
            const QString insert = QStringLiteral("Insert Into P3 (YW, GNO, MY, MYS, TAX) Values (?, '000007', ?, ?, ?)");
            const bool sale = QLatin1String(c.yw) == QLatin1String("1");
            // The two rows add up to 150.00 before tax, and their tax to 25.50 for either type (17
            // + 8.5, or 25.5 + 0), hence 150.00 or 175.50 in the cases. A purchase has 0 in MYS,
            // so its 150.00 can only come from MY.
            m_db.Execute(insert, {QString::fromUtf8(c.yw), 100.0, sale ? 120.0 : 0.0, sale ? 25.5 : 17.0});
            m_db.Execute(insert, {QString::fromUtf8(c.yw), 50.0, sale ? 30.0 : 0.0, sale ? 0.0 : 8.5});
            // Another bill's row is not summed.
            m_db.Execute(QStringLiteral("Insert Into P3 (YW, GNO, MY, MYS, TAX) Values (?, '000008', 1, 1, 1)"),
                         {QString::fromUtf8(c.yw)});
        }
        // Saving twice: the old line goes before the new one is written.
        for (int save = 0; save < 2; ++save) {
            // Deleting succeeds on the first round too, when there is no line yet: finding nothing
            // to delete is not a failure.
            EXPECT_TRUE(CSettlementLine::DeleteOfGoodsBill(QString::fromUtf8(c.yw).toInt(), QStringLiteral("000007"),
                                                           2005, &m_db));
            // A goods bill without rows in P3 yields false and writes no line.
            EXPECT_EQ(CSettlementLine::CreateForGoodsBill(Bill(c.yw, "000007"), &m_db), c.line != nullptr);
        }
        // Exactly one line after two saves; a delete that missed the old one would leave a second
        // entry here.
        EXPECT_EQ(Lines(), c.line ? QStringList{QString::fromUtf8(c.line)} : QStringList());
        if (!c.line)
            continue;
        CSettlementHeader h;
        CSettlementLine l;
        ASSERT_EQ(CSettlementLine::ReadOfGoodsBill(QString::fromUtf8(c.yw).toInt(), QStringLiteral("2005"),
                                                   QStringLiteral("000007"), h, l, &m_db),
                  1);
        EXPECT_EQ(h.m_sJt, QStringLiteral("20050310"));
        EXPECT_EQ(h.m_sJtt, QStringLiteral("03"));
        EXPECT_EQ(h.m_sOp2, QStringLiteral("102"));
        // The empty settlement number is what marks the line as generated.
        EXPECT_TRUE(h.m_sJNo.isEmpty());
        EXPECT_EQ(l.m_sFNo, QStringLiteral("01"));
        EXPECT_EQ(l.m_sPy, QStringLiteral("2005"));
        EXPECT_EQ(l.m_sPt, QStringLiteral("20050310"));
        EXPECT_TRUE(l.m_sKNo.isEmpty());
    }
    // Nothing found: the line is cleared.
    CSettlementHeader h;
    CSettlementLine l;
    // A leftover value, so that the comparison below fails if the line is merely left alone.
    l.m_sGNo = QStringLiteral("x");
    EXPECT_EQ(CSettlementLine::ReadOfGoodsBill(0, QStringLiteral("2005"), QStringLiteral("000009"), h, l, &m_db), 0);
    EXPECT_TRUE(l == CSettlementLine());
}

// Covers the two ways to propose a number and the header of a new bill that uses one.
TEST_F(SettlementTest, Numbering)
{
    const struct
    {
        QStringList payable;  // numbers stored for type 0
        // The lowest unused number: with 1, 2 and 4 stored it is 3, and with 999999 alone it is 1.
        const char* free;
        // The largest stored number plus one, so 1, 2 and 4 give 5. It stops at 999999, which is
        // then returned although it is taken; a caller still has to be ready for Insert to refuse
        // it.
        const char* max;
    } cases[] = {
        {{"000001", "000002", "000004"}, "000003", "000005"},
        {{}, "000001", "000001"},
        {{"999999"}, "000001", "999999"},
        {{"000002", "000003"}, "000001", "000004"},
        {{"000001", "000002", "000003", "000004", "000005", "000006", "000007"}, "000008", "000008"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.free);
        m_db.Execute(QStringLiteral("Delete From MoneySheetDir"));
        for (const QString& n : c.payable)
            AddHeader("0", n.toUtf8().constData());
        // The other type's numbers do not count.
        AddHeader("1", "000003");
        // If type 1 were counted as well, the first case would find 000003 taken and answer
        // 000005.
        EXPECT_EQ(CSettlementHeader::NextNumberFree(0, &m_db), QString::fromUtf8(c.free));
        EXPECT_EQ(CSettlementHeader::NextNumberMax(0, &m_db), QString::fromUtf8(c.max));
    }

    // A new receivable bill (kind 7 is type 1): today within the data year.
    m_db.Execute(QStringLiteral("Delete From MoneySheetDir"));
    AddHeader("1", "000001");
    CSettlementHeader h;
    // Set beforehand to show that InitNew empties the header rather than only filling in its own
    // fields.
    h.m_sCer = QStringLiteral("x");
    // Month and day come from the given date but the year from the data year, so 9 March 2026 in
    // the 2005 data becomes 20050309.
    h.InitNew(7, 2005, QStringLiteral("102"), QDate(2026, 3, 9), &m_db);
    EXPECT_EQ(h.m_sYw, QStringLiteral("1"));
    EXPECT_EQ(h.m_sJt, QStringLiteral("20050309"));
    EXPECT_EQ(h.m_sJNo, QStringLiteral("000002"));
    EXPECT_EQ(h.m_sOp2, QStringLiteral("102"));
    // The month stays empty at this point even though the date is already set.
    EXPECT_TRUE(h.m_sCer.isEmpty() && h.m_sJtt.isEmpty());
}

// A number is unique within its type. A refused insert must neither change the stored header nor
// leave a transaction open.
TEST_F(SettlementTest, TakenNumberIsRefusedAndLeavesTheTable)
{
    AddHeader("0", "000001", "02");
    CSettlementHeader again;
    again.m_sYw = QStringLiteral("0");
    again.m_sJNo = QStringLiteral("000001");
    again.m_sFNo = QStringLiteral("09");
    EXPECT_FALSE(again.Insert(&m_db));
    // Type, number and party run together: the party is still 01, not the 09 of the refused
    // header.
    EXPECT_EQ(Column(QStringLiteral("Select Yw || JNo || FNo From MoneySheetDir")), QStringList{"000000101"});
    EXPECT_EQ(m_db.TransactionDepth(), 0);

    // The same number is free under the other type, so the same object now goes in.
    again.m_sYw = QStringLiteral("1");
    EXPECT_TRUE(again.Insert(&m_db));

    CSettlementHeader loaded;
    ASSERT_EQ(loaded.Load(0, QStringLiteral("000001"), &m_db), 1);
    EXPECT_EQ(loaded.m_sJtt, QStringLiteral("02"));
    // A load that finds nothing returns 0 and leaves the object as it was, so callers must test
    // the result and not the fields.
    EXPECT_EQ(loaded.Load(0, QStringLiteral("000002"), &m_db), 0);
    EXPECT_EQ(loaded.m_sJtt, QStringLiteral("02"));
}

// Due and settled are summed over the lines dated up to and including the given day. On 15
// February that is the bill and the first payment, 200.00 against 120.00; on 1 March the second
// payment of that very day counts too and the bill is settled.
TEST_F(SettlementTest, PaidSumsByDate)
{
    // A purchase bill due 200.00; two payments, before and after 15 February.
    Add({"0", "", "01", "20050110", "2005", "000005", -1, 200.0});
    Add({"0", "000001", "01", "20050201", "2005", "000005", 1, 120.0, "0001"});
    Add({"0", "000002", "01", "20050301", "2005", "000005", 1, 80.0, "0001"});
    const struct
    {
        const char* date;
        // Empty means no restriction to a party.
        const char* party;
        // Number of lines summed, the generated one included.
        int rows;
        double due;
        double settled;
        bool unsettled;
    } cases[] = {
        {"20050215", "", 2, 200.0, 120.0, true},
        {"20050215", "01", 2, 200.0, 120.0, true},
        {"20050215", "02", 0, 0.0, 0.0, false},
        {"20050301", "", 3, 200.0, 200.0, false},
        {"20050105", "", 0, 0.0, 0.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.date) + " " + c.party);
        // Start values no case expects, so a call that finds no lines must still set both sums to
        // 0.
        double due = -1, settled = -1;
        EXPECT_EQ(CSettlementLine::GetPaidOfGoodsBill(0, QStringLiteral("2005"), QStringLiteral("000005"),
                                                      QString::fromUtf8(c.date), due, settled,
                                                      QString::fromUtf8(c.party), &m_db),
                  c.rows);
        EXPECT_DOUBLE_EQ(due, c.due);
        EXPECT_DOUBLE_EQ(settled, c.settled);
        // The list of unsettled bills is only asked for with a party.
        if (!*c.party)
            continue;
        // An entry already in the list has to survive: bills found are appended, and the result
        // counts just those added.
        QList<CSettlementLine::UnsettledBill> open{{"2004", "000001", 1, 0}};
        EXPECT_EQ(CSettlementLine::ListUnsettledGoodsBills(0, open, QString::fromUtf8(c.date),
                                                           QString::fromUtf8(c.party), &m_db),
                  c.unsettled ? 1 : 0);
        ASSERT_EQ(open.size(), c.unsettled ? 2 : 1);
        if (c.unsettled) {
            EXPECT_EQ(open[1].year, QStringLiteral("2005"));
            EXPECT_EQ(open[1].number, QStringLiteral("000005"));
            EXPECT_DOUBLE_EQ(open[1].due, 200.0);
            EXPECT_DOUBLE_EQ(open[1].settled, 120.0);
        }
    }
    QList<CSettlementLine::UnsettledBill> open;
    EXPECT_EQ(CSettlementLine::ListUnsettledGoodsBills(0, open, QStringLiteral("20050315"), QStringLiteral("01"),
                                                       &m_db),
              0);
}

// A tiny remainder counts as settled. The first bill is off by 0.0000005 and drops out of the
// list, the second by 0.00001 and stays in, so the margin lies between these two.
TEST_F(SettlementTest, SettledWithinTheMargin)
{
    // Amounts stored past the store's two decimals, as some files hold them.
    const QString insert = QStringLiteral("Insert Into MoneySheet (Yw, JNo, FNo, JT, PY, GNo, F, MY) "
                                          "Values ('1', ?, '01', '20050101', '2005', ?, ?, ?)");
    // On the receivable side the signs turn round: the bill carries 1 and the money received -1.
    m_db.Execute(insert, {QString(), QStringLiteral("000001"), 1, 100.0000005});
    m_db.Execute(insert, {QStringLiteral("000001"), QStringLiteral("000001"), -1, 100.0});
    m_db.Execute(insert, {QString(), QStringLiteral("000002"), 1, 100.00001});
    m_db.Execute(insert, {QStringLiteral("000001"), QStringLiteral("000002"), -1, 100.0});
    QList<CSettlementLine::UnsettledBill> open;
    EXPECT_EQ(CSettlementLine::ListUnsettledGoodsBills(1, open, QStringLiteral("20051231"), QStringLiteral("01"),
                                                       &m_db),
              1);
    ASSERT_EQ(open.size(), 1);
    EXPECT_EQ(open[0].number, QStringLiteral("000002"));
}

// Generated lines and opening balances have an empty JNo, so a delete by an empty number could
// match all of them at once. Empty and blank numbers are therefore refused with false before
// anything is removed.
TEST_F(SettlementTest, EmptyNumberDeletesNothing)
{
    Add({"0", "", "01", "20050110", "2005", "000005", -1, 200.0});  // generated line
    Add({"0", "", "01", "20040101", "2004", "000009", -1, 50.0});   // opening balance
    Add({"0", "000001", "01", "20050201", "2005", "000005", 1, 120.0, "0001"});
    Add({"0", "000002", "01", "20050301", "2005", "000005", 1, 80.0, "0001"});
    const QStringList all = Lines();
    for (const QString& empty : {QString(), QStringLiteral("  ")}) {
        EXPECT_FALSE(CSettlementLine::DeleteOfBill(0, empty, &m_db));
        EXPECT_FALSE(CSettlementLine::DeleteOfGoodsBill(0, empty, 2005, &m_db));
        EXPECT_EQ(Lines(), all);
    }
    // Kind 6 stands for type 0 here, as kind 7 does for type 1 in InitNew. Only the line of bill
    // 000001 goes; the generated line for the same goods bill stays.
    EXPECT_TRUE(CSettlementLine::DeleteOfBill(6, QStringLiteral("000001"), &m_db));
    EXPECT_TRUE(CSettlementLine::DeleteOfGoodsBill(0, QStringLiteral("000009"), 2004, &m_db));
    EXPECT_EQ(Lines(), (QStringList{"0  000005 -1 200.00", "0 000002 000005 1 80.00"}));
}

// Each filter field narrows the list, fields set together must all match, and an empty filter
// returns the whole type in order of number.
TEST_F(SettlementTest, ListFilters)
{
    AddHeader("0", "000001", "01", "102", "01");
    AddHeader("0", "000002", "02", "102", "01-2", "02", "0011");
    AddHeader("0", "000003", "02", "103", "011", "02", "0012");
    AddHeader("0", "000004", "03", "103", "02-1", "02", "0011");
    // Of the other type but with month, operator and party that several filters ask for, so it
    // would appear if the type were ignored.
    AddHeader("1", "000005", "02", "102", "01");
    const struct
    {
        const char* title;
        CSettlementFilter filter;
        QStringList numbers;
    } cases[] = {
        {"everything of the type", {}, {"000001", "000002", "000003", "000004"}},
        {"a month", {.month = "02"}, {"000002", "000003"}},
        {"an operator", {.operatorNo = "103"}, {"000003", "000004"}},
        {"a group and its members, not its look-alikes", {.party = "01"}, {"000001", "000002"}},
        {"with a voucher", {.voucher = CSettlementFilter::WithVoucher}, {"000002", "000003", "000004"}},
        {"without one", {.voucher = CSettlementFilter::WithoutVoucher}, {"000001"}},
        {"one voucher", {.sameVoucher = true, .voucherMonth = "02", .voucherNumber = "0011"}, {"000002", "000004"}},
        {"month and voucher", {.month = "02", .sameVoucher = true, .voucherMonth = "02", .voucherNumber = "0011"},
         {"000002"}},
        {"a quote is a value", {.operatorNo = "' Or 1=1 --"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // Starts with one blank header; LoadList replaces the contents, otherwise an empty number
        // would head the result.
        CSettlementHeaderArray out{CSettlementHeader()};
        EXPECT_EQ(CSettlementHeader::LoadList(0, c.filter, out, &m_db), int(c.numbers.size()));
        QStringList numbers;
        for (const CSettlementHeader& h : out)
            numbers << h.m_sJNo;
        EXPECT_EQ(numbers, c.numbers);
    }
}

// Compares the loading functions, which differ in what they do to arrays passed in: LoadOfParty
// appends, LoadOfBill starts afresh.
TEST_F(SettlementTest, LoadingByBillPartyAndAccount)
{
    Add({"0", "", "01", "20050110", "2005", "000005", -1, 200.0});
    Add({"0", "", "01", "20040101", "2004", "000009", -1, 50.0});
    // Stored ahead of bill 000001 on purpose, so the order checked below cannot come from the
    // order of insertion.
    Add({"0", "000002", "01", "20050301", "2005", "000009", 1, 50.0, "0002"});
    Add({"0", "000001", "01", "20050201", "2005", "000005", 1, 120.0, "0001"});
    Add({"1", "000001", "01", "20050202", "2005", "000003", -1, 10.0, "0001"});

    const auto numbers = [](const CSettlementLineArray& lines) {
        QStringList out;
        for (const CSettlementLine& l : lines)
            out << l.m_sPy + QLatin1Char('/') + l.m_sGNo;
        return out;
    };
    CSettlementHeaderArray headers;
    CSettlementLineArray lines;
    EXPECT_EQ(CSettlementLine::LoadOfParty(6, QStringLiteral("01"), false, headers, lines, &m_db), 4);
    // Sorted by the year and number of the goods bill, not by settlement number; the type 1 line
    // of the same party is left out.
    EXPECT_EQ(numbers(lines), (QStringList{"2004/000009", "2005/000005", "2005/000005", "2005/000009"}));
    EXPECT_EQ(headers.size(), 4);
    // Headers and lines run in parallel, one header per line. Within goods bill 000005 the
    // generated line of 10 January comes before the payment.
    EXPECT_EQ(headers[1].m_sJt, QStringLiteral("20050110"));

    // The arrays are not emptied first.
    EXPECT_EQ(CSettlementLine::LoadOfParty(0, QStringLiteral("01"), true, headers, lines, &m_db), 4);
    EXPECT_EQ(numbers(lines.mid(4)), (QStringList{"2004/000009", "2005/000005", "2005/000005", "2005/000009"}));

    headers.clear();
    lines.clear();
    // An account is not tied to a type, so its payable and receivable lines both come back.
    EXPECT_EQ(CSettlementLine::LoadOfAccount(QStringLiteral("0001"), headers, lines, &m_db), 2);
    EXPECT_EQ(headers[0].m_sYw + headers[1].m_sYw, QStringLiteral("01"));

    // This blank line must be gone afterwards, leaving just the one line of the bill.
    lines = {CSettlementLine()};
    EXPECT_EQ(CSettlementLine::LoadOfBill(0, QStringLiteral("000001"), lines, &m_db), 1);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].m_sKNo, QStringLiteral("0001"));
    EXPECT_EQ(lines[0].m_sFNo, QStringLiteral("01"));
    EXPECT_EQ(lines[0].m_nF, 1);
    EXPECT_DOUBLE_EQ(lines[0].m_dMy, 120.0);
}
