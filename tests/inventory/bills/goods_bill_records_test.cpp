/*
 * Checks how bill headers (table GDDIR) and bill lines (table P3) are numbered, stored, read back,
 * compared and filtered. Rows are put in either by plain SQL, to set up states directly, or
 * through the record classes, and the outcome is read with SQL or by loading the records again. A
 * header is identified by type and number together, and its lines repeat several header columns,
 * so operations such as setting the keeper have to reach both tables.
 */
#include "bills_fixture.h"

#include "core/db/dao_exception.h"
#include "inventory/bills/goods_bill_header.h"
#include "inventory/bills/goods_bill_line.h"

#include <charconv>
#include <cmath>
#include <utility>

namespace {

class GoodsBillRecordsTest : public BillsTest
{
protected:
    // Fills only type and number, which is all the numbering and the IsStored check need. No check
    // is made for numbers already there, so duplicates can be stored on purpose.
    void PutNumbers(int type, const QStringList& numbers)
    {
        for (const QString& n : numbers)
            Exec(QStringLiteral("Insert Into GDDIR (YW, GNO) Values (?, ?)"), {QString::number(type), n});
    }
};

TEST_F(GoodsBillRecordsTest, SerialNumbersFollowTheStoredNumbersOfTheType)
{
    struct Case
    {
        QStringList stored;
        const char* firstFree;
        const char* next;
    };
    // Stored 1, 2 and 4 leave 3 as the first gap and 5 after the largest. With 2 and 3 the gap
    // lies before the first number, so 1 is free while the next is 4. At 999999 the next number
    // would need a seventh digit, so the largest itself comes back although it is taken.
    const Case cases[] = {
        {{}, "000001", "000001"},
        {{"000001", "000002", "000004"}, "000003", "000005"},
        {{"000002", "000003"}, "000001", "000004"},
        {{"000000", "000001", "abc"}, "000002", "000002"}, // zero and text are skipped
        {{"999999"}, "000001", "999999"},                  // the largest number stays
    };
    for (const Case& c : cases) {
        // Each case needs an empty table, otherwise the numbers of the case before would count
        // too.
        Exec(QStringLiteral("Delete From GDDIR"));
        PutNumbers(BILL_SALE, c.stored);
        // If the type were ignored, these rows would show at once: with no sales stored, the first
        // free number would be 2 and the next 4, instead of 1 for both.
        PutNumbers(BILL_PURCHASE, {QStringLiteral("000001"), QStringLiteral("000003")}); // another type
        EXPECT_EQ(CGoodsBillHeader::GetFreeSerialNo(BILL_SALE, db), QString::fromLatin1(c.firstFree)) << c.stored.join(u',').toStdString();
        EXPECT_EQ(CGoodsBillHeader::GetNewSerialNo(BILL_SALE, db), QString::fromLatin1(c.next)) << c.stored.join(u',').toStdString();
    }
}

// A number is stored for a type exactly when its header loads.
TEST_F(GoodsBillRecordsTest, ANumberIsStoredWhenItsHeaderLoads)
{
    PutNumbers(BILL_SALE, {QStringLiteral("000001"), QStringLiteral("000003")});
    PutNumbers(BILL_PURCHASE, {QStringLiteral("000002"), QStringLiteral("000002")}); // twice: a damaged file
    for (const int type : {BILL_SALE, BILL_PURCHASE, BILL_TRANSFER}) {
        // The transfer type has no rows at all. The empty number and the unpadded "1" are tried as
        // well, to see that both functions treat odd input alike.
        for (const char* number : {"000001", "000002", "000003", "000004", "", "1"}) {
            const QString n = QString::fromLatin1(number);
            CGoodsBillHeader h;
            const bool loads = h.Load(type, n, db);
            EXPECT_EQ(CGoodsBillHeader::IsStored(type, n, db), loads) << type << ' ' << number;
        }
    }
    // The loop only proves that the two functions agree, which they would also do if both answered
    // false every time. These two lines fix one answer of each kind, and the first shows that a
    // number stored twice still counts as stored.
    EXPECT_TRUE(CGoodsBillHeader::IsStored(BILL_PURCHASE, QStringLiteral("000002"), db));
    EXPECT_FALSE(CGoodsBillHeader::IsStored(BILL_PURCHASE, QStringLiteral("000001"), db));
}

TEST_F(GoodsBillRecordsTest, NewBillTakesTheDataYearTheOperatorAndTheFirstFreeNumber)
{
    PutNumbers(BILL_ISSUE, {QStringLiteral("000001")});
    CGoodsBillHeader h;
    // Month and day come from today, the year from the data year: 4 July 2031 becomes 20260704.
    // The number is 000002 because 000001 is already stored for this type.
    h.InitNew(BILL_ISSUE, 2026, QStringLiteral("102"), QDate(2031, 7, 4), db);
    EXPECT_EQ(h.m_sYw, QStringLiteral("3"));
    EXPECT_EQ(h.m_sPt, QStringLiteral("20260704"));
    EXPECT_EQ(h.m_sDpy, QStringLiteral("2026"));
    EXPECT_EQ(h.m_sOp0, QStringLiteral("102"));
    EXPECT_EQ(h.m_sGNo, QStringLiteral("000002"));
    EXPECT_TRUE(h.m_sPtt.isEmpty());

    // 29 February of today in a data year without one is the 28th.
    h.InitNew(BILL_ISSUE, 2026, QStringLiteral("102"), QDate(2028, 2, 29), db);
    EXPECT_EQ(h.m_sPt, QStringLiteral("20260228"));
}

TEST_F(GoodsBillRecordsTest, HeaderStoresAsManyNotesAsItsTypeCountsAndReadsThemBack)
{
    // The number of notes of a purchase is a setting, and InitNew sizes m_aNotes from it, so the
    // setting has to be changed first.
    Exec(QStringLiteral("Update SysCsTab Set CSVAL = '3' Where CS = 5 And CSN = 40"));
    CGoodsBillHeader h;
    h.InitNew(BILL_PURCHASE, 2026, QStringLiteral("101"), QDate(2026, 3, 15), db);
    ASSERT_EQ(h.m_aNotes.size(), 3);
    h.m_aNotes = {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")};
    h.m_sTt = QStringLiteral("03"); // kept as given
    ASSERT_TRUE(h.Insert(db));
    // NT3 lies beyond the three notes counted and is left unwritten, which Rows shows as "~".
    EXPECT_EQ(Rows(QStringLiteral("Select NT0, NT1, NT2, NT3, TT From GDDIR")),
              QStringList{QStringLiteral("甲|乙|丙|~|03")});

    CGoodsBillHeader back;
    ASSERT_TRUE(back.Load(BILL_PURCHASE, h.m_sGNo, db));
    EXPECT_TRUE(back.IsEqual(h));
    // A sale counts no notes: none stored, none read.
    CGoodsBillHeader sale = h;
    sale.m_sYw = QStringLiteral("1");
    ASSERT_TRUE(sale.Insert(db));
    // back still holds the purchase's three notes here, so loading must drop them and not just
    // leave them alone.
    ASSERT_TRUE(back.Load(BILL_SALE, h.m_sGNo, db));
    EXPECT_TRUE(back.m_aNotes.isEmpty());
    EXPECT_EQ(Rows(QStringLiteral("Select NT0 From GDDIR Where YW = '1'")), QStringList{QStringLiteral("~")});

    // A failed load clears type and number, so the record cannot be taken for the bill it held
    // before.
    EXPECT_FALSE(back.Load(BILL_SALE, QStringLiteral("000099"), db));
    EXPECT_TRUE(back.m_sYw.isEmpty() && back.m_sGNo.isEmpty());
}

TEST_F(GoodsBillRecordsTest, DuplicateNumberIsRefusedAndOtherFailuresAreReportedAsThemselves)
{
    CGoodsBillHeader first;
    first.InitNew(BILL_PURCHASE, 2026, QStringLiteral("101"), QDate(2026, 3, 15), db);
    ASSERT_TRUE(first.Insert(db));
    CGoodsBillHeader second = first;
    // Only the date differs. Type and number decide what is a duplicate, so the insert returns
    // false and the stored row keeps its first date.
    second.m_sPt = QStringLiteral("20260401");
    EXPECT_FALSE(second.Insert(db));
    EXPECT_EQ(Rows(QStringLiteral("Select GNO, PT From GDDIR")), QStringList{QStringLiteral("000001|20260315")});
    // A refused insert must not leave a transaction open behind it.
    EXPECT_EQ(db->TransactionDepth(), 0);
    // Inside a transaction: refused alike, and the transaction goes on with
    // what it stored.
    {
        // A refusal inside the caller's transaction may undo only the failed insert. The depth
        // stays at 1, the row stored before it survives, and further inserts work, here the same
        // number under another type.
        CDaoTransaction tr(db, true);
        CGoodsBillHeader fourth = first;
        fourth.m_sGNo = QStringLiteral("000003");
        ASSERT_TRUE(fourth.Insert(db));
        EXPECT_FALSE(second.Insert(db));
        EXPECT_FALSE(fourth.Insert(db));
        fourth.m_sYw = QStringLiteral("1");
        EXPECT_TRUE(fourth.Insert(db));
        EXPECT_EQ(db->TransactionDepth(), 1);
        tr.Commit();
    }
    EXPECT_EQ(Rows(QStringLiteral("Select YW, GNO, PT From GDDIR Order By YW, GNO")),
              (QStringList{QStringLiteral("0|000001|20260315"), QStringLiteral("0|000003|20260315"),
                           QStringLiteral("1|000003|20260315")}));
    // Removes both rows with this number, leaving the single header that the count below expects.
    Exec(QStringLiteral("Delete From GDDIR Where GNO = '000003'"));

    // SQLite reports an abort raised by a trigger as a constraint failure, the same class of error
    // as a duplicate key. The insert must still tell them apart: the number 000002 is free, so
    // false would be a wrong answer and the exception has to come through.
    Exec(QStringLiteral("Create Trigger refuse Before Insert On GDDIR Begin Select Raise(Abort, 'disk full'); End"));
    CGoodsBillHeader third = first;
    third.m_sGNo = QStringLiteral("000002");
    EXPECT_THROW(third.Insert(db), CDaoException);
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From GDDIR")), 1);
    EXPECT_EQ(db->TransactionDepth(), 0);
}

// Each stored number is the value written with its decimals and read back.
TEST_F(GoodsBillRecordsTest, StoredNumbersAreTheirFixedTextsReadBack)
{
    // Reference for Stored: the value goes through its decimal text, which to_chars rounds
    // correctly from the exact binary value. 1.005 is held slightly below 1.005, so two decimals
    // give 1.00 and not 1.01.
    const auto viaText = [](double v, int decimals) {
        // The longest text comes from -1e300 with 6 decimals: a sign, 301 digits, a point and 6
        // more, 309 characters in all, so 400 are enough.
        char text[400];
        const auto end = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, decimals).ptr;
        double back = 0;
        std::from_chars(text, end, back, std::chars_format::fixed);
        return back;
    };
    // The values include negative zero, halves that binary holds exactly or only nearly, and
    // numbers from 2^52 up, where a double has no fraction left and scaling by a power of ten
    // could lose the last digit.
    for (const double v : {0.0, -0.0, 1.0, -3.0, 2.5, 0.125, 1.005, -1.005, 0.0000005, 1234567.894999, 0x1p52 + 1,
                           0x1p53, 0x1p53 + 2, -0x1p53 - 2, 1e20, -1e300, 123456789012.345}) {
        CGoodsBillLine line;
        // Quantity and percentage are kept with 6 decimals, the amounts and the tax with 2.
        line.m_dNu = line.m_dMyPercent = v;
        line.m_dMy = line.m_dMym = line.m_dMys = line.m_dTax = v;
        const CGoodsBillLine s = line.Stored();
        for (const auto& [stored, decimals] : {std::pair{s.m_dNu, 6}, {s.m_dMyPercent, 6}, {s.m_dMy, 2},
                                               {s.m_dMym, 2}, {s.m_dMys, 2}, {s.m_dTax, 2}}) {
            const double want = viaText(v, decimals);
            EXPECT_EQ(stored, want) << v << " with " << decimals;
            // 0.0 and -0.0 compare as equal, so the sign has to be checked separately.
            EXPECT_EQ(std::signbit(stored), std::signbit(want)) << v << " with " << decimals;
        }
    }
}

TEST_F(GoodsBillRecordsTest, LinesAreNumberedInOrderAndStoredRoundedWithTheHeaderColumns)
{
    CGoodsBillHeader h;
    h.InitNew(BILL_SALE, 2026, QStringLiteral("101"), QDate(2026, 3, 15), db);
    h.m_sPtt = QStringLiteral("03");
    h.m_sFNo = QStringLiteral("1");
    h.m_sOp1 = QStringLiteral("102");
    // Every number here has more decimals than its column keeps: 0.1234567 is stored as 0.123457,
    // 12.3456 as 12.35, 12.3449 as 12.34, and 1.005 as 1, for its binary value lies just under the
    // half.
    CGoodsBillLine a = Line("02", "1-2", -1, 0.1234567, 0, 12.3456, 12.3449, 1.005, "乙");
    a.m_dMyPercent = 12.3456789;
    const CGoodsBillLineArray lines{Line("01", "1-1", -1, 2, 0, 10, 10, 1.7, "甲"), a};
    // Type, number, dates, party and operators on each row come from the header; Rn counts from 1
    // in the order of the array.
    CGoodsBillLine::InsertLines(h, lines, db);
    EXPECT_EQ(Rows(QStringLiteral("Select Rn, YW, GNO, PTT, PT, FNO, OP0, OP1, CNO, KNO, MRY, F, NU, MYM, MYPERCENT, "
                                  "MYS, TAX From P3 Order By Rn")),
              (QStringList{QStringLiteral("1|1|000001|03|20260315|1|101|102|01|1-1|甲|-1|2|10|0|10|1.7"),
                           QStringLiteral("2|1|000001|03|20260315|1|101|102|02|1-2|乙|-1|0.123457|12.35|12.345679|"
                                          "12.34|1")}));

    CGoodsBillLineArray back;
    EXPECT_EQ(CGoodsBillLine::LoadLines(BILL_SALE, h.m_sGNo, back, db), 2);
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(back[1].m_sKNo, QStringLiteral("1-2"));
    // The line was built without a party, so this value shows that it was copied from the header
    // when stored.
    EXPECT_EQ(back[1].m_sFNo, QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(back[1].m_dMym, 12.35);

    // Stored again in another order, the lines are numbered anew.
    CGoodsBillLine::DeleteLines(BILL_SALE, h.m_sGNo, db);
    CGoodsBillLine::InsertLines(h, {lines[1], lines[0]}, db);
    EXPECT_EQ(Rows(QStringLiteral("Select Rn, KNO From P3 Order By Rn")),
              (QStringList{QStringLiteral("1|1-2"), QStringLiteral("2|1-1")}));
}

TEST_F(GoodsBillRecordsTest, ADamagedLineTableIsToldByTableAndColumnNotByStatement)
{
    PutBill(BILL_PURCHASE, "000001", "20260315", "101", "1", {Line("01", "1-1", 1, 1, 5)});
    Exec(QStringLiteral("Alter Table P3 Drop Column MYS"));
    // Reading and writing must give the same message, naming table P3 and column MYS.
    const QString told = QStringLiteral("数据表“P3”缺少字段“MYS”！");
    CGoodsBillLineArray back;
    try {
        CGoodsBillLine::LoadLines(BILL_PURCHASE, QStringLiteral("000001"), back, db);
        // Reached only if nothing was thrown. The catch is written out because the message is
        // compared, which EXPECT_THROW cannot do.
        ADD_FAILURE() << "read";
    } catch (const CDaoException& e) {
        EXPECT_EQ(e.message(), told);
    }
    CGoodsBillHeader h;
    // The header lives in GDDIR, which is intact, so it loads and the failure below belongs to the
    // lines alone.
    ASSERT_TRUE(h.Load(BILL_PURCHASE, QStringLiteral("000001"), db));
    try {
        CGoodsBillLine::InsertLines(h, {Line("01", "1-2", 1, 2, 6)}, db);
        ADD_FAILURE() << "written";
    } catch (const CDaoException& e) {
        EXPECT_EQ(e.message(), told);
    }
}

TEST_F(GoodsBillRecordsTest, KeeperIsSetAndClearedInTheHeaderAndEveryLine)
{
    PutBill(BILL_PURCHASE, "000001", "20260315", "101", "1",
            {Line("01", "1-1", 1, 1, 5), Line("01", "1-2", 1, 2, 6)});
    PutBill(BILL_PURCHASE, "000002", "20260315", "101", "1", {Line("01", "1-1", 1, 1, 5)});
    // Union All keeps equal rows, so each header and each line shows up once: three for the first
    // bill, two for the second. coalesce makes a null keeper look the same as an empty one.
    const QString keeperColumns = QStringLiteral(
        "Select GNO, coalesce(OP1, '') From GDDIR Union All Select GNO, coalesce(OP1, '') From P3 Order By 1, 2");
    CGoodsBillHeader::SetKeeper(BILL_PURCHASE, QStringLiteral("000001"), true, QStringLiteral("102"), db);
    EXPECT_EQ(Rows(keeperColumns), (QStringList{QStringLiteral("000001|102"), QStringLiteral("000001|102"),
                                                QStringLiteral("000001|102"), QStringLiteral("000002|"),
                                                QStringLiteral("000002|")}));
    // Only the second bill lacks a keeper, so the count is 1. The column name is accepted in any
    // letter case.
    EXPECT_EQ(CGoodsBillHeader::CountUnconfirmed(QStringLiteral("03"), QStringLiteral("Op1"), db), 1);
    // With false the keeper is cleared to an empty text, even though an operator is passed along.
    // The three empty lines counted next are the two of this bill and the one of the other.
    CGoodsBillHeader::SetKeeper(BILL_PURCHASE, QStringLiteral("000001"), false, QStringLiteral("102"), db);
    EXPECT_EQ(Rows(QStringLiteral("Select Count(*) From P3 Where OP1 = ''")), QStringList{QStringLiteral("3")});
    EXPECT_EQ(CGoodsBillHeader::CountUnconfirmed(QStringLiteral("03"), QStringLiteral("OP1"), db), 2);
    EXPECT_EQ(CGoodsBillHeader::CountUnconfirmed(QStringLiteral("04"), QStringLiteral("OP1"), db), 0);
    // Only a header column can be named.
    EXPECT_THROW(CGoodsBillHeader::CountUnconfirmed(QStringLiteral("03"), QStringLiteral("OP1) Or (1=1"), db),
                 CDaoException);
}

TEST_F(GoodsBillRecordsTest, RecordsAreEqualWithinTheirTolerance)
{
    const CGoodsBillLine line = Line("01", "1-1", 1, 2, 10.5);
    struct Case
    {
        const char* change;
        void (*apply)(CGoodsBillLine&);
        bool equal;
    };
    // Each case changes one field of a fresh copy. Amounts may differ by up to 0.000001: 0.0000005
    // still counts as equal, 0.000002 does not. Texts and the direction must match exactly.
    const Case cases[] = {
        {"none", [](CGoodsBillLine&) {}, true},
        {"amount within 0.000001", [](CGoodsBillLine& l) { l.m_dMy += 0.0000005; }, true},
        {"amount beyond", [](CGoodsBillLine& l) { l.m_dMy += 0.000002; }, false},
        {"tax beyond", [](CGoodsBillLine& l) { l.m_dTax = 0.01; }, false},
        {"direction", [](CGoodsBillLine& l) { l.m_nF = -1; }, false},
        {"summary", [](CGoodsBillLine& l) { l.m_sMry = QStringLiteral("x"); }, false},
        {"party", [](CGoodsBillLine& l) { l.m_sFNo = QStringLiteral("1"); }, false},
    };
    for (const Case& c : cases) {
        CGoodsBillLine other = line;
        c.apply(other);
        EXPECT_EQ(line.IsEqual(other), c.equal) << c.change;
    }
    CGoodsBillHeader h;
    h.m_aNotes = {QStringLiteral("a")};
    CGoodsBillHeader other = h;
    EXPECT_TRUE(h.IsEqual(other));
    // The added note is empty, yet the arrays now have 1 and 2 entries, and that alone makes the
    // headers unequal.
    other.m_aNotes.append(QString());
    EXPECT_FALSE(h.IsEqual(other)); // notes differ in count
    other = h;
    other.m_sOp3 = QStringLiteral("1");
    EXPECT_FALSE(h.IsEqual(other));
    other = h;
    // Clear keeps the number of notes, which belongs to the bill type and not to the contents.
    other.Clear();
    EXPECT_EQ(other.m_aNotes.size(), 1);
}

TEST_F(GoodsBillRecordsTest, ListsTheBillsOfATypeThatMeetTheFilter)
{
    const auto put = [this](const char* type, const char* number, const char* ptt, const char* party, const char* op0,
                            const char* op1, const char* tt, const char* cer, const char* stt, const char* scer) {
        Exec(QStringLiteral("Insert Into GDDIR (YW, GNO, PTT, FNO, OP0, OP1, TT, CER, STT, SCER) "
                            "Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {QString::fromLatin1(type), QString::fromLatin1(number), QString::fromLatin1(ptt),
              QString::fromLatin1(party), QString::fromLatin1(op0), QString::fromLatin1(op1), QString::fromLatin1(tt),
              QString::fromLatin1(cer), QString::fromLatin1(stt), QString::fromLatin1(scer)});
    };
    // The numbers go in out of order, so the ascending lists below show that LoadAll sorts them.
    put("0", "000003", "03", "2-1", "101", "", "03", "0007", "", "");
    put("0", "000001", "03", "1", "101", "102", "", "", "", "");
    put("0", "000002", "04", "2", "102", "", "", "", "", "");
    put("0", "000004", "03", "21", "101", "", "", "", "03", "0009"); // a voucher of a sale's columns
    put("1", "000005", "03", "1", "101", "", "", "", "03", "0009");
    // Joins the numbers found into one text, so a single comparison checks both the selection and
    // its order.
    const auto numbers = [this](int type, const CGoodsBillFilter& f) {
        CGoodsBillHeaderArray out;
        CGoodsBillHeader::LoadAll(type, f, out, db);
        QStringList n;
        for (const CGoodsBillHeader& h : out)
            n << h.m_sGNo;
        return n.join(u' ');
    };
    CGoodsBillFilter f;
    EXPECT_EQ(numbers(BILL_PURCHASE, f), QStringLiteral("000001 000002 000003 000004"));
    f.month = QStringLiteral("03");
    EXPECT_EQ(numbers(BILL_PURCHASE, f), QStringLiteral("000001 000003 000004"));
    // Resetting the filter drops the month, so that each condition is tested alone.
    f = {};
    f.party = QStringLiteral("2"); // the group and every party below it, not "21"
    EXPECT_EQ(numbers(BILL_PURCHASE, f), QStringLiteral("000002 000003"));
    f = {};
    f.biller = QStringLiteral("102");
    EXPECT_EQ(numbers(BILL_PURCHASE, f), QStringLiteral("000002"));
    f = {};
    f.keeper = QStringLiteral("102");
    EXPECT_EQ(numbers(BILL_PURCHASE, f), QStringLiteral("000001"));
    f = {};
    // Confirmed means that a keeper is entered in OP1, which among the purchases holds only for
    // 000001.
    f.receipt = CGoodsBillFilter::Confirmed;
    EXPECT_EQ(numbers(BILL_PURCHASE, f), QStringLiteral("000001"));
    f.receipt = CGoodsBillFilter::NotConfirmed;
    EXPECT_EQ(numbers(BILL_PURCHASE, f), QStringLiteral("000002 000003 000004"));
    f = {};
    f.voucher = CGoodsBillFilter::WithVoucher; // a purchase's voucher is CER, a sale's SCER
    // Purchase 000004 has its entry only in the sale's columns, so it counts as having no voucher
    // and turns up in the list without one.
    EXPECT_EQ(numbers(BILL_PURCHASE, f), QStringLiteral("000003"));
    EXPECT_EQ(numbers(BILL_SALE, f), QStringLiteral("000005"));
    f.voucher = CGoodsBillFilter::WithoutVoucher;
    EXPECT_EQ(numbers(BILL_PURCHASE, f), QStringLiteral("000001 000002 000004"));
    f = {};
    // Turns on the comparison with the voucher month and number. Purchase 000004 holds the same
    // pair, but in the sale's columns, so the purchase list stays empty.
    f.sameVoucher = true;
    f.voucherMonth = QStringLiteral("03");
    f.voucherNumber = QStringLiteral("0009");
    EXPECT_EQ(numbers(BILL_SALE, f), QStringLiteral("000005"));
    EXPECT_EQ(numbers(BILL_PURCHASE, f), QString());
    // Values are bound, never part of the statement.
    f = {};
    // Bound as a value, this is just an operator code that nobody has, so nothing is found. Pasted
    // into the statement, it would hold for every row.
    f.biller = QStringLiteral("1' Or '1' = '1");
    EXPECT_EQ(numbers(BILL_PURCHASE, f), QString());
}

} // namespace
