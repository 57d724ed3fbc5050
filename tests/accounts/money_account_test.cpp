/*
 * Tests the catalogue of money accounts in MONEYDIR, both the record class CMoneyAccount and the
 * editing steps in MoneyAccountEdit. Accounts and the settlement lines that use them are inserted
 * by SQL, one operation runs, and the tables are read back as text. Messages to the user are
 * caught by a CRecordingSink and log lines collect in m_log, which is cleared wherever a test
 * checks more than one operation's log. Save and Delete must keep MONEYDIR and the KNo column of
 * MoneySheet in step.
 */
#include "accounts/money_account.h"
#include "accounts/money_account_edit.h"
#include "accounts_fixture.h"
#include "core/app/message_sink.h"
#include "qstring_printer.h"

namespace {

class MoneyAccountTest : public AccountsTest
{
protected:
    // The codes are stored exactly as given, so callers write them with all four digits. Name and
    // bank text derive from the code, which shows later which account a row began as.
    void AddAccounts(const QStringList& codes)
    {
        for (const QString& code : codes)
            m_db.Execute(QStringLiteral("Insert Into MONEYDIR (KNO, NA, MNO) Values (?, ?, ?)"),
                         {code, QStringLiteral("户") + code, QStringLiteral("B") + code});
    }
    // Settlement lines paid through the accounts given.
    void AddLines(const QStringList& accounts)
    {
        for (const QString& account : accounts)
            m_db.Execute(QStringLiteral("Insert Into MoneySheet (Yw, JNo, KNo, F, MY) Values ('0', '000001', ?, 1, 5)"),
                         {account});
    }
    // "code name bank" per account, in code order.
    QStringList Accounts()
    {
        return Column(QStringLiteral("Select KNO || ' ' || NA || ' ' || MNO From MONEYDIR Order By KNO"));
    }
    QStringList LineAccounts() { return Column(QStringLiteral("Select KNo From MoneySheet Order By KNo")); }
};

} // namespace

TEST_F(MoneyAccountTest, NextCode)
{
    // The proposal is the highest stored code plus one, without leading zeros: 0003 and 0010 give
    // 11, and the gap between them is not filled. An empty table gives 1. At 9999 the count stops
    // and the same code is proposed again.
    const struct
    {
        QStringList stored;
        const char* next;
    } cases[] = {{{}, "1"}, {{"0003", "0010"}, "11"}, {{"9998"}, "9999"}, {{"0001", "9999"}, "9999"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.next);
        m_db.Execute(QStringLiteral("Delete From MONEYDIR"));
        AddAccounts(c.stored);
        EXPECT_EQ(CMoneyAccount::NextCode(&m_db), QString::fromUtf8(c.next));
    }
    // The proposal for a full run is the last code, which is taken.
    CRecordingSink sink;
    // Relies on the last case above, which leaves 0001 and 9999 in the table. The full run must
    // stay the last entry in the list.
    EXPECT_FALSE(MoneyAccountEdit::Save(true, {}, QStringLiteral("9999"), QStringLiteral("现金"), &m_db).stored);
    EXPECT_EQ(sink.Texts(), QStringList{"账户代码“9999”已存在！重输。"});
    EXPECT_EQ(Accounts(), (QStringList{"0001 户0001 B0001", "9999 户9999 B9999"}));
}

