/*
 * Checks the administration of operators: rights by tab, proposed codes, saving, moving to another
 * code and deletion. The fixture adds a module with its own rights and a table that refers to
 * operators, so that renaming and deleting have something to follow. Tests act through
 * COperatorAdmin and then read OPR, PWR and Bills by SQL, while the sink holds the messages shown
 * and the host the lines logged. Operator 101 is the administrator and 102 an ordinary operator
 * with rights.
 */
#include "admin_fixture.h"
#include "admin/operator_admin.h"

namespace {

// A module whose bills name the operator who made them, with two rights of
// its own. It can name a table that does not exist among its references to
// operators, so that renaming fails half-way.
class BillsModule : public CKvDataType
{
public:
    BillsModule()
    {
        // Module 8 gives the tab with the prefix 08, between the shared rights 00 and the prefix
        // 07.
        m_nModuleId = 8;
        m_sTabLabel = QStringLiteral("货款");
    }
    void CreateTables(CDaoDatabase* db) override
    {
        db->CreateTable({QStringLiteral("Bills"), {DaoText(QStringLiteral("BillNo"), 8), DaoText(QStringLiteral("Opno"), 3)}, {}});
    }
    void GetRights(QStringList& items, QStringList& names) override
    {
        // The two lists run in step: the right at one position is named by the text at the same
        // position of the other list.
        items << QStringLiteral("01") << QStringLiteral("02");
        names << QStringLiteral("往来客户设置") << QStringLiteral("货币资金帐户设置");
    }
    void GetKeyReferences(const QString& keyTable, QStringList& tables, QStringList& columns) override
    {
        // Only questions about the key OPR get an answer; for another key table the lists are left
        // as they came.
        if (keyTable != QLatin1String("OPR"))
            return;
        tables << QStringLiteral("Bills");
        columns << QStringLiteral("Opno");
        // The missing table comes after Bills, so a rename that follows the list has already
        // changed Bills when it fails.
        if (brokenReference) {
            tables << QStringLiteral("NoSuchTable");
            columns << QStringLiteral("Opno");
        }
    }
    // Looked at on each call of GetKeyReferences, so a test can switch it between two saves of the
    // same operator.
    bool brokenReference = false;
};

class OperatorAdminTest : public AdminTest
{
protected:
    void SetUp() override
    {
        // The application takes ownership; the bare pointer is kept only to reach brokenReference
        // and is valid as long as app holds the module.
        bills = new BillsModule;
        app.AddDataType(std::unique_ptr<CKvDataType>(bills));
        // The module is added before the base set-up runs, so whatever that builds from the
        // registered modules includes it.
        AdminTest::SetUp();
        admin = std::make_unique<COperatorAdmin>(app);
    }
    // Joins name and state in one text, such as 数据备份+ for a granted right and a minus for one not
    // granted, so that a single comparison checks names, order and states.
    QStringList Names(const QList<KvRightRow>& rows) const
    {
        QStringList out;
        for (const KvRightRow& r : rows)
            out << r.name + (r.granted ? QStringLiteral("+") : QStringLiteral("-"));
        return out;
    }
    QString Select(const QString& sql) { return DaoSelectString(Db(), sql); }
    long Count(const QString& sql) { return DaoSelectLong(Db(), sql); }

    BillsModule* bills = nullptr;
    std::unique_ptr<COperatorAdmin> admin;
};

} // namespace

