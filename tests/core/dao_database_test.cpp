#include "core/db/dao_exception.h"
#include "core/db/dao_statement.h"
#include "core/db/kv_dbset.h"
#include "db_test_fixture.h"

#include <QFile>

#include <sqlite3.h>

#include <cstdio>

namespace {

DaoTableDef SmallTable()
{
    return {QStringLiteral("T"), {DaoLong(QStringLiteral("A")), DaoText(QStringLiteral("B"), 4)}, {}};
}

} // namespace

TEST_F(DbTest, ExecuteModesAndRollback)
{
    db.CreateTable(SmallTable());
    db.Execute(QStringLiteral("INSERT INTO T (A, B) VALUES (?, ?)"), {1, QStringLiteral("ab")});

    // Fail on error: an exception with the engine's text, nothing changed.
    try {
        db.Execute(QStringLiteral("INSERT INTO Missing VALUES (1)"));
        FAIL() << "no exception";
    } catch (const CDaoException& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Missing")));
    }
    // Skip silently: the failure is swallowed and nothing is written.
    EXPECT_EQ(db.Execute(QStringLiteral("INSERT INTO T (A, B) VALUES (2, 'toolong')"), {}, dbSkipOnError), 0);
    EXPECT_EQ(DaoSelectLong(&db, QStringLiteral("SELECT count(*) FROM T")), 1);

    // Nested transactions: the inner rollback keeps the outer work.
    {
        CDaoTransaction outer(&db);
        db.Execute(QStringLiteral("INSERT INTO T (A) VALUES (10)"));
        {
            CDaoTransaction inner(&db);
            db.Execute(QStringLiteral("INSERT INTO T (A) VALUES (11)"));
        } // rolled back
        outer.Commit();
    }
    EXPECT_EQ(DaoSelectLong(&db, QStringLiteral("SELECT sum(A) FROM T")), 11);
    {
        CDaoTransaction tr(&db);
        db.Execute(QStringLiteral("DELETE FROM T"));
    } // an exception or early return unwinds: rolled back
    EXPECT_EQ(DaoSelectLong(&db, QStringLiteral("SELECT count(*) FROM T")), 2);
    EXPECT_EQ(db.TransactionDepth(), 0);
}

TEST_F(DbTest, TextWidthCaseAndOneStatement)
{
    db.CreateTable(SmallTable());
    EXPECT_THROW(db.Execute(QStringLiteral("INSERT INTO T (B) VALUES (?)"), {QStringLiteral("abcde")}),
                 CDaoException);
    db.Execute(QStringLiteral("INSERT INTO T (B) VALUES (?)"), {QStringLiteral("中文四字")}); // 4 characters
    EXPECT_EQ(DaoSelectLong(&db, QStringLiteral("SELECT count(*) FROM T WHERE B = 'AB' OR B = ?"),
                            {QStringLiteral("中文四字")}), 1);
    db.Execute(QStringLiteral("INSERT INTO T (B) VALUES ('ab')"));
    EXPECT_EQ(DaoSelectLong(&db, QStringLiteral("SELECT count(*) FROM T WHERE B = 'AB'")), 1);
    // A second statement behind the first is refused and nothing runs.
    EXPECT_THROW(db.Execute(QStringLiteral("DELETE FROM T; DROP TABLE T")), CDaoException);
    EXPECT_EQ(DaoSelectLong(&db, QStringLiteral("SELECT count(*) FROM T")), 2);
}

