#include "core/db/dao_database.h"
#include "core/db/kv_dbset.h"
#include "running_program.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

constexpr qint64 kMiB = 1024 * 1024;

} // namespace

// Long work fills the year file's page cache; once the program waits for
// the user again, what the cache holds beyond the reads of a form goes back.
TEST_F(RunningProgram, TheYearFilesPageCacheIsGivenBackWhenTheProgramWaits)
{
    {
        CDaoDatabase db;
        db.Open(m_login.file);
        db.Execute(QStringLiteral("CREATE TABLE HeldFill (A INTEGER, B TEXT)"));
        db.Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000) "
                                  "INSERT INTO HeldFill SELECT i, printf('%01000d', i) FROM n"));
    }
    ASSERT_TRUE(Start());
    const QString read = QStringLiteral("SELECT sum(A + length(B)) FROM HeldFill");
    const long total = DaoSelectLong(Db(), read);
    EXPECT_GT(Db()->CacheBytes(), 24 * kMiB);

    // The program waits: its event loop is about to block (the program's
    // own handler of that runs first, as it was connected first).
    QEventLoop idle;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &idle,
                     &QEventLoop::quit);
    QTimer::singleShot(10000, &idle, &QEventLoop::quit);
    idle.exec();
    EXPECT_LT(Db()->CacheBytes(), 16 * kMiB);
    EXPECT_EQ(DaoSelectLong(Db(), read), total);
}