TEST_F(OperatorAdminTest, RightGroupsShowTheAdministratorFixedAndOthersByTab)
{
    EXPECT_EQ(admin->TabLabels(), (QStringList{QStringLiteral("共享权限"), QStringLiteral("货款"), QString()}));
    // Labels and prefixes belong together by position. The third tab has an empty label and, as
    // seen below for 102, no rights to show.
    EXPECT_EQ(admin->TabPrefixes(), (QStringList{QStringLiteral("00"), QStringLiteral("08"), QStringLiteral("07")}));
    // The administrator gets the same single granted row whichever tab is asked for, even on the
    // tab that is empty for others.
    for (int tab = 0; tab < 3; ++tab)
        EXPECT_EQ(Names(admin->Rights(QStringLiteral("101"), tab)), QStringList{QStringLiteral("系统管理+")}) << tab;

    EXPECT_EQ(Names(admin->Rights(QStringLiteral("102"), 0)),
              (QStringList{QStringLiteral("数据备份+"), QStringLiteral("数据关系检测+"),
                           QStringLiteral("数据关系主题操纵+"), QStringLiteral("特殊打印设置+"),
                           QStringLiteral("SQL语言数据维护+")}));
    EXPECT_EQ(Names(admin->Rights(QStringLiteral("102"), 1)),
              (QStringList{QStringLiteral("往来客户设置+"), QStringLiteral("货币资金帐户设置+")}));
    EXPECT_TRUE(admin->Rights(QStringLiteral("102"), 2).isEmpty());
    // An operator without rights sees every box clear.
    EXPECT_EQ(Names(admin->Rights(QStringLiteral("103"), 1)),
              (QStringList{QStringLiteral("往来客户设置-"), QStringLiteral("货币资金帐户设置-")}));
}

TEST_F(OperatorAdminTest, GrantAndRevokeWriteAtOnceAndLogAfter)
{
    // The row is read once and used for both calls. Its own granted flag is out of date by the
    // second one, but the wanted state is the third argument.
    const KvRightRow backup = admin->Rights(QStringLiteral("102"), 0).first();
    // The first shared right is stored as 0006, which begins with the prefix 00 of its tab.
    const QString count = QStringLiteral("SELECT count(*) FROM PWR WHERE OPNO = '102' AND PWR = '0006'");
    ASSERT_TRUE(admin->SetRight(QStringLiteral("102"), backup, false));
    EXPECT_EQ(Count(count), 0);
    ASSERT_TRUE(admin->SetRight(QStringLiteral("102"), backup, true));
    EXPECT_EQ(Count(count), 1);
    // Revoking and granting are logged under the same code; only the note tells them apart.
    EXPECT_EQ(host.logged, (QList<int>{10, 10}));
    EXPECT_EQ(host.notes, (QStringList{QStringLiteral("取消操作员(102)的操作权：数据备份"),
                                       QStringLiteral("为操作员(102)授权：数据备份")}));

    // The administrator's rights do not change, and nobody else changes any.
    const long before = Count(QStringLiteral("SELECT count(*) FROM PWR"));
    EXPECT_FALSE(admin->SetRight(QStringLiteral("101"), admin->Rights(QStringLiteral("101"), 0).first(), false));
    // Operator 102 holds rights but is not the administrator, so even a change to his own is
    // refused.
    Login(QStringLiteral("102"));
    EXPECT_FALSE(admin->SetRight(QStringLiteral("102"), backup, false));
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM PWR")), before);
    // Still the two lines from the accepted changes: a refusal leaves no trace in the log.
    EXPECT_EQ(host.logged.size(), 2);
}

// Codes are compared as numbers here, unlike in Save. Of 101, 2 and abc the largest is 101, as abc
// does not count, so 102 is proposed. After 999 the sum 1000 keeps its last three digits, 000, and
// an empty list gives 0 + 1 = 001. Such a proposal may still be refused by Save, which wants at
// least 101.
TEST_F(OperatorAdminTest, ProposedCodeIsTheLargestPlusOne)
{
    const struct {
        QStringList codes;
        const char* proposed;
    } cases[] = {
        {{QStringLiteral("101"), QStringLiteral("102")}, "103"},
        {{QStringLiteral("101"), QStringLiteral("2"), QStringLiteral("abc")}, "102"},
        {{QStringLiteral("101"), QStringLiteral("999")}, "000"},
        {{}, "001"},
    };
    for (const auto& c : cases) {
        COperatorArray ops;
        for (const QString& code : c.codes) {
            COperator op;
            op.m_sNumber = code;
            ops.append(op);
        }
        EXPECT_EQ(COperatorAdmin::ProposeCode(ops), QLatin1String(c.proposed)) << c.codes.join(u',').toStdString();
    }
}