TEST_F(DbTest, SchemaQueries)
{
    db.CreateTable({QStringLiteral("Goods"),
                    {DaoLong(QStringLiteral("N")), DaoDouble(QStringLiteral("P")),
                     DaoText(QStringLiteral("Na"), 20), {QStringLiteral("D"), DaoFieldType::DateTime, 0}},
                    {{QStringLiteral("Goods"), {QStringLiteral("N")}, true}}});
    EXPECT_TRUE(DaoTableExists(&db, QStringLiteral("GOODS")));
    EXPECT_FALSE(DaoTableExists(&db, QStringLiteral("Good")));
    EXPECT_TRUE(DaoFieldExists(&db, QStringLiteral("goods"), QStringLiteral("na")));
    EXPECT_FALSE(DaoFieldExists(&db, QStringLiteral("goods"), QStringLiteral("x")));
    EXPECT_THROW(DaoFieldExists(&db, QStringLiteral("nope"), QStringLiteral("x")), CDaoException);
    const QList<DaoFieldDef> f = db.GetFields(QStringLiteral("Goods"));
    ASSERT_EQ(f.size(), 4);
    EXPECT_EQ(f[2].type, DaoFieldType::Text);
    EXPECT_EQ(f[2].size, 20);
    EXPECT_EQ(f[3].type, DaoFieldType::DateTime);
    db.AppendField(QStringLiteral("Goods"), DaoText(QStringLiteral("Extra"), 8));
    EXPECT_TRUE(DaoFieldExists(&db, QStringLiteral("Goods"), QStringLiteral("Extra")));
    // The index was named apart from its table.
    EXPECT_EQ(DaoSelectLong(&db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='index' AND name=?"),
                            {DaoIndexName(QStringLiteral("Goods"))}), 1);
}

TEST(DaoDatabaseOpen, MissingFileIsNotCreatedAndNonDatabaseRefused)
{
    TempDir dir;
    CDaoDatabase db;
    const QString missing = dir.file(QStringLiteral("2004.chd"));
    EXPECT_THROW(db.Open(missing), CDaoException);
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_FALSE(db.IsOpen());

    const QString text = dir.write(QStringLiteral("2005.chd"), QByteArray(600, 'x') + "hello world\n");
    EXPECT_THROW(db.Open(text), CDaoException);
    EXPECT_FALSE(db.IsOpen());

    EXPECT_THROW(db.Open(dir.path()), CDaoException); // a folder

    // Create refuses an existing file.
    EXPECT_THROW(db.Create(text), CDaoException);

    // Read-only: writes fail.
    const QString good = dir.file(QStringLiteral("2006.chd"));
    {
        CDaoDatabase c;
        c.Create(good);
        c.Execute(QStringLiteral("CREATE TABLE X (A INTEGER)"));
    }
    db.Open(good, DaoOpenMode::ReadOnly);
    EXPECT_EQ(db.GetName(), good);
    EXPECT_THROW(db.Execute(QStringLiteral("INSERT INTO X VALUES (1)")), CDaoException);
}

TEST_F(DbTest, StatementsAreReusedWithTheirValuesCleared)
{
    db.CreateTable(SmallTable());
    const QString insert = QStringLiteral("INSERT INTO T (A, B) VALUES (?, ?)");
    const QString select = QStringLiteral("SELECT B FROM T WHERE A = ?");
    db.Execute(insert, {1, QStringLiteral("ab")});

    sqlite3_stmt* first = nullptr;
    sqlite3_stmt* second = nullptr;
    {
        CDaoStatement st(&db, select);
        first = st.Handle();
        st.Bind({1});
        EXPECT_TRUE(st.Step()); // left standing on a row: the cache resets it
        // A second user of the same text while the first holds it gets its own.
        CDaoStatement other(&db, select);
        second = other.Handle();
        EXPECT_NE(second, first);
    }
    {
        CDaoStatement again(&db, select);
        EXPECT_TRUE(again.Handle() == first || again.Handle() == second);
        // The values of the last use are gone: an unbound value is NULL.
        EXPECT_FALSE(again.Step());
    }
    // A reset statement blocks neither writes nor schema changes, and a
    // cached statement follows a changed table.
    db.Execute(insert, {2, QStringLiteral("cd")});
    db.AppendField(QStringLiteral("T"), DaoLong(QStringLiteral("C")));
    EXPECT_EQ(DaoSelectString(&db, select, {2}), QStringLiteral("cd"));

    // A statement that outlives its connection is finalised, never put back.
    auto late = std::make_unique<CDaoStatement>(&db, select);
    const QString path = db.GetName();
    db.Close();
    late.reset();
    db.Open(path);
    EXPECT_EQ(DaoSelectString(&db, select, {1}), QStringLiteral("ab"));
}

