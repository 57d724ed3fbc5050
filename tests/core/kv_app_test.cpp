/*
 * Checks how CKvApp passes questions on to its modules and combines their answers, using two fake
 * modules with set replies. Modules are asked in the order they were added, which decides whose
 * answer counts and which table is changed first. The key reference part runs on real tables in
 * the test database.
 */
#include "core/app/kv_app.h"
#include "core/db/dao_exception.h"
#include "core/db/kv_dbset.h"
#include "db_test_fixture.h"

namespace {

// A module that refers to operators from one table and knows one function.
class FakeModule : public CKvDataType
{
public:
    // The answer is what EvalFunction returns for the one name it knows, so 0 stands for a module
    // that declines.
    FakeModule(int id, int answer, bool allowMonth = true) : m_answer(answer), m_allowMonth(allowMonth)
    {
        m_nModuleId = id;
    }
    // The two lists run in parallel, one column for each table. The table name carries the module
    // number, so module 7 refers to Bills7.
    void GetKeyReferences(const QString& keyTable, QStringList& tables, QStringList& columns) override
    {
        if (keyTable == QLatin1String("OPR")) {
            tables << QStringLiteral("Bills%1").arg(m_nModuleId);
            columns << QStringLiteral("OpNo");
        }
    }
    int EvalFunction(CCaculate*, const QString& name, const QString&, QString& value, int& type) override
    {
        if (name != QLatin1String("fn"))
            return 0;
        value = QString::number(m_nModuleId);
        type = 4;
        return m_answer;
    }
    bool CanChangeMonthStart(int, const QString&, const QString&) override
    {
        // Counts the calls, so the test can tell a module that agreed from one that was never
        // asked.
        ++asked;
        return m_allowMonth;
    }
    void AddSystemLogOperations(QList<int>& codes, QStringList& names) override
    {
        // Code 8 clashes with an operation the app names itself, and 30 comes from both modules.
        codes << 8 << 30;
        names << QStringLiteral("重复") << QStringLiteral("模块操作");
    }
    int asked = 0;

private:
    int m_answer;
    bool m_allowMonth;
};

} // namespace

TEST_F(DbTest, ModuleBroadcasts)
{
    CKvApp app;
    // The app takes ownership below; the plain pointers stay usable only as long as it lives.
    auto* inv = new FakeModule(7, 0, false);
    auto* rep = new FakeModule(3, 1);
    app.AddDataType(std::unique_ptr<CKvDataType>(inv));
    app.AddDataType(std::unique_ptr<CKvDataType>(rep));
    EXPECT_EQ(app.FindDataType(3), rep);
    EXPECT_EQ(app.FindDataType(0), nullptr);
    EXPECT_EQ(app.GetCurrentDataType(), nullptr);
    // Tabs follow the order of adding: 0 is module 7, 1 is module 3, and 2 is past the end.
    app.SetCurrentTab(1);
    EXPECT_EQ(app.GetCurrentDataType(), rep);
    app.SetCurrentTab(2);
    EXPECT_EQ(app.GetCurrentDataType(), nullptr);

    // The first non-zero answer wins; unknown names give 0.
    QString v;
    int type = 0;
    // Module 7 is asked first and sets the value to "7" but returns 0, so module 3 is asked too
    // and its "3" stands.
    EXPECT_EQ(app.EvalModuleFunction(nullptr, QStringLiteral("fn"), QString(), v, type), 1);
    EXPECT_EQ(v, QStringLiteral("3"));
    EXPECT_EQ(app.EvalModuleFunction(nullptr, QStringLiteral("nope"), QString(), v, type), 0);

    // The first refusal stops the month-start question.
    EXPECT_FALSE(app.CanChangeMonthStart(1, QStringLiteral("20050101"), QStringLiteral("20050102")));
    EXPECT_EQ(rep->asked, 0);

    QList<int> codes;
    QStringList names;
    const int n = app.GetLogOperations(codes, names);
    EXPECT_EQ(n, codes.size());
    // The app's own name for code 8 wins over the one the modules offer.
    EXPECT_EQ(names[codes.indexOf(8)], QStringLiteral("整理数据文件"));
    EXPECT_EQ(codes.count(30), 1);

    // Key references, an operator number holding a quote included.
    db.Execute(QStringLiteral("CREATE TABLE Bills7 (OpNo VARCHAR(3))"));
    db.Execute(QStringLiteral("CREATE TABLE Bills3 (OpNo VARCHAR(3))"));
    EXPECT_TRUE(app.IsKeyUnreferenced(&db, QStringLiteral("OPR"), QStringLiteral("102")));
    // The doubled quote is SQL's escape; the stored number is 1'2.
    db.Execute(QStringLiteral("INSERT INTO Bills3 VALUES ('1''2')"));
    EXPECT_FALSE(app.IsKeyUnreferenced(&db, QStringLiteral("OPR"), QStringLiteral("1'2")));
    app.RenameKeyReferences(&db, QStringLiteral("OPR"), QStringLiteral("1'2"), QStringLiteral("105"));
    EXPECT_EQ(DaoSelectString(&db, QStringLiteral("SELECT OpNo FROM Bills3")), QStringLiteral("105"));

    // A failure half way renames nothing.
    db.Execute(QStringLiteral("DROP TABLE Bills3"));
    // Module 7 comes first, so Bills7 may already hold 106 when the missing Bills3 makes the call
    // throw. That change has to be undone, which is why 105 is expected.
    db.Execute(QStringLiteral("INSERT INTO Bills7 VALUES ('105')"));
    EXPECT_THROW(app.RenameKeyReferences(&db, QStringLiteral("OPR"), QStringLiteral("105"), QStringLiteral("106")),
                 CDaoException);
    EXPECT_EQ(DaoSelectString(&db, QStringLiteral("SELECT OpNo FROM Bills7")), QStringLiteral("105"));
}