TEST_F(MoneyAccountTest, EditorChecksAndStores)
{
    using MoneyAccountEdit::Field;
    // One character more than the name may have.
    const QString wide(51, QChar(u'银'));
    // Each case starts with account 0001 alone. The typed code is padded before it is checked, so
    // a new account typed as "1" collides with 0001, while the same "1" in the last case is
    // account 0001 keeping its own code. Typed "0" counts as no code at all and does not become
    // 0000.
    const struct
    {
        const char* title;
        bool isNew;
        const char* oldCode;
        QString typed;
        QString name;
        const char* code;     // the padded code shown
        Field focus;
        const char* message;  // empty: stored
        QStringList after;
        // A null pointer means that no log line is expected. An empty string would not do, as the
        // check below would then expect one empty line.
        const char* log;
    } cases[] = {
        {"typed 12 is stored as 0012", true, "", "12", "现金", "0012", Field::None, "",
         {"0001 户0001 B0001", "0012 现金"}, "802:新增：0012"},
        {"zero is an empty code", true, "", "0", "现金", "", Field::Code, "账户代码不能为空！重输。",
         {"0001 户0001 B0001"}, nullptr},
        {"no code", true, "", "", "现金", "", Field::Code, "账户代码不能为空！重输。", {"0001 户0001 B0001"}, nullptr},
        {"no name", true, "", "7", " ", "0007", Field::Name, "账户名称不能为空！重输。", {"0001 户0001 B0001"},
         nullptr},
        {"a name wider than the column", true, "", "7", wide, "0007", Field::Name, "账户名称不能超过50个字符！重输。",
         {"0001 户0001 B0001"}, nullptr},
        {"a taken code", true, "", "1", "现金", "0001", Field::Code, "账户代码“0001”已存在！重输。",
         {"0001 户0001 B0001"}, nullptr},
        {"a new name keeps the bank text", false, "0001", "1", "工行", "0001", Field::None, "",
         {"0001 工行 B0001"}, "802:修改：0001为0001_工行"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        m_db.Execute(QStringLiteral("Delete From MONEYDIR"));
        AddAccounts({"0001"});
        m_log.clear();
        CRecordingSink sink;
        const MoneyAccountEdit::Outcome out =
            MoneyAccountEdit::Save(c.isNew, QString::fromUtf8(c.oldCode), c.typed, c.name, &m_db);
        // The empty message also serves as the sign of success, so stored and the silent sink are
        // both derived from it.
        const QString message = QString::fromUtf8(c.message);
        EXPECT_EQ(out.stored, message.isEmpty());
        EXPECT_EQ(out.code, QString::fromUtf8(c.code));
        EXPECT_EQ(out.focus, c.focus);
        EXPECT_EQ(sink.Texts(), message.isEmpty() ? QStringList() : QStringList{message});
        EXPECT_EQ(Accounts(), c.after);
        EXPECT_EQ(m_log, c.log ? QStringList{QString::fromUtf8(c.log)} : QStringList());
    }
}

TEST_F(MoneyAccountTest, RenameFollowsIntoTheLinesUnlessTheCodeIsTaken)
{
    AddAccounts({"0002", "0003"});
    AddLines({"0002", "0002", "0003"});
    CRecordingSink sink;

    // Typed "3" becomes 0003, which another account holds. The refusal must come before anything
    // is written: account, lines and log all stay as they were.
    EXPECT_FALSE(MoneyAccountEdit::Save(false, QStringLiteral("0002"), QStringLiteral("3"), QStringLiteral("新名"),
                                        &m_db)
                     .stored);
    EXPECT_EQ(sink.Texts(), QStringList{"账户代码“0003”已存在！重输。"});
    EXPECT_EQ(Accounts(), (QStringList{"0002 户0002 B0002", "0003 户0003 B0003"}));
    EXPECT_EQ(LineAccounts(), (QStringList{"0002", "0002", "0003"}));
    EXPECT_TRUE(m_log.isEmpty());

    // 0005 is free, so the account and both of its lines move together, while the line of 0003
    // stays. Save takes no bank text, so B0002 remains under the new code.
    EXPECT_TRUE(MoneyAccountEdit::Save(false, QStringLiteral("0002"), QStringLiteral("5"), QStringLiteral("新名"),
                                       &m_db)
                    .stored);
    EXPECT_EQ(Accounts(), (QStringList{"0003 户0003 B0003", "0005 新名 B0002"}));
    EXPECT_EQ(LineAccounts(), (QStringList{"0003", "0005", "0005"}));
    EXPECT_EQ(m_log, QStringList{"802:修改：0002为0005_新名"});
}

TEST_F(MoneyAccountTest, DeleteKeepsReferencedAccountsAndLogsOnce)
{
    AddAccounts({"0001", "0002", "0003"});
    AddLines({"0002"});
    CRecordingSink sink;
    // Each code is decided by itself: 0002 has a settlement line and is kept, and the other two
    // still go. The result and the log note list the deleted codes in the order they were passed,
    // not in code order.
    EXPECT_EQ(MoneyAccountEdit::Delete({"0003", "0002", "0001"}, &m_db), (QStringList{"0003", "0001"}));
    EXPECT_EQ(sink.Texts(), QStringList{"“0002”已被引用，不能删除！"});
    EXPECT_EQ(Accounts(), QStringList{"0002 户0002 B0002"});
    EXPECT_EQ(m_log, QStringList{"802:删除：  0003  0001"});

    // Twenty codes to a line of the note.
    m_log.clear();
    // Codes 0010 to 0030 make 21, one more than a line holds. The twentieth, 0029, ends the first
    // line and 0030 stands alone on the second.
    QStringList many;
    for (int i = 10; i <= 30; ++i)
        many << QStringLiteral("00%1").arg(i);
    AddAccounts(many);
    EXPECT_EQ(MoneyAccountEdit::Delete(many, &m_db).size(), 21);
    ASSERT_EQ(m_log.size(), 1);
    EXPECT_TRUE(m_log[0].endsWith(QStringLiteral("  0029\n  0030"))) << m_log[0].toStdString();

    // Nothing deleted: no log line.
    m_log.clear();
    // 0002 still has the line added at the start, so the request deletes nothing.
    EXPECT_TRUE(MoneyAccountEdit::Delete({"0002"}, &m_db).isEmpty());
    EXPECT_TRUE(m_log.isEmpty());
}

TEST_F(MoneyAccountTest, ReadAndLoadAll)
{
    AddAccounts({"0010", "0002"});
    QList<CMoneyAccount> all;
    // The accounts come back in code order, although 0010 was inserted first.
    ASSERT_EQ(CMoneyAccount::LoadAll(all, &m_db), 2);
    EXPECT_EQ(all[0].m_sCode, QStringLiteral("0002"));
    EXPECT_EQ(all[1].m_sBank, QStringLiteral("B0010"));
    EXPECT_EQ(CMoneyAccount::FindIndex(QStringLiteral("0010"), all), 1);
    // An unknown code gives index 0, the same as the first account, so the result alone does not
    // tell whether the code was found.
    EXPECT_EQ(CMoneyAccount::FindIndex(QStringLiteral("0099"), all), 0);

    CMoneyAccount one;
    EXPECT_EQ(CMoneyAccount::Read(QStringLiteral("0002"), one, &m_db), 1);
    EXPECT_EQ(one.m_sName, QStringLiteral("户0002"));
    EXPECT_EQ(CMoneyAccount::Read(QStringLiteral("0099"), one, &m_db), 0);
    // A failed Read leaves the code from the earlier one in place, so a caller has to look at the
    // returned count.
    EXPECT_EQ(one.m_sCode, QStringLiteral("0002"));
}