TEST(DaoDatabaseCreate, ACreatedFileIsMarkedWithItsFirstTransactionOrWhenClosed)
{
    TempDir dir;
    const QString built = dir.file(QStringLiteral("built.chd"));
    const QString empty = dir.file(QStringLiteral("empty.chd"));
    {
        CDaoDatabase db;
        db.Create(built);
        CDaoTransaction tr(&db);
        db.CreateTable({QStringLiteral("T"), {DaoLong(QStringLiteral("A"))}, {}});
        tr.Commit();
        CDaoDatabase other;
        other.Create(empty);
    }
    for (const QString& path : {built, empty}) {
        CDaoDatabase db;
        db.Open(path, DaoOpenMode::ReadOnly);
        EXPECT_EQ(DaoSelectLong(&db, QStringLiteral("PRAGMA application_id")), 0x4B564F4E) << path.toStdString();
    }
}

TEST_F(DbTest, EngineFailuresSpeakToTheUser)
{
    db.CreateTable(SmallTable());
    // A text wider than its column names the field and its width.
    try {
        db.Execute(QStringLiteral("INSERT INTO T (B) VALUES (?)"), {QStringLiteral("abcde")});
        FAIL() << "no exception";
    } catch (const CDaoException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("字段“B”不能超过4个字符！"));
    }

    // Another program holds the file: every connection waits a while, then
    // says so; the connection stays usable.
    const QString path = db.GetName();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    try {
        db.Execute(QStringLiteral("INSERT INTO T (A) VALUES (1)"));
        FAIL() << "no exception";
    } catch (const CDaoException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("另一个程序正在使用数据库文件“%1”，请稍后再试！").arg(path));
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(db.Execute(QStringLiteral("INSERT INTO T (A) VALUES (1)")), 1);
}

TEST_F(DbTest, DamagedTablesAreNamedByTableAndColumnWithoutTheStatement)
{
    // A goods table that lost its quantity column, a price table whose
    // price column was retyped (a table of strict types), and a plain table.
    db.CreateTable(SmallTable());
    db.Execute(QStringLiteral("CREATE TABLE Goods (Code TEXT NOT NULL UNIQUE, Name TEXT)"));
    db.Execute(QStringLiteral("CREATE TABLE Price (Code TEXT, Price INTEGER) STRICT"));
    // A table whose key column was retyped to the row number.
    db.Execute(QStringLiteral("CREATE TABLE Kind (Code INTEGER PRIMARY KEY, Name TEXT)"));
    db.Execute(QStringLiteral("INSERT INTO Kind VALUES (1, 'a')"));
    db.Execute(QStringLiteral("INSERT INTO Goods VALUES ('01', 'a')"));
    const struct
    {
        const char* sql;
        const char* message;
    } cases[] = {
        {"SELECT Code, Qty FROM Goods WHERE Code = ?", "数据表“Goods”缺少字段“Qty”！"},
        {"SELECT g.Qty FROM Goods g WHERE g.Code = ?", "数据表“Goods”缺少字段“Qty”！"},
        {"SELECT T.A, Goods.Qty FROM T, Goods WHERE Goods.Code = ?", "数据表“Goods”缺少字段“Qty”！"},
        {"SELECT A FROM T JOIN \"Goods\" ON T.B = Goods.Code WHERE Goods.Qty > ?", "数据表“Goods”缺少字段“Qty”！"},
        {"UPDATE Goods SET Qty = 1 WHERE Code = ?", "数据表“Goods”缺少字段“Qty”！"},
        {"INSERT INTO Goods (Code, Qty) VALUES (?, 1)", "数据表“Goods”缺少字段“Qty”！"},
        {"SELECT count(*) FROM P3 WHERE KNO = ?", "数据表“P3”不存在！"},
        {"INSERT INTO Price (Code, Price) VALUES (?, 'abc')", "数据表“Price”的字段“Price”的类型与本程序不符！"},
        {"INSERT INTO Kind (Code, Name) VALUES (? || 'x', 'a')", "数据表“Kind”的字段“Code”的类型与本程序不符！"},
        {"UPDATE Kind SET Code = 'x' || ?", "数据表“Kind”的字段“Code”的类型与本程序不符！"},
        {"INSERT INTO Goods (Code, Name) VALUES (?, 'b')", "数据表“Goods”中已有相同“Code”的记录！"},
        {"INSERT INTO Goods (Name) VALUES (?)", "数据表“Goods”的字段“Code”不能为空！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        try {
            db.Execute(QString::fromUtf8(c.sql), {QStringLiteral("01")});
            ADD_FAILURE() << "no exception";
        } catch (const CDaoException& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
    }

    // A file that takes no writes names itself.
    const QString path = db.GetName();
    db.Close();
    db.Open(path, DaoOpenMode::ReadOnly);
    try {
        db.Execute(QStringLiteral("INSERT INTO T (A) VALUES (1)"));
        ADD_FAILURE() << "no exception";
    } catch (const CDaoException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("数据库文件“%1”是只读的，不能写入！").arg(path));
    }

    // A file another program renamed a new file over: this connection's
    // writes are refused, and say why.
    db.Close();
    db.Open(path);
    const QString other = path + QStringLiteral(".new");
    QFile::copy(path, other);
    ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()), 0);
    try {
        db.Execute(QStringLiteral("INSERT INTO T (A) VALUES (1)"));
        ADD_FAILURE() << "no exception";
    } catch (const CDaoException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("数据库文件“%1”已被别的程序移走或替换，请重新登录！").arg(path));
    }
}

