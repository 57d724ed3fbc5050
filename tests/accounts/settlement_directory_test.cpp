/*
 * Checks the list of stored settlement bills: its filters and switches, the same-voucher view and
 * deletion. SetUp stores four bills of kind 0 and one of kind 1, and books three of the four on
 * vouchers. Each test builds a CSettlementDirectory of kind 0 from five query strings, and most
 * then compare the numbers that Fill returns. Filters changed through method calls show in the
 * next Fill.
 */
#include "settlement_doc_fixture.h"

#include "accounts/settlement_directory.h"

namespace {

class SettlementDirectoryTest : public SettlementDocTest
{
protected:
    void SetUp() override
    {
        // The base set-up must run first, because it logs in and sets the db that the lines below
        // write to.
        SettlementDocTest::SetUp();
        PutSettlement(0, "000001", "20260305", "1", "101", {});
        PutSettlement(0, "000002", "20260310", "2-1", "101", {});
        // 000003 has its own operator and party and gets no voucher, so one bill answers several
        // filters. Its party 21 begins like group 2 without belonging to it.
        PutSettlement(0, "000003", "20260402", "21", "104", {});
        PutSettlement(0, "000004", "20260403", "1", "101", {});
        PutSettlement(1, "000001", "20260305", "1", "101", {});
        // Bills booked on vouchers 05_0012 and 05_0013.
        Exec(QStringLiteral("Update MoneySheetDir Set TT = '05', CER = '0012', OP3 = '104' "
                            "Where Yw = '0' And JNo In ('000001', '000004')"));
        Exec(QStringLiteral("Update MoneySheetDir Set TT = '05', CER = '0013', OP3 = '104' Where Yw = '0' And JNo = '000002'"));
    }
    static QStringList Numbers(const CSettlementHeaderArray& headers)
    {
        QStringList out;
        for (const CSettlementHeader& h : headers)
            out << h.m_sJNo;
        return out;
    }
};

TEST_F(SettlementDirectoryTest, FiltersFromTheQueryStrings)
{
    struct Case
    {
        QStringList strings;
        QStringList numbers;
    };
    // From the second string on these are month, operator, party and voucher choice, where "1"
    // keeps booked bills, "2" unbooked ones and "0" both.
    const Case cases[] = {
        {{"", "03", "", "", "0"}, {"000001", "000002"}},
        {{"", "", "", "", "0"}, {"000001", "000002", "000003", "000004"}}, // every month
        {{"", "", "104", "", "0"}, {"000003"}},
        {{"", "", "", "2", "0"}, {"000002"}}, // the group's members, not "21"
        {{"", "", "", "1", "0"}, {"000001", "000004"}},
        {{"", "", "", "", "1"}, {"000001", "000002", "000004"}},
        {{"", "", "", "", "2"}, {"000003"}},
        {{"", "", "", "9", "0"}, {"000001", "000002", "000003", "000004"}}, // no such party: dropped
    };
    for (const Case& c : cases) {
        CSettlementDirectory dir(0, c.strings, app.Session());
        EXPECT_EQ(Numbers(dir.Fill()), c.numbers) << c.strings.join(u',').toStdString();
    }
    CSettlementDirectory dir(0, {"", "03", "", "2", "0"}, app.Session());
    EXPECT_EQ(dir.m_nMonth, 3);
    EXPECT_EQ(dir.m_sPartyText, QStringLiteral("2 乙组"));
    EXPECT_EQ(CSettlementDirectory::RowTexts(dir.Fill().first()),
              (QStringList{"000002", "20260310", "2-1", "101", "104", "05_0013"}));
}

TEST_F(SettlementDirectoryTest, MonthOperatorAndVoucherSwitches)
{
    CSettlementDirectory dir(0, {"", "03", "", "", "0"}, app.Session());
    // Month 3 is already set, so nothing changes and the call returns false; item 0 means every
    // month.
    EXPECT_FALSE(dir.SetMonthItem(3));
    ASSERT_TRUE(dir.SetMonthItem(0));
    EXPECT_EQ(dir.Fill().size(), 4);
    ASSERT_TRUE(dir.SetMonthItem(1)); // 一月, from every month
    EXPECT_EQ(dir.m_sMonth, QStringLiteral("01"));
    EXPECT_TRUE(dir.Fill().isEmpty());
    dir.SetMonthItem(0);
    EXPECT_TRUE(dir.SetOperatorItem(QStringLiteral("104_出纳乙")));
    EXPECT_EQ(Numbers(dir.Fill()), QStringList{"000003"});
    EXPECT_TRUE(dir.SetOperatorItem(QString()));
    // The two switches exclude each other: turning one on turns the other off.
    dir.SwitchWithVoucher();
    dir.SwitchWithoutVoucher();
    EXPECT_FALSE(dir.m_bWithVoucher);
    EXPECT_TRUE(dir.m_bWithoutVoucher);
    dir.SwitchWithVoucher();
    EXPECT_TRUE(dir.m_bWithVoucher);
    EXPECT_FALSE(dir.m_bWithoutVoucher);
    QStringList strings;
    // An empty list grows to the five strings the constructor takes, with "1" for the with-voucher
    // switch.
    dir.WriteBack(strings);
    EXPECT_EQ(strings, (QStringList{"", "", "", "", "1"}));
}

TEST_F(SettlementDirectoryTest, SameVoucherHoldsForOneRefill)
{
    CSettlementDirectory dir(0, {"", "", "", "", "0"}, app.Session());
    ASSERT_TRUE(dir.ShowSameVoucher(QStringLiteral("000004")));
    // Both bills are on voucher 05_0012. This Fill uses the restriction up, so the next one
    // returns all four.
    EXPECT_EQ(Numbers(dir.Fill()), (QStringList{"000001", "000004"}));
    EXPECT_EQ(dir.m_sSelect, QStringLiteral("000004"));
    EXPECT_EQ(dir.Fill().size(), 4);
    EXPECT_FALSE(dir.ShowSameVoucher(QStringLiteral("000009")));
}

TEST_F(SettlementDirectoryTest, DeleteSkipsOtherOperatorsAndBookedBillsAndLogsOnce)
{
    Exec(QStringLiteral("Update MoneySheetDir Set TT = '', CER = '' Where Yw = '0'"));
    PutGoodsBill(0, "000012", "20260301", "1", 100);
    PutSettlement(0, "000005", "20260405", "1", "101", {{"000012", 10}});
    // TT alone, with CER still empty, is enough to make a bill booked.
    Exec(QStringLiteral("Update MoneySheetDir Set TT = '05' Where Yw = '0' And JNo = '000004'"));
    CSettlementDirectory dir(0, {"", "", "", "", "0"}, app.Session());
    EXPECT_TRUE(dir.CanChange(QStringLiteral("000001")));
    EXPECT_FALSE(dir.CanChange(QStringLiteral("000003"))); // operator 104
    EXPECT_FALSE(dir.CanChange(QStringLiteral("000004"))); // booked
    // Each pair is a list row and a bill number. A refusal doesn't stop the run: 000005 is still
    // deleted after two refused bills.
    const CSettlementDirectory::DeleteResult r = dir.Delete(
        {{0, "000001"}, {2, "000003"}, {3, "000004"}, {4, "000005"}});
    EXPECT_EQ(r.deleted, 2);
    EXPECT_EQ(r.refused, QStringLiteral("下列单据不能删除：\n  000003  000004"));
    EXPECT_EQ(Logged(), QStringList{"804:删除：000001 000005 "});
    EXPECT_EQ(Rows(QStringLiteral("Select JNo From MoneySheetDir Where Yw = '0' Order By JNo")),
              (QStringList{"000002", "000003", "000004"}));
    // The lines went with their bills; the goods bill's own line stays.
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From MoneySheet Where JNo = '000005'")), 0);
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From MoneySheet Where GNo = '000012'")), 1);
    // Every seventh refused number starts a new line.
    const CSettlementDirectory::DeleteResult none = dir.Delete({{7, "000003"}});
    // One number is refused here and still gets a new line, so the break goes by the 7 in the
    // pair; 2 and 3 above got none.
    EXPECT_EQ(none.refused, QStringLiteral("下列单据不能删除：\n\n\t  000003"));
    EXPECT_EQ(Logged().size(), 1);
}

} // namespace
