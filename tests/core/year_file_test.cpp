/*
 * Follows a year file through its life: tables are created, the first rows inserted, and the
 * contents copied into the next year's file. A recording module is registered with the app and
 * notes the state it finds at each call, which proves the order between the framework's steps and
 * the module's. The results are read back with SQL, so the tests fix the stored rows themselves
 * and not only what the API reports.
 */
#include "core/app/kv_app.h"
#include "core/db/dao_exception.h"
#include "core/db/kv_dbset.h"
#include "core/pageset/page_set.h"
#include "core/schema/framework_tables.h"
#include "core/session/operator.h"
#include "db_test_fixture.h"

namespace {

// A module with two rights that records what the framework had done when
// it was called.
class RecordingModule : public CKvDataType
{
public:
    // The id becomes the front part of the module's right codes: item "13" turns up as "0713".
    RecordingModule() { m_nModuleId = 7; }
    void CreateTables(CDaoDatabase* db) override
    {
        ++created;
        // Taken during the call, since afterwards the tables exist in either order.
        pageTablesBefore = db->TableExists(QStringLiteral("KVFONT")) && db->TableExists(QStringLiteral("FIELDWIDTH"));
    }
    void InsertInitialData(CDaoDatabase* db, int year) override
    {
        initialYear = year;
        calendarRowsBefore = DaoSelectLong(db, QStringLiteral("SELECT count(*) FROM SysCsTab WHERE CS = 4"));
    }
    void GetRights(QStringList& items, QStringList& names) override
    {
        // The two lists run in parallel: the code and the name at one index belong together.
        items << QStringLiteral("01") << QStringLiteral("13");
        names << QStringLiteral("购货单") << QStringLiteral("销售单");
    }
    void CopyTablesToNewYear(CDaoDatabase*, CDaoDatabase*) override { ++copied; }

    int created = 0;
    bool pageTablesBefore = false;
    int initialYear = 0;
    long calendarRowsBefore = -1;
    int copied = 0;
};

class YearFileTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The app owns the module; this bare pointer is for looking only and is valid as long as
        // the app keeps it.
        module = new RecordingModule;
        app.AddDataType(std::unique_ptr<CKvDataType>(module));
    }
    QStringList Rows(CDaoDatabase* d, const QString& sql)
    {
        // Only one field is bound, so every query passed in must give a single column; that is why
        // the tests join their columns with "||".
        KV_Dbset rs(0, 0, 1, d);
        rs.m_sNames[0] = QStringLiteral("Expr1000");
        rs.Open(sql);
        QStringList out;
        for (; !rs.IsEOF(); rs.MoveNext())
            out << rs.m_sValues[0];
        return out;
    }

    CKvApp app;
    RecordingModule* module = nullptr;
};

} // namespace