TEST_F(DbTest, EveryConnectionIsDefensive)
{
    db.CreateTable(SmallTable());
    // The engine's own records cannot be written, no virtual table module
    // exists and no extension loads, whatever the statement.
    db.Execute(QStringLiteral("PRAGMA writable_schema = ON"));
    EXPECT_THROW(db.Execute(QStringLiteral("UPDATE sqlite_master SET sql = 'x'")), CDaoException);
    EXPECT_THROW(db.Execute(QStringLiteral("CREATE VIRTUAL TABLE V USING fts3(t)")), CDaoException);
    EXPECT_THROW(db.Execute(QStringLiteral("SELECT load_extension('x')")), CDaoException);
    EXPECT_THROW(db.Execute(QStringLiteral("SELECT fts3_tokenizer('simple')")), CDaoException);
    EXPECT_EQ(DaoSelectString(&db, QStringLiteral("SELECT Mid('abc', 2)")), QStringLiteral("bc"));
}

// The engine counts no memory (its count locks every allocation): after a
// table, rows and a query its count is still at zero.
TEST_F(DbTest, TheEngineKeepsNoMemoryCount)
{
    db.CreateTable(SmallTable());
    for (int i = 0; i < 50; ++i)
        db.Execute(QStringLiteral("INSERT INTO T VALUES (?, ?)"), {i, QStringLiteral("x")});
    EXPECT_EQ(DaoSelectLong(&db, QStringLiteral("SELECT count(*) FROM T WHERE B = 'x'")), 50);
    EXPECT_EQ(sqlite3_memory_highwater(0), 0);
}

