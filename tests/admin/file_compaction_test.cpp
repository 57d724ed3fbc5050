/*
 * Exercises compaction of the year file and of the log file, in part through the menu commands and
 * in part by running the compactor directly. Most tests fill a table and delete rows so that the
 * file holds free pages, compact, then compare the file size, the messages caught by the sink, the
 * operation codes the host was told to log and the rows that remain. Others put a second
 * connection, a killed process, a vanished file or an operator without the right in the way, and
 * check that the file and the session come through. A test that needs the file without the session
 * closes the fixture's database and opens it again at the same path.
 */
#include "admin_fixture.h"
#include "admin/file_compactor.h"
#include "admin/system_commands.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>
#include <sys/wait.h>

#include <atomic>
#include <csignal>
#include <thread>

namespace {

// A file that cannot be opened gives an empty array, which differs from the 32 bytes that an empty
// file gives.
QByteArray Digest(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Builds the whole expected text, so a test compares path and figures at once. The last figure is
// before minus after: 5000 and 3000 give 2000, and an unchanged size gives 0.
QString SizeMessage(const QString& head, const QString& path, qint64 before, qint64 after)
{
    return head + QStringLiteral("“") + path + QStringLiteral("”\n\t整理前：") + QString::number(before) +
           QStringLiteral("个字节\n\t整理后：") + QString::number(after) + QStringLiteral("个字节\n\t压缩了：") +
           QString::number(before - after) + QStringLiteral("个字节");
}

} // namespace

TEST_F(AdminTest, CompactingAFileThatShrinksReplacesItAndLogs)
{
    AddGoods(3000);
    // Code is compared as text, and the ten lowest codes stay. The deleted rows leave the free
    // pages that the compaction has to give back.
    Db()->Execute(QStringLiteral("DELETE FROM Goods WHERE Code >= '00010'"));
    // A row outside Goods with text that is not ASCII shows that the other tables are carried over
    // too.
    Db()->Execute(QStringLiteral("INSERT INTO SysCsTab (CS, CSN, CSNA, CSVAL) VALUES (77, 1, '单位', '保留')"));
    const qint64 before = QFileInfo(path).size();

    CSystemCommands commands(app);
    ASSERT_TRUE(commands.OnCompactDataFile());

    const qint64 after = QFileInfo(path).size();
    EXPECT_LT(after, before);
    ASSERT_EQ(sink.Texts().size(), 1);
    EXPECT_EQ(sink.Last(), SizeMessage(QStringLiteral("当前年度文件："), path, before, after));
    // The year file is logged as 8, the log file further down as 9.
    EXPECT_EQ(host.logged, QList<int>{8});
    EXPECT_EQ(host.notes, QStringList{QString()});
    EXPECT_EQ(host.waitShown, 1);
    // A depth of 0 means that the wait display opened once was also closed again.
    EXPECT_EQ(host.waitDepth, 0);
    EXPECT_EQ(host.exitCode, -1);
    // The session works on at the same path with every row kept.
    EXPECT_TRUE(Db()->IsOpen());
    EXPECT_EQ(Db()->GetName(), path);
    EXPECT_EQ(GoodsCount(), 10);
    EXPECT_EQ(DaoSelectString(Db(), QStringLiteral("SELECT CSVAL FROM SysCsTab WHERE CS = 77")), QStringLiteral("保留"));
    EXPECT_EQ(DaoSelectLong(Db(), QStringLiteral("SELECT count(*) FROM OPR")), 2);
    EXPECT_EQ(app.GetEnv().GetYear(), 2005);
}

TEST_F(AdminTest, CompactingAFileThatDoesNotShrinkKeepsIt)
{
    AddGoods(20);
    // The session lets go of the file so that the rebuild through a second connection meets no
    // other user of it. The inner block ends that connection before the session opens the file
    // again.
    Db()->Close();
    // Rebuild the file so that it holds no free page: its copy cannot be smaller.
    {
        CDaoDatabase db;
        db.Open(path);
        db.Execute(QStringLiteral("VACUUM"));
    }
    Db()->Open(path);
    const qint64 before = QFileInfo(path).size();

    CSystemCommands commands(app);
    ASSERT_TRUE(commands.OnCompactDataFile());
    EXPECT_EQ(QFileInfo(path).size(), before);
    // With the same size passed twice the message must report 0 bytes saved. The run still counts
    // as done and is logged.
    EXPECT_EQ(sink.Last(), SizeMessage(QStringLiteral("当前年度文件："), path, before, before));
    EXPECT_EQ(host.logged, QList<int>{8});
    EXPECT_EQ(GoodsCount(), 20);
}

TEST_F(AdminTest, AnotherProgramsWritesSurviveCompaction)
{
    // A second connection, as another program on the same file has, writes
    // a row every few milliseconds while this one compacts again and again.
    AddGoods(2000);
    Db()->Execute(QStringLiteral("DELETE FROM Goods WHERE Code >= '00010'"));
    // While both threads run, this flag is the only variable they share. The list and the error
    // text belong to the writer until join() returns, so they need no lock.
    std::atomic<bool> stop = false;
    QList<int> committed;
    QString writerError;
    std::thread writer([&] {
        CDaoDatabase other;
        other.Open(path);
        // The counter goes into CSN, so each insert makes a row of its own and the rows can be
        // counted against the list at the end.
        for (int i = 0; !stop; ++i) {
            try {
                other.Execute(QStringLiteral("INSERT INTO SysCsTab (CS, CSN, CSNA, CSVAL) VALUES (901, ?, '', '')"),
                              {i});
                // Reached only when Execute did not throw, so the list holds just the rows that
                // the file must still have after the last compaction.
                committed << i;
            } catch (const CDaoException& e) {
                // The first failure ends the writer. An exception leaving the thread's function
                // would terminate the whole test program.
                writerError = e.message();
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    for (int run = 0; run < 4; ++run) {
        const CompactResult r = CFileCompactor(Db()).Run();
        EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        // The session writes after each run, which shows that it works on the current file. The
        // codes 90 to 93 join the ten rows kept, hence the 14 expected below.
        Db()->Execute(QStringLiteral("INSERT INTO Goods (Code, Name) VALUES (?, '')"), {QStringLiteral("9%1").arg(run)});
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    stop = true;
    writer.join();
    EXPECT_TRUE(writerError.isEmpty()) << writerError.toStdString();
    // Without a single committed row the count below would compare 0 with 0 and prove nothing.
    ASSERT_FALSE(committed.isEmpty());

    // A new connection sees what now lies at the path. Rows written into a file that had since
    // been replaced would be absent here.
    CDaoDatabase fresh;
    fresh.Open(path);
    EXPECT_EQ(DaoSelectLong(&fresh, QStringLiteral("SELECT count(*) FROM SysCsTab WHERE CS = 901")), committed.size());
    EXPECT_EQ(DaoSelectLong(&fresh, QStringLiteral("SELECT count(*) FROM Goods")), 14);
}

TEST_F(AdminTest, ABusyFileIsToldAndNothingEnds)
{
    AddGoods(500);
    Db()->Execute(QStringLiteral("DELETE FROM Goods"));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &other), SQLITE_OK);
    // The exclusive transaction holds its lock until the ROLLBACK below, so the compaction finds
    // the file in use for as long as it waits.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    CSystemCommands commands(app);
    // The command returns true although nothing was compacted. False is what the handlers return
    // when the operator's rule forbids them, as the last test shows.
    ASSERT_TRUE(commands.OnCompactDataFile());
    EXPECT_EQ(sink.Texts(), QStringList{QStringLiteral("另一个程序正在使用数据库文件“%1”，请稍后再试！").arg(path)});
    EXPECT_EQ(host.exitCode, -1);
    EXPECT_TRUE(host.logged.isEmpty());
    EXPECT_TRUE(Db()->IsOpen());

    // Once the lock is gone the same command object succeeds, so the refusal left nothing behind
    // that blocks a later try.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    sink.Clear();
    ASSERT_TRUE(commands.OnCompactDataFile());
    EXPECT_EQ(host.logged, QList<int>{8});
}

TEST_F(AdminTest, ACompactionKilledHalfWayLeavesTheFileWholeAndTheNextOneWorks)
{
    AddGoods(20000);
    Db()->Execute(QStringLiteral("DELETE FROM Goods WHERE Code >= '00100'"));
    // An SQLite connection must not be carried across fork(), so the session closes first and the
    // child opens its own.
    Db()->Close();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CDaoDatabase db;
        db.Open(path);
        // The endless loop makes the kill fall into a time of steady compacting, whatever the
        // speed of the machine, and keeps the child from running on into the rest of the test.
        for (;;)
            CFileCompactor(&db).Run();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    kill(child, SIGKILL);
    // Waits until the child is really gone, and its file locks with it, before the file is opened
    // again.
    waitpid(child, nullptr, 0);

    Db()->Open(path);
    // SQLite answers with the single row "ok" when it finds no damage.
    EXPECT_EQ(DaoSelectString(Db(), QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    EXPECT_EQ(GoodsCount(), 100);
    const CompactResult r = CFileCompactor(Db()).Run();
    EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    EXPECT_EQ(GoodsCount(), 100);
    // The pattern asks for at least one character after "2005.chd", so the year file itself does
    // not match but a work file or journal named after it would.
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("2005.chd?*")}, QDir::Files).isEmpty());
}

TEST_F(AdminTest, CompactionKeepsEveryTableAndValueExactly)
{
    // A table the program does not know and values no narrower type holds.
    Db()->Execute(QStringLiteral("CREATE TABLE Extra (A INTEGER, B TEXT)"));
    // 5000000000 needs more than 32 bits, 'x  ' ends in blanks, and 3.75 stays a real number in an
    // INTEGER column because SQLite converts only without loss.
    Db()->Execute(QStringLiteral("INSERT INTO Extra VALUES (5000000000, 'x  '), (NULL, NULL), (3.75, '䶮')"));
    CSystemCommands commands(app);
    ASSERT_TRUE(commands.OnCompactDataFile());
    EXPECT_EQ(host.logged, QList<int>{8});
    // quote() puts text in quotes and writes NULL as a word, so a value that changed its type
    // would show as well as one that changed its content.
    EXPECT_EQ(DaoSelectString(Db(), QStringLiteral("SELECT group_concat(quote(A) || '|' || quote(B), ';') FROM Extra")),
              QStringLiteral("5000000000|'x  ';NULL|NULL;3.75|'䶮'"));
}

TEST_F(AdminTest, AMissingFileIsReportedAndNothingEnds)
{
    // The file vanishes while the session holds it.
    ASSERT_TRUE(QFile::remove(path));
    CSystemCommands commands(app);
    ASSERT_TRUE(commands.OnCompactDataFile());
    EXPECT_EQ(sink.Texts(), QStringList{QStringLiteral("数据库文件“") + path + QStringLiteral("” 不存在！")});
    EXPECT_EQ(host.exitCode, -1);
    EXPECT_TRUE(host.logged.isEmpty());
    // SQLite creates an absent file when it opens one for writing, so this checks that the command
    // did not leave a new file at the path.
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(Db()->IsOpen());
}

TEST_F(AdminTest, LogCompactionNeedsTheLogSwitch)
{
    CDaoDatabase log;
    log.Create(dir.file(QStringLiteral("2005_chd.rdq")));
    host.CreateLogTables(&log);
    {
        // One transaction around the 3000 inserts spares a commit for each row.
        CDaoTransaction tr(&log);
        for (int i = 0; i < 3000; ++i)
            log.Execute(QStringLiteral("INSERT INTO KvLog VALUES (?, ?)"), {i, QString(100, QLatin1Char('n'))});
        tr.Commit();
    }
    // Only the row of task 0 stays, which is the count of 1 checked at the end.
    log.Execute(QStringLiteral("DELETE FROM KvLog WHERE nTask > 0"));
    host.logDb = &log;
    const QString logPath = log.GetName();
    const QByteArray digest = Digest(logPath);

    CSystemCommands commands(app);
    host.logOn = false;
    ASSERT_TRUE(commands.OnCompactLogFile());
    EXPECT_EQ(sink.Texts(), QStringList{QStringLiteral("日志开关未打开！")});
    EXPECT_EQ(sink.Messages().last().icon, MsgIcon::Error);
    // With the switch off the file must stay the same byte for byte, although it has free pages to
    // give back.
    EXPECT_EQ(Digest(logPath), digest);
    EXPECT_EQ(host.waitShown, 0);
    EXPECT_TRUE(host.logged.isEmpty());

    sink.Clear();
    host.logOn = true;
    const qint64 before = QFileInfo(logPath).size();
    ASSERT_TRUE(commands.OnCompactLogFile());
    const qint64 after = QFileInfo(logPath).size();
    EXPECT_LT(after, before);
    EXPECT_EQ(sink.Last(), SizeMessage(QStringLiteral("当前日志文件："), logPath, before, after));
    EXPECT_EQ(host.logged, QList<int>{9});
    EXPECT_EQ(DaoSelectLong(&log, QStringLiteral("SELECT count(*) FROM KvLog")), 1);
    // The year file was not touched.
    EXPECT_EQ(Db()->GetName(), path);
}

TEST_F(AdminTest, SystemHandlersCheckTheirRuleThemselves)
{
    Login(QStringLiteral("102"));
    AddGoods(500);
    // The deleted rows and the folder set below give the handlers real work, so a handler that
    // skipped its check would change the digest or leave a "Format.int".
    Db()->Execute(QStringLiteral("DELETE FROM Goods"));
    const QByteArray digest = Digest(path);
    host.folder = dir.path();
    CSystemCommands commands(app);
    EXPECT_FALSE(commands.OnCompactDataFile());
    EXPECT_FALSE(commands.OnCompactLogFile());
    EXPECT_FALSE(commands.OnExportInterfaceData());
    EXPECT_FALSE(commands.OnImportInterfaceData());
    EXPECT_FALSE(commands.OnViewLog());
    // The handlers refuse by their return value alone and show no message.
    EXPECT_TRUE(sink.Texts().isEmpty());
    EXPECT_EQ(Digest(path), digest);
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("Format.int"))));
}
