/*
 * Checks the copying of table contents from one database file into another whose tables exist
 * already. CopyDatabaseTables() works on two paths and reports through its result: an empty string
 * for success, otherwise the message for the user. The fixture prepares and inspects both files
 * through connections of its own. The copy is expected to be complete or to leave the target
 * unchanged.
 */
#include "admin/copy_database_tables.h"
#include "core/db/dao_database.h"
#include "core/db/kv_dbset.h"
#include "temp_dir.h"

#include <QCryptographicHash>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class CopyTablesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        src.Create(srcPath);
        dst.Create(dstPath);
    }
    // Creates the table in both files.
    void Both(const QString& sql)
    {
        src.Execute(sql);
        dst.Execute(sql);
    }
    // Both connections are closed for the call, so the function meets files that nothing holds
    // open, and reopened so that the test can look at the result.
    QString Copy()
    {
        src.Close();
        dst.Close();
        const QString r = CopyDatabaseTables(srcPath, dstPath);
        src.Open(srcPath);
        dst.Open(dstPath);
        return r;
    }
    long Count(const QString& table) { return DaoSelectLong(&dst, QStringLiteral("SELECT count(*) FROM ") + table); }

    // Has to stand before the two paths, whose initialisers use it, and before the databases,
    // which then close before the folder goes.
    TempDir dir;
    QString srcPath = dir.file(QStringLiteral("src.chd"));
    QString dstPath = dir.file(QStringLiteral("dst.chd"));
    CDaoDatabase src;
    CDaoDatabase dst;
};

QByteArray Digest(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                       : QByteArray();
}

} // namespace

TEST_F(CopyTablesTest, CopiesEveryOrdinaryTable)
{
    Both(QStringLiteral("CREATE TABLE A (N INTEGER, D DOUBLE, T VARCHAR(10))"));
    // AUTOINCREMENT makes SQLite add its own table sqlite_sequence to the file, so the source
    // holds more than A and B and the copy must still succeed.
    Both(QStringLiteral("CREATE TABLE B (Id INTEGER PRIMARY KEY AUTOINCREMENT, T VARCHAR(10))"));
    src.Execute(QStringLiteral("INSERT INTO A VALUES (1, 2.5, '甲'), (2, -1, '乙')"));
    src.Execute(QStringLiteral("INSERT INTO B (T) VALUES ('x'), ('y'), ('z')"));
    ASSERT_TRUE(src.TableExists(QStringLiteral("sqlite_sequence")));

    EXPECT_EQ(Copy(), QString());
    EXPECT_EQ(Count(QStringLiteral("A")), 2);
    EXPECT_EQ(Count(QStringLiteral("B")), 3);
    EXPECT_EQ(DaoSelectString(&dst, QStringLiteral("SELECT T FROM A WHERE N = 1")), QStringLiteral("甲"));
    EXPECT_EQ(DaoSelectDouble(&dst, QStringLiteral("SELECT D FROM A WHERE N = 1")), 2.5);
}

TEST_F(CopyTablesTest, ASourceWithOnlyEngineTablesChangesNothing)
{
    dst.Execute(QStringLiteral("CREATE TABLE A (N INTEGER)"));
    // Closed before the digest is taken, so that the bytes on disk are final.
    dst.Close();
    src.Close();
    const QByteArray before = Digest(dstPath);
    EXPECT_EQ(CopyDatabaseTables(srcPath, dstPath), QString());
    EXPECT_EQ(Digest(dstPath), before);
}

TEST_F(CopyTablesTest, OpeningFailuresNameTheFile)
{
    src.Close();
    dst.Close();
    const QString missing = dir.file(QStringLiteral("none.chd"));
    const QString notDb = dir.write(QStringLiteral("text.chd"), QByteArray(4096, 'x'));
    EXPECT_EQ(CopyDatabaseTables(missing, dstPath), QStringLiteral("打开 “") + missing + QStringLiteral("” 失败！"));
    EXPECT_EQ(CopyDatabaseTables(notDb, dstPath), QStringLiteral("打开 “") + notDb + QStringLiteral("” 失败！"));
    // A target has to exist as a file: a missing path and a folder get the same message, while a
    // file that is no database gets the opening one. The last check makes sure that a failed call
    // has not created the missing file.
    EXPECT_EQ(CopyDatabaseTables(srcPath, missing), QStringLiteral("“") + missing + QStringLiteral("” 不存在！"));
    EXPECT_EQ(CopyDatabaseTables(srcPath, dir.path()), QStringLiteral("“") + dir.path() + QStringLiteral("” 不存在！"));
    EXPECT_EQ(CopyDatabaseTables(srcPath, notDb), QStringLiteral("打开 “") + notDb + QStringLiteral("” 失败！"));
    EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(CopyTablesTest, ATableThatCannotBeCopiedStopsTheCopy)
{
    const struct
    {
        const char* label;
        const char* failing; // the table's definition in the source
        bool inTarget;
    } cases[] = {
        {"date column", "CREATE TABLE B (N INTEGER, W DATETIME)", true},
        {"currency column", "CREATE TABLE B (N INTEGER, W CURRENCY)", true},
        {"missing in the target", "CREATE TABLE B (N INTEGER)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        for (const char* t : {"A", "B", "C"}) {
            src.Execute(QStringLiteral("DROP TABLE IF EXISTS ") + QLatin1String(t));
            dst.Execute(QStringLiteral("DROP TABLE IF EXISTS ") + QLatin1String(t));
        }
        // B is made between A and C, so by name or by creation it comes second: rows already
        // copied into A must be undone, and C must not be filled.
        Both(QStringLiteral("CREATE TABLE A (N INTEGER)"));
        src.Execute(QString::fromLatin1(c.failing));
        if (c.inTarget)
            dst.Execute(QString::fromLatin1(c.failing));
        Both(QStringLiteral("CREATE TABLE C (N INTEGER)"));
        // W stays null in B, so it is the column's type and not a value that stops the copy.
        for (const char* t : {"A", "B", "C"})
            src.Execute(QStringLiteral("INSERT INTO %1 (N) VALUES (1)").arg(QLatin1String(t)));

        EXPECT_EQ(Copy(), QStringLiteral("拷贝表 “B” 失败！"));
        EXPECT_EQ(Count(QStringLiteral("C")), 0);
        // The target changes as a whole or not at all.
        EXPECT_EQ(Count(QStringLiteral("A")), 0);
    }
}