TEST_F(DbTest, TheChangeStampMovesWithEveryWriteOfAnyConnection)
{
    db.CreateTable(SmallTable());
    const DaoChangeStamp start = db.ChangeStamp();
    ASSERT_TRUE(start.IsValid());
    DaoSelectLong(&db, QStringLiteral("SELECT count(*) FROM T"));
    EXPECT_EQ(db.ChangeStamp(), start); // reading writes nothing

    db.Execute(QStringLiteral("INSERT INTO T (A) VALUES (1)"));
    const DaoChangeStamp written = db.ChangeStamp();
    EXPECT_NE(written, start);
    // A write taken back, by a transaction or a savepoint, still counts.
    {
        CDaoTransaction tr(&db);
        db.Execute(QStringLiteral("UPDATE T SET A = 2"));
    }
    const DaoChangeStamp undone = db.ChangeStamp();
    EXPECT_NE(undone, written);
    {
        CDaoTransaction outer(&db);
        const DaoChangeStamp inside = db.ChangeStamp();
        {
            CDaoTransaction inner(&db);
            db.Execute(QStringLiteral("DELETE FROM T"));
        }
        EXPECT_NE(db.ChangeStamp(), inside);
    }
    // Another connection's commit.
    const DaoChangeStamp before = db.ChangeStamp();
    CDaoDatabase other;
    other.Open(db.GetName());
    other.Execute(QStringLiteral("INSERT INTO T (A) VALUES (3)"));
    EXPECT_NE(db.ChangeStamp(), before);
    EXPECT_FALSE(CDaoDatabase().ChangeStamp().IsValid());
    // A table made or dropped by this connection, no row written.
    const DaoChangeStamp tables = db.ChangeStamp();
    db.Execute(QStringLiteral("CREATE TABLE U (A INTEGER)"));
    EXPECT_NE(db.ChangeStamp(), tables);
    const DaoChangeStamp made = db.ChangeStamp();
    db.Execute(QStringLiteral("DROP TABLE U"));
    EXPECT_NE(db.ChangeStamp(), made);
    // The file opened again, nothing written meanwhile: a new connection's
    // counts start afresh, and may meet the former ones, but never its stamp.
    other.Close();
    const QString path = db.GetName();
    db.Close();
    db.Open(path);
    const DaoChangeStamp reopened = db.ChangeStamp();
    db.Close();
    db.Open(path);
    EXPECT_EQ(reopened.changes, db.ChangeStamp().changes);
    EXPECT_EQ(reopened.version, db.ChangeStamp().version);
    EXPECT_NE(db.ChangeStamp(), reopened);
}

TEST_F(DbTest, AKeptFileTakesAWriteAheadLogAndTheYearFileKeepsItsJournal)
{
    const auto pragma = [](CDaoDatabase* d, const char* name) {
        CDaoStatement st(d, QStringLiteral("PRAGMA %1").arg(QLatin1String(name)));
        return st.Step() ? QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.Handle(), 0)))
                         : QString();
    };
    EXPECT_EQ(pragma(&db, "journal_mode"), QStringLiteral("delete"));
    EXPECT_EQ(pragma(&db, "synchronous"), QStringLiteral("2")); // full

    CDaoDatabase kept;
    kept.Create(dir.file(QStringLiteral("kept.rdq")));
    kept.CreateTable(SmallTable());
    kept.UseWriteAheadLog();
    EXPECT_EQ(pragma(&kept, "journal_mode"), QStringLiteral("wal"));
    EXPECT_EQ(pragma(&kept, "synchronous"), QStringLiteral("1")); // normal
    kept.Execute(QStringLiteral("INSERT INTO T (A) VALUES (1)"));
    kept.Close();
    // The log stays a write-ahead log for the next connection, whose rows are whole.
    kept.Open(dir.file(QStringLiteral("kept.rdq")));
    EXPECT_EQ(pragma(&kept, "journal_mode"), QStringLiteral("wal"));
    EXPECT_EQ(DaoSelectLong(&kept, QStringLiteral("SELECT count(*) FROM T")), 1);
    // A read-only connection is left as it is.
    CDaoDatabase reader;
    reader.Open(db.GetName(), DaoOpenMode::ReadOnly);
    reader.UseWriteAheadLog();
    EXPECT_EQ(pragma(&reader, "journal_mode"), QStringLiteral("delete"));
}

TEST_F(DbTest, ThePageCacheIsGivenBackAndFilledAgainFromTheFile)
{
    db.SetCacheSize(64 * 1024);
    db.CreateTable({QStringLiteral("Wide"), {DaoLong(QStringLiteral("A")), DaoText(QStringLiteral("B"), 200)}, {}});
    db.Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                              "INSERT INTO Wide SELECT i, printf('%0200d', i) FROM n"));
    const QString sum = QStringLiteral("SELECT sum(A + length(B)) FROM Wide");
    const long total = DaoSelectLong(&db, sum);
    EXPECT_GT(db.CacheBytes(), 2 * 1024 * 1024);

    db.ReleaseCache();
    EXPECT_LT(db.CacheBytes(), 256 * 1024);
    EXPECT_EQ(DaoSelectLong(&db, sum), total);
    EXPECT_GT(db.CacheBytes(), 2 * 1024 * 1024);
}
