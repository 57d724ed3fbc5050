/*
 * Checks how the query of the balance table is validated: a start date, an end date and an
 * optional party code, all given as typed text. Check returns whether the input is accepted, the
 * message and the field to focus, and for accepted input the two dates as eight digits. The year
 * file is for 2005, so the period has to lie within that year.
 */
#include "accounts/balance_query.h"

#include "accounts_fixture.h"

namespace {

class BalanceQueryTest : public AccountsTest
{
protected:
    void SetUp() override
    {
        AccountsTest::SetUp();
        // The hyphen separates levels: 01 has 01-2 below it and so counts as a group, while 02 has
        // nothing below it.
        for (const char* code : {"01", "01-2", "01-2-1", "02"})
            m_db.Execute(QStringLiteral("Insert Into FRD (YW, KNO, NA, ISGOODS, CLAS) Values ('1', ?, 'x', '1', 1)"),
                         {QString::fromLatin1(code)});
        // The supplier 03 has a child; the customer 03 has none.
        for (const char* code : {"03", "03-1"})
            m_db.Execute(QStringLiteral("Insert Into FRD (YW, KNO, NA, ISGOODS, CLAS) Values ('0', ?, 'x', '1', 1)"),
                         {QString::fromLatin1(code)});
        m_db.Execute(QStringLiteral("Insert Into FRD (YW, KNO, NA, ISGOODS, CLAS) Values ('1', '03', 'x', '1', 1)"));
    }
};

} // namespace

TEST_F(BalanceQueryTest, Cases)
{
    struct Case
    {
        const char* name;
        BalanceQuery::Input in;
        const char* message; // empty: accepted
        int focus;
    };
    using namespace BalanceQuery;
    const QString bad = QStringLiteral("代码“%1”不是一个客户组，请重输！");
    // Inputs run start year, month, day, end year, month, day, party. Equal dates pass as a period
    // of one day, but 11 March to 10 March does not. An end in 2006 puts the focus on the start
    // year all the same.
    const Case cases[] = {
        {"whole year", {"2005", "1", "1", "2005", "12", "31", ""}, "", 0},
        {"one day, group", {"2005", "02", "28", "2005", "02", "28", "01"}, "", 0},
        {"year 1989", {"1989", "1", "1", "2005", "1", "31", ""}, "起始年度不合理，请重输！", StartYear},
        {"start month 13", {"2005", "13", "1", "2005", "1", "31", ""}, "起始月份不合理，请重输！", StartMonth},
        {"start day 0", {"2005", "1", "0", "2005", "1", "31", ""}, "起始日不合理，请重输！", StartDay},
        {"end year empty", {"2005", "1", "1", "", "1", "31", ""}, "终止年度不合理，请重输！", EndYear},
        {"end month 0", {"2005", "1", "1", "2005", "0", "31", ""}, "终止月份不合理，请重输！", EndMonth},
        {"31 April", {"2005", "4", "1", "2005", "4", "31", ""}, "终止日不合理，请重输！", EndDay},
        {"29 February 2005", {"2005", "2", "1", "2005", "2", "29", ""}, "终止日不合理，请重输！", EndDay},
        {"another year", {"2006", "1", "1", "2006", "1", "31", ""}, "输入时间已不在当前年度内，请重输！", StartYear},
        {"end in the next year", {"2005", "12", "1", "2006", "1", "31", ""}, "输入时间已不在当前年度内，请重输！",
         StartYear},
        {"start a day after end", {"2005", "3", "11", "2005", "3", "10", ""}, "起始时间大于终止时间，请重输！",
         StartYear},
        {"party without parties below", {"2005", "1", "1", "2005", "1", "31", "02"}, "*02", PartyCode},
        {"unknown party", {"2005", "1", "1", "2005", "1", "31", "09"}, "*09", PartyCode},
        {"a group of the other type only", {"2005", "1", "1", "2005", "1", "31", "03"}, "*03", PartyCode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = Check(c.in, QStringLiteral("1"), &m_db);
        QString message = QString::fromUtf8(c.message);
        // A leading star is shorthand for the group message: *02 becomes that text with 02 in
        // place of %1.
        if (message.startsWith(QLatin1Char('*')))
            message = bad.arg(message.mid(1));
        EXPECT_EQ(r.ok, message.isEmpty());
        EXPECT_EQ(r.message, message);
        EXPECT_EQ(r.focus, c.focus);
    }
    const Result r = Check({"2005", "2", "1", "2005", "2", "28", ""}, QStringLiteral("0"), &m_db);
    // Single digits are padded, so month 2 and day 1 give 20050201.
    EXPECT_EQ(r.start, QStringLiteral("20050201"));
    EXPECT_EQ(r.end, QStringLiteral("20050228"));
}