TEST_F(OperatorAdminTest, SaveChecksInOrderAndWritesNewOperators)
{
    using Field = COperatorAdmin::Field;
    const QString low = QStringLiteral("代码应不小于101，请重输！");
    const QString noName = QStringLiteral("姓名不能为空，请重输！");
    const QString taken = QStringLiteral("该代码已存在，请重输！");
    // The order of the checks is code limit, then name, then duplicate. Code 100 with an empty
    // name fails twice but reports the code; 105 with an empty name gets as far as the name. As
    // text, 10 is less than 101 because it is the beginning of it, and an empty code is less than
    // any other. The last row is a change from 102 to the code of another operator.
    const struct {
        bool isNew;
        const char* oldCode;
        const char* code;
        const char* name;
        QString message;
        Field focus;
    } refused[] = {
        {true, "", "100", "", low, Field::Code},
        {true, "", "10", "甲", low, Field::Code},
        {true, "", "", "甲", low, Field::Code},
        {true, "", "000", "甲", low, Field::Code},
        {true, "", "105", "", noName, Field::Name},
        {true, "", "102", "甲", taken, Field::Code},
        {false, "102", "101", "×××", taken, Field::Code},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.code);
        sink.Clear();
        // Code and name are read as UTF-8 because the names in the table hold Chinese characters.
        const auto r = admin->Save(c.isNew, QLatin1String(c.oldCode), QStringLiteral("×××"), QString::fromUtf8(c.code),
                                   QString::fromUtf8(c.name));
        EXPECT_FALSE(r.saved);
        EXPECT_EQ(r.focus, c.focus);
        EXPECT_EQ(sink.Texts(), QStringList{c.message});
    }
    // Only the two operators from the set-up are there, so none of the refused rows was written.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM OPR")), 2);
    EXPECT_TRUE(host.logged.isEmpty());

    // Codes compare as text: "2" and "11" are not less than "101".
    for (const char* code : {"2", "11", "103"})
        EXPECT_TRUE(admin->Save(true, QString(), QString(), QLatin1String(code), QStringLiteral("张三")).saved) << code;
    EXPECT_EQ(Select(QStringLiteral("SELECT NA FROM OPR WHERE OPNO = '103'")), QStringLiteral("张三"));
    // A new operator starts without a password, stored as NULL and not as an empty text.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM OPR WHERE OPNO = '103' AND PSD IS NULL")), 1);
    EXPECT_EQ(host.notes.last(), QStringLiteral("增加操作员：张三(103)"));

    // Keeping one's own code with a new name is accepted; no change writes nothing.
    host.notes.clear();
    EXPECT_TRUE(admin->Save(false, QStringLiteral("103"), QStringLiteral("张三"), QStringLiteral("103"),
                            QStringLiteral("张三")).saved);
    // Saving without a change still counts as saved, so the caller can't tell from the result
    // whether anything was written.
    EXPECT_TRUE(host.notes.isEmpty());
    EXPECT_TRUE(admin->Save(false, QStringLiteral("103"), QStringLiteral("张三"), QStringLiteral("103"),
                            QStringLiteral("张三丰")).saved);
    EXPECT_EQ(host.notes, QStringList{QStringLiteral("修改操作员(103)为：张三丰(103)")});
}

