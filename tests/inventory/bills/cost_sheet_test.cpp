/*
 * Checks the rules for costed months directly on the SysCsTab rows, without opening a sheet: which
 * month is the last, who may change or delete one, and how the voucher text and month labels are
 * read. CostMonth stores a month, with an operator and vouchers where a case needs them.
 */
#include "bills_fixture.h"

#include "inventory/bills/cost_sheet.h"

namespace {

using CostSheetTest = BillsTest;

TEST_F(CostSheetTest, LastCostedMonthIsTheHighestCostSheet)
{
    EXPECT_EQ(GetLastCostedMonth(db), 0);
    // April is stored before March, so the answer has to be the highest month and not the latest
    // row.
    CostMonth(4);
    CostMonth(3);
    EXPECT_EQ(GetLastCostedMonth(db), 4);
}

TEST_F(CostSheetTest, ADamagedCostSheetRowCountsForNoMonthAndIsNamed)
{
    CostMonth(3);
    CostMonth(4);
    EXPECT_TRUE(DamagedCostSheetMessage(db).isEmpty());
    // A text sorts above every number: taken as the last month it read as 0
    // and opened every costed month again.
    Exec(QStringLiteral("Insert Into SysCsTab (CS, CSN, CSNA, CSVAL) Values (6, 'x9', '', '101')"));
    Exec(QStringLiteral("Insert Into SysCsTab (CS, CSN, CSNA, CSVAL) Values (6, 11.5, '', '101')"));
    Exec(QStringLiteral("Insert Into SysCsTab (CS, CSN, CSNA, CSVAL) Values (6, NULL, '', '101')"));
    // The 11.5 is a number above 4 but not a whole one, so it is passed over just like the text
    // and the Null. The Null appears in the message as an empty pair of quotation marks.
    EXPECT_EQ(GetLastCostedMonth(db), 4);
    EXPECT_EQ(
        DamagedCostSheetMessage(db),
        QStringLiteral("参数表中成本单记录的月份“x9”、“11.5”、“”不是整数，这些记录已损坏，不计入已计算成本的月份！"));
}

TEST_F(CostSheetTest, ChangeCheckRefusesBookedSheetsOtherOperatorsAndEarlierMonths)
{
    CostMonth(3);
    CostMonth(4, "101", "0000001");
    CostMonth(5, "102");
    CostMonth(6);
    struct Case
    {
        int month;
        bool checkLater;
        bool allowed;
        const char* reason;
    };
    // The middle month is refused when later sheets are looked at: March passes alone but not with
    // April to June behind it. June is the last and passes both ways.
    const Case cases[] = {
        {2, true, true, ""}, // no cost sheet
        {4, false, false, "本月成本单已作会计处理！"},
        {5, false, false, "操作员不一致！"},
        {3, false, true, ""},
        {3, true, false, "不能删除中间月份的成本单！"},
        {6, true, true, ""},
    };
    for (const Case& c : cases) {
        // The old text shows that the reason is reset even when the change is allowed.
        QString reason = QStringLiteral("old");
        EXPECT_EQ(CheckCostSheetChange(c.month, reason, c.checkLater, QStringLiteral("101"), db), c.allowed)
            << c.month;
        EXPECT_EQ(reason, QString::fromUtf8(c.reason)) << c.month;
    }
}

TEST_F(CostSheetTest, OnlyTheLastMonthIsDeletedAndOnlyItsRow)
{
    CostMonth(3);
    CostMonth(4);
    CostMonth(5);
    // This row has the same number 5 in another parameter group and must survive the deletion of
    // May's cost sheet.
    Exec(QStringLiteral("Insert Into SysCsTab (CS, CSN, CSNA, CSVAL) Values (7, 5, '', '101')"));
    EXPECT_FALSE(CostSheets::Delete(4, QStringLiteral("101"), db));
    EXPECT_FALSE(CostSheets::Delete(5, QStringLiteral("102"), db));
    EXPECT_FALSE(CostSheets::Delete(9, QStringLiteral("101"), db)); // no such sheet
    // Refused deletions write nothing to the log.
    EXPECT_TRUE(m_log.lines.isEmpty());
    EXPECT_TRUE(CostSheets::Delete(5, QStringLiteral("101"), db));
    EXPECT_EQ(GetLastCostedMonth(db), 4);
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From SysCsTab Where CS = 7")), 1);
    EXPECT_EQ(m_log.lines, QStringList{QStringLiteral("714:删除 5 月份成本计算单。")});
    // April was refused above as a middle month; with May gone it is the last one and can be
    // deleted.
    EXPECT_TRUE(CostSheets::Delete(4, QStringLiteral("101"), db));
    EXPECT_EQ(GetLastCostedMonth(db), 3);
}

TEST_F(CostSheetTest, ListShowsMonthOperatorAndTheFourVouchers)
{
    // The text is cut every seven characters and the padding dropped, so the third piece "00003  "
    // becomes "00003".
    CostMonth(12, "102", "0000001000000200003  0000004");
    CostMonth(5, "101", "ABCDEFGHIJ");
    const QList<CCostSheetRow> rows = CostSheets::LoadRows(db);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].m_nMonth, 5);
    // Ten characters do not divide into sevens, and the whole text is then given for all four
    // vouchers.
    EXPECT_EQ(rows[0].m_aVouchers, QStringList(4, QStringLiteral("ABCDEFGHIJ")));
    EXPECT_EQ(rows[1].m_sOperator, QStringLiteral("102"));
    EXPECT_EQ(rows[1].m_aVouchers, (QStringList{QStringLiteral("0000001"), QStringLiteral("0000002"),
                                                QStringLiteral("00003"), QStringLiteral("0000004")}));

    EXPECT_EQ(CostSheets::SplitVouchers(QString()), QStringList(4, QString()));
    EXPECT_EQ(CostSheets::SplitVouchers(QStringLiteral("12345  ABCDEFG")),
              (QStringList{QStringLiteral("12345"), QStringLiteral("ABCDEFG"), QString(), QString()}));
    // A month of one digit gets an extra blank to line up with those of two, and MonthOfText must
    // read both forms back.
    EXPECT_EQ(CostSheets::MonthText(5), QStringLiteral("5  月"));
    EXPECT_EQ(CostSheets::MonthText(12), QStringLiteral("12 月"));
    EXPECT_EQ(CostSheets::MonthOfText(CostSheets::MonthText(12)), 12);
    EXPECT_EQ(CostSheets::MonthOfText(CostSheets::MonthText(5)), 5);
}

} // namespace