TEST_F(YearFileTest, NewYearFileHasExactlyTheFirstRowsInOrder)
{
    app.CreateYearFileTables(&db);
    EXPECT_EQ(module->created, 1);
    EXPECT_TRUE(module->pageTablesBefore);
    for (const char* t : {"SYSTAB", "SysCsTab", "OPR", "PWR", "KvFormList", "KvFormFormula", "KvFormTopWord",
                          "KvFormHeadNote", "KVVAR", "KVPAGESET", "FIELDWIDTH", "KVFONT"})
        EXPECT_TRUE(db.TableExists(QLatin1String(t))) << t;
    // Index names never collide with table names.
    const QStringList indexes =
        Rows(&db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' ORDER BY name"));
    for (const QString& idx : indexes)
        EXPECT_FALSE(db.TableExists(idx)) << idx.toStdString();
    EXPECT_EQ(indexes.size(), 7);
    // The form tables are read by form: a file made before their indexes
    // gets them when opened.
    EXPECT_TRUE(indexes.contains(DaoIndexName(QStringLiteral("KvFormFormula"))));
    // Dropping the index imitates a file that was made without it; afterwards the full list of
    // indexes must be back, with nothing added.
    db.Execute(QStringLiteral("DROP INDEX ") + DaoQuoteName(DaoIndexName(QStringLiteral("KvFormFormula"))));
    FrameworkTables::CreateMissingIndexes(&db);
    EXPECT_EQ(Rows(&db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' ORDER BY name")), indexes);

    app.InsertInitialRows(&db, 2005);
    // In SQLite, joining with NULL gives NULL, so without coalesce the empty column AN would wipe
    // out the whole row text.
    EXPECT_EQ(Rows(&db, QStringLiteral("SELECT NA || '|' || KJ || '|' || coalesce(AN, 'null') || '|' || PY || '|' || "
                                       "MM || '|' || JT || '|' || T1 || '|' || T13 FROM SYSTAB")),
              QStringList{QStringLiteral("××单位|×××|null|2005|0|031|×××|")});
    // Sorting by rowid shows the order of insertion, which is part of what is checked.
    EXPECT_EQ(Rows(&db, QStringLiteral("SELECT OPNO || '|' || NA || '|' || coalesce(PSD, '') FROM OPR ORDER BY rowid")),
              (QStringList{QStringLiteral("101|管理员|"), QStringLiteral("102|×××|")}));

    QStringList codes, names;
    app.GetRightsList(codes, names);
    ASSERT_FALSE(codes.isEmpty());
    EXPECT_EQ(codes.first(), QStringLiteral("0001"));
    QStringList rights{QStringLiteral("101|0001")};
    // The first right goes to operator 101 alone, all the others to 102.
    for (int i = 1; i < codes.size(); ++i)
        rights << QStringLiteral("102|") + codes[i];
    EXPECT_EQ(Rows(&db, QStringLiteral("SELECT OPNO || '|' || PWR FROM PWR ORDER BY rowid")), rights);
    EXPECT_TRUE(rights.contains(QStringLiteral("102|0713")));

    EXPECT_EQ(Rows(&db, QStringLiteral("SELECT CSN || '|' || CSVAL FROM SysCsTab WHERE CS = 4 ORDER BY CSN")).size(),
              13);
    // Beside the calendar only the version stamp: a new file is of this
    // program's format.
    EXPECT_EQ(Rows(&db, QStringLiteral("SELECT CS || '|' || CSN || '|' || rtrim(CSNA) || '|' || rtrim(CSVAL) "
                                       "FROM SysCsTab WHERE CS <> 4 ORDER BY CS, CSN")),
              (QStringList{QStringLiteral("9133|1|0|5"), QStringLiteral("9133|2||朔禾岚存货软件（A4.2版）")}));
    EXPECT_EQ(module->initialYear, 2005);
    // The module already found all 13 calendar rows, so its own first rows may rely on them.
    EXPECT_EQ(module->calendarRowsBefore, 13);
}

TEST_F(YearFileTest, CreatingTheTablesTwiceFailsAtTheFirstStatement)
{
    app.CreateYearFileTables(&db);
    const int tables = int(db.GetTableNames().size());
    // The second run stops at a table that exists already. The module is not called again, and no
    // table is added.
    EXPECT_THROW(app.CreateYearFileTables(&db), CDaoException);
    EXPECT_EQ(module->created, 1);
    EXPECT_EQ(int(db.GetTableNames().size()), tables);
}

TEST_F(YearFileTest, NonEmptyFirstPasswordIsStoredAsADigest)
{
    app.CreateYearFileTables(&db);
    // Must come before InsertInitialRows, which writes the password into the operators' rows.
    app.SetInitialOperatorPassword(QStringLiteral("abc"));
    app.InsertInitialRows(&db, 2005);
    const QStringList stored = Rows(&db, QStringLiteral("SELECT PSD FROM OPR ORDER BY OPNO"));
    ASSERT_EQ(stored.size(), 2);
    for (const QString& psd : stored) {
        EXPECT_NE(psd, QStringLiteral("abc"));
        EXPECT_TRUE(COperator::CheckPassword(QStringLiteral("abc"), psd));
        // The stored digest must not let an empty password through.
        EXPECT_FALSE(COperator::CheckPassword(QString(), psd));
    }
    // An empty password is stored as no password at all.
    CDaoDatabase plain;
    plain.Create(dir.file(QStringLiteral("2006.chd")));
    // The app still holds "abc" from the first file, so it has to be reset before the second one
    // is filled.
    app.SetInitialOperatorPassword(QString());
    app.CreateYearFileTables(&plain);
    app.InsertInitialRows(&plain, 2006);
    EXPECT_EQ(DaoSelectLong(&plain, QStringLiteral("SELECT count(*) FROM OPR WHERE PSD IS NULL")), 2);
}

TEST_F(YearFileTest, CopyToNewYearAppendsEveryRowAndFailsWhole)
{
    app.CreateYearFileTables(&db);
    app.InsertInitialRows(&db, 2004);
    CPageSet ps;
    // Page settings, a variable and an extra parameter row are added, so that the comparison of
    // counts below covers more than the first rows.
    CPageSet::SetColumnWidths(ps, {4, 5});
    ps.Save(&db, 152, QStringLiteral("0"));
    db.Execute(QStringLiteral("INSERT INTO KVVAR VALUES (3, 1, '#z', 'zw()', '当前年度文件名', 5)"));
    db.Execute(QStringLiteral("INSERT INTO SysCsTab VALUES (9000, 150, '0', 'query')"));

    auto count = [](CDaoDatabase* d, const char* table) {
        return DaoSelectLong(d, QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table)));
    };
    const char* copied[] = {"OPR", "PWR", "KVFONT", "KVPAGESET", "FIELDWIDTH", "SysCsTab", "KVVAR"};

    CDaoDatabase next;
    next.Create(dir.file(QStringLiteral("2005.chd")));
    // The new file gets tables but no first rows: the copy appends, so rows already there would
    // make the counts differ.
    app.CreateYearFileTables(&next);
    app.CopyTablesToNewYear(&db, &next);
    for (const char* t : copied)
        EXPECT_EQ(count(&next, t), count(&db, t)) << t;
    EXPECT_EQ(module->copied, 1);
    EXPECT_EQ(count(&next, "SYSTAB"), 0); // written by the caller from the old file's row
    CPageSet back;
    back.Load(&next, 152, QStringLiteral("0"));
    EXPECT_EQ(back.Widths, (QList<qint32>{4, 5}));

    // A table that cannot be copied fails the whole copy.
    CDaoDatabase broken;
    broken.Create(dir.file(QStringLiteral("2006.chd")));
    app.CreateYearFileTables(&broken);
    broken.Execute(QStringLiteral("DROP TABLE KVVAR"));
    // Caught by hand because the message has to name the failing table; FAIL() ends the test if
    // nothing is thrown.
    try {
        app.CopyTablesToNewYear(&db, &broken);
        FAIL() << "copy did not fail";
    } catch (const CDaoException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("拷贝表 “KVVAR” 失败！"));
    }
    // Nothing may remain of the tables that could be copied: the copy counts as a whole or not at
    // all.
    EXPECT_EQ(count(&broken, "OPR"), 0);
    EXPECT_EQ(count(&broken, "SysCsTab"), 0);
    // Still 1 from the good copy, so the module is not asked once the framework's own tables have
    // failed.
    EXPECT_EQ(module->copied, 1);
}