TEST_F(OperatorAdminTest, CodeChangeMovesRightsAndReferencesInOneTransaction)
{
    // B1 belongs to the operator who is moved; B2 belongs to another and must stay as it is.
    Db()->Execute(QStringLiteral("INSERT INTO Bills (BillNo, Opno) VALUES ('B1', '102'), ('B2', '101')"));
    // Puts three tables into one text, a piece for each row: / joins operator and name, : operator
    // and right, = bill and operator, so B1 gives B1=102. Sorting the pieces keeps the text the
    // same when only the order of the rows differs.
    const QString state = QStringLiteral(
        "SELECT group_concat(x, ';') FROM (SELECT OPNO || '/' || NA AS x FROM OPR UNION ALL "
        "SELECT OPNO || ':' || PWR FROM PWR UNION ALL SELECT BillNo || '=' || Opno FROM Bills ORDER BY 1)");
    const QString before = Select(state);

    // A failure after the rights and the first reference moved undoes all of it.
    bills->brokenReference = true;
    EXPECT_THROW(admin->Save(false, QStringLiteral("102"), QStringLiteral("×××"), QStringLiteral("103"),
                             QStringLiteral("×××")),
                 CDaoException);
    EXPECT_EQ(Select(state), before);
    // The log line must not come before the commit, or it would report a change that was undone.
    EXPECT_TRUE(host.logged.isEmpty());

    // The same save is repeated with nothing else changed, so the missing table alone was the
    // reason for the failure.
    bills->brokenReference = false;
    ASSERT_TRUE(admin->Save(false, QStringLiteral("102"), QStringLiteral("×××"), QStringLiteral("103"),
                            QStringLiteral("×××")).saved);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM PWR WHERE OPNO = '102'")), 0);
    // Operator 102 had five shared rights and two of the bills module, seven in all, and they are
    // now found under 103.
    EXPECT_GT(Count(QStringLiteral("SELECT count(*) FROM PWR WHERE OPNO = '103'")), 5);
    EXPECT_EQ(Select(QStringLiteral("SELECT Opno FROM Bills WHERE BillNo = 'B1'")), QStringLiteral("103"));
    EXPECT_EQ(Select(QStringLiteral("SELECT Opno FROM Bills WHERE BillNo = 'B2'")), QStringLiteral("101"));
    EXPECT_EQ(host.notes, QStringList{QStringLiteral("修改操作员(102)为：×××(103)")});

    // The administrator keeps his code; his new name is the session's too.
    ASSERT_TRUE(admin->Save(false, QStringLiteral("101"), QStringLiteral("管理员"), QStringLiteral("109"),
                            QStringLiteral("老王")).saved);
    // The save asked for 109 and succeeded, yet the row is still found under 101: the new code is
    // passed over and only the name is taken.
    EXPECT_EQ(Select(QStringLiteral("SELECT NA FROM OPR WHERE OPNO = '101'")), QStringLiteral("老王"));
    EXPECT_EQ(app.GetEnv().GetOperatorName(), QStringLiteral("老王"));
}

TEST_F(OperatorAdminTest, DeleteRefusesOperatorsWithRecords)
{
    Db()->Execute(QStringLiteral("INSERT INTO Bills (BillNo, Opno) VALUES ('B1', '102')"));
    // Read once and used for all the deletions below: ops[0] is the administrator 101 and ops[1]
    // is 102.
    COperatorArray ops = admin->LoadOperators();
    ASSERT_EQ(ops.size(), 2);
    EXPECT_EQ(admin->Delete(ops[0]), COperatorAdmin::DeleteResult::NotAllowed);
    // The single bill is found through the references the module reports for OPR. The rights of
    // 102 do not count as records, since he can be deleted below while he still has them.
    EXPECT_EQ(admin->Delete(ops[1]), COperatorAdmin::DeleteResult::HasRecords);
    EXPECT_EQ(sink.Last(), QStringLiteral("该操作员已有操作记录，不能删除！"));
    EXPECT_EQ(admin->LoadOperators().size(), 2);

    Db()->Execute(QStringLiteral("DELETE FROM Bills"));
    EXPECT_EQ(admin->Delete(ops[1]), COperatorAdmin::DeleteResult::Deleted);
    EXPECT_EQ(admin->LoadOperators().size(), 1);
    // The rights go with the operator; left behind, they would pass to whoever is given the code
    // 102 next.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM PWR WHERE OPNO = '102'")), 0);
    // One line for three attempts: the two refusals were not logged.
    EXPECT_EQ(host.notes, QStringList{QStringLiteral("删除操作员：×××(102)")});
}
