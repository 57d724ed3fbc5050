/*
 * Checks the entry of opening balances, the unsettled bills of years before the current one, which
 * is 2026 here. An entry is filled with texts as a user would type them, Save either stores it or
 * returns a message and the field to focus, and the list is then read back from the database to
 * see what was kept. To change a stored bill, LoadForModify has to find it by year and six-digit
 * number before Save is called.
 */
#include "settlement_doc_fixture.h"

#include "accounts/account_opening.h"
#include "core/db/dao_exception.h"

namespace {

using Field = CAccountOpeningEntry::Field;

class AccountOpeningTest : public SettlementDocTest
{
protected:
    // The date, number and amount stay unpadded text, so Save has to do the checking and the
    // padding itself.
    CAccountOpeningEntry Entry(int kind, const char* y, const char* m, const char* d, const char* number,
                               const char* party, const char* amount)
    {
        CAccountOpeningEntry e(kind, 2026, db);
        e.m_sYear = QString::fromLatin1(y);
        e.m_sMonth = QString::fromLatin1(m);
        e.m_sDay = QString::fromLatin1(d);
        e.m_sNumber = QString::fromLatin1(number);
        e.m_sParty = QString::fromLatin1(party);
        e.m_sAmount = QString::fromLatin1(amount);
        return e;
    }
    QStringList List(int kind)
    {
        CSettlementHeaderArray headers;
        CSettlementLineArray lines;
        AccountOpening::LoadList(kind, 2026, headers, lines, db);
        QStringList out;
        for (const CSettlementLine& l : lines)
            out << AccountOpening::RowTexts(l).join(u'|');
        return out;
    }
};

TEST_F(AccountOpeningTest, EntryChecksInOrder)
{
    // A goods bill of 2025 already holds number 000050, so typing 50 for that year must be refused
    // although no opening entry has used it.
    PutGoodsBill(0, "000050", "20250410", "1", 10, "2025");
    struct Case
    {
        const char *y, *m, *d, *number, *party;
        const char* message;
        Field focus;
    };
    const Case cases[] = {
        {"2025", "12", "31", "1", "1", "", Field::None},
        {"2026", "01", "05", "2", "1", "年度不合适，请重输！", Field::Year},
        {"1989", "12", "31", "2", "1", "年度不合适，请重输！", Field::Year},
        {"2024", "2", "29", "3", "1", "", Field::None},
        {"2025", "2", "29", "4", "1", "日期不合适，请重输！", Field::Day},
        {"2025", "13", "1", "4", "1", "月份不合适，请重输！", Field::Month},
        {"2025", "0", "1", "4", "1", "月份不合适，请重输！", Field::Month},
        {"2025", "1", "1", "", "1", "流水号不能为空，请重输！", Field::Number},
        {"2025", "1", "1", "0", "1", "流水号不能为空，请重输！", Field::Number},
        {"2025", "1", "1", "abc", "1", "流水号不能为空，请重输！", Field::Number},
        {"2025", "1", "1", "1234567", "1", "流水号不能为空，请重输！", Field::Number},
        {"2025", "1", "1", "5", "9", "无此客户，请重输！", Field::Party},
        {"2025", "1", "1", "5", "2", "无此客户，请重输！", Field::Party}, // a group
        {"2025", "1", "1", "50", "1", "该流水号已存在，请重输！", Field::Number},
    };
    for (const Case& c : cases) {
        // The cases share one database: the accepted rows 1 and 3 stay stored while later ones
        // run, so a new case needs a number that is still free in its year.
        CAccountOpeningEntry e = Entry(0, c.y, c.m, c.d, c.number, c.party, "100");
        const CAccountOpeningEntry::Result r = e.Save();
        EXPECT_EQ(r.message, QString::fromUtf8(c.message)) << c.y << c.m << c.d << c.number << c.party;
        EXPECT_EQ(r.focus, c.focus) << c.y << c.m << c.d << c.number;
        // An empty message means acceptance, so stored is expected exactly when the text's first
        // character is the terminating zero.
        EXPECT_EQ(r.stored, !*c.message) << c.y << c.m << c.d << c.number;
    }
    // The order is by year, then number, not by date: 000001 of 31 December comes before 000050 of
    // 10 April. The goods bill is listed along with the entries.
    EXPECT_EQ(List(0), (QStringList{"2024|2024_02_29|000003|1|100.00", "2025|2025_12_31|000001|1|100.00",
                                    "2025|2025_04_10|000050|1|10.00"}));
}

TEST_F(AccountOpeningTest, ReceivableEntryIsStoredAsTheSaleBillsLineAndListed)
{
    ASSERT_TRUE(Entry(1, "2025", "6", "30", "123", "1", "1500").Save().stored);
    EXPECT_EQ(List(1), QStringList{"2025|2025_06_30|000123|1|1,500.00"});
    // The entered date is written to both JT and PT, with its month 06 in JTT and PTT; the typed
    // 123 is padded to 000123, and JNo and KNo stay empty.
    EXPECT_EQ(Rows(QStringLiteral("Select Yw||'|'||JTT||'|'||JT||'|'||JNo||'|'||FNo||'|'||KNo||'|'||PY||'|'||PTT||'|'||"
                                  "PT||'|'||GNo||'|'||F||'|'||MY From MoneySheet")),
              QStringList{"1|06|20250630||1||2025|06|20250630|000123|1|1500.0"});
    // The same year and number is free under the other kind, not under its own.
    EXPECT_TRUE(Entry(0, "2025", "6", "30", "123", "1", "5").Save().stored);
    EXPECT_EQ(Entry(1, "2025", "1", "2", "123", "1", "5").Save().message, QStringLiteral("该流水号已存在，请重输！"));
    // This year's bills are no opening balances.
    PutGoodsBill(1, "000124", "20260105", "1", 70);
    EXPECT_EQ(List(1).size(), 1);
}

TEST_F(AccountOpeningTest, ModifyReplacesOrRemovesAndAnUnchangedEntryWritesNothing)
{
    ASSERT_TRUE(Entry(0, "2025", "5", "10", "7", "1", "300").Save().stored);
    // Unchanged: no statement at all (a trigger would refuse any).
    Exec(QStringLiteral("Create Trigger fail Before Delete On MoneySheet Begin Select Raise(Abort, '不许'); End"));
    CAccountOpeningEntry same(0, 2026, db);
    ASSERT_TRUE(same.LoadForModify(QStringLiteral("2025"), QStringLiteral("000007")));
    EXPECT_EQ(same.m_sAmount, QStringLiteral("300"));
    EXPECT_EQ(same.m_sDay, QStringLiteral("10"));
    // 300 and 300.00 differ as text but are the same amount, so Save must report success without
    // deleting the row, which the trigger would refuse.
    same.m_sAmount = QStringLiteral("300.00");
    EXPECT_TRUE(same.Save().stored);
    Exec(QStringLiteral("Drop Trigger fail"));

    CAccountOpeningEntry amount(0, 2026, db);
    ASSERT_TRUE(amount.LoadForModify(QStringLiteral("2025"), QStringLiteral("000007")));
    amount.m_sAmount = QStringLiteral("250.5");
    ASSERT_TRUE(amount.Save().stored);
    EXPECT_EQ(List(0), QStringList{"2025|2025_05_10|000007|1|250.50"});

    // A failure inside the replacement keeps the entry as it was.
    CAccountOpeningEntry failing(0, 2026, db);
    ASSERT_TRUE(failing.LoadForModify(QStringLiteral("2025"), QStringLiteral("000007")));
    failing.m_sNumber = QStringLiteral("8");
    Exec(QStringLiteral("Create Trigger fail Before Insert On MoneySheet Begin Select Raise(Abort, '磁盘已满'); End"));
    // The insert is refused, so Save throws instead of returning a message, and whatever it had
    // already removed must be restored: the list below still shows number 000007 with 250.50.
    EXPECT_THROW(failing.Save(), CDaoException);
    Exec(QStringLiteral("Drop Trigger fail"));
    EXPECT_EQ(List(0), QStringList{"2025|2025_05_10|000007|1|250.50"});

    CAccountOpeningEntry zero(0, 2026, db);
    ASSERT_TRUE(zero.LoadForModify(QStringLiteral("2025"), QStringLiteral("000007")));
    // An amount of zero removes the stored bill, and Save still reports it as stored.
    zero.m_sAmount = QStringLiteral("0");
    ASSERT_TRUE(zero.Save().stored);
    EXPECT_TRUE(List(0).isEmpty());
}

} // namespace
