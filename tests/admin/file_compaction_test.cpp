#include "admin_fixture.h"
#include "admin/file_compactor.h"
#include "admin/system_commands.h"

#include <QCryptographicHash>
#include <QFileInfo>

namespace {

QByteArray Digest(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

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
    Db()->Execute(QStringLiteral("DELETE FROM Goods WHERE Code >= '00010'"));
    Db()->Execute(QStringLiteral("INSERT INTO SysCsTab (CS, CSN, CSNA, CSVAL) VALUES (77, 1, '单位', '保留')"));
    const qint64 before = QFileInfo(path).size();

    CSystemCommands commands(app, host);
    ASSERT_TRUE(commands.OnCompactDataFile());

    const qint64 after = QFileInfo(path).size();
    EXPECT_LT(after, before);
    ASSERT_EQ(sink.Texts().size(), 1);
    EXPECT_EQ(sink.Last(), SizeMessage(QStringLiteral("当前年度文件："), path, before, after));
    EXPECT_EQ(host.logged, QList<int>{8});
    EXPECT_EQ(host.notes, QStringList{QString()});
    EXPECT_EQ(host.waitShown, 1);
    EXPECT_EQ(host.waitDepth, 0);
    EXPECT_EQ(host.exitCode, -1);
    // The session works on at the same path with every row kept.
    EXPECT_TRUE(Db()->IsOpen());
    EXPECT_EQ(Db()->GetName(), path);
    EXPECT_EQ(GoodsCount(), 10);
    EXPECT_EQ(DaoSelectString(Db(), QStringLiteral("SELECT CSVAL FROM SysCsTab WHERE CS = 77")), QStringLiteral("保留"));
    EXPECT_EQ(DaoSelectLong(Db(), QStringLiteral("SELECT count(*) FROM OPR")), 2);
    EXPECT_FALSE(QFileInfo::exists(CFileCompactor::CopyPath(path)));
    EXPECT_EQ(app.GetEnv().GetYear(), 2005);
}

TEST_F(AdminTest, CompactingAFileThatDoesNotShrinkKeepsIt)
{
    AddGoods(20);
    Db()->Close();
    // Rebuild the file so that it holds no free page: its copy cannot be smaller.
    {
        CDaoDatabase db;
        db.Open(path);
        db.Execute(QStringLiteral("VACUUM"));
    }
    Db()->Open(path);
    const QByteArray digest = Digest(path);
    const qint64 before = QFileInfo(path).size();

    CSystemCommands commands(app, host);
    ASSERT_TRUE(commands.OnCompactDataFile());
    EXPECT_EQ(Digest(path), digest);
    EXPECT_EQ(sink.Last(), SizeMessage(QStringLiteral("当前年度文件："), path, before, before));
    EXPECT_EQ(host.logged, QList<int>{8});
    EXPECT_FALSE(QFileInfo::exists(CFileCompactor::CopyPath(path)));
    EXPECT_EQ(GoodsCount(), 20);
}

TEST_F(AdminTest, ALeftoverCopyBlocksTheCompactionAndStays)
{
    AddGoods(100);
    const QString copy = dir.write(QStringLiteral("2005.chd_kvCopy"), "earlier run");
    const QByteArray digest = Digest(path);

    CSystemCommands commands(app, host);
    ASSERT_TRUE(commands.OnCompactDataFile());
    EXPECT_EQ(sink.Texts(), QStringList{QStringLiteral("“") + copy + QStringLiteral("” 已存在！")});
    EXPECT_TRUE(host.logged.isEmpty());
    EXPECT_EQ(Digest(copy), QCryptographicHash::hash("earlier run", QCryptographicHash::Sha256));
    EXPECT_EQ(Digest(path), digest);
    EXPECT_TRUE(Db()->IsOpen());
    EXPECT_EQ(GoodsCount(), 100);
}

TEST_F(AdminTest, AFailedRenameLeavesTheFileReadable)
{
    AddGoods(2000);
    Db()->Execute(QStringLiteral("DELETE FROM Goods WHERE Code >= '00005'"));
    const QByteArray digest = Digest(path);

    CFileCompactor compactor(Db(), [this](CDaoDatabase* fresh) { app.CreateYearFileTables(fresh); });
    bool asked = false;
    compactor.SetRename([&](const QString&, const QString&) {
        asked = true;
        return false;
    });
    const CompactResult r = compactor.Run();
    EXPECT_TRUE(asked);
    EXPECT_EQ(r.error, QStringLiteral("更新数据库文件“") + path + QStringLiteral("” 失败！"));
    EXPECT_FALSE(r.replaced);
    EXPECT_EQ(r.sizeAfter, r.sizeBefore);
    EXPECT_TRUE(r.reopened);
    EXPECT_EQ(Digest(path), digest);
    EXPECT_EQ(GoodsCount(), 5);
    EXPECT_FALSE(QFileInfo::exists(CFileCompactor::CopyPath(path)));
}

TEST_F(AdminTest, ACopyThatFailsKeepsTheFile)
{
    // A table the fresh file does not get cannot be copied.
    Db()->Execute(QStringLiteral("CREATE TABLE Extra (A INTEGER)"));
    Db()->Execute(QStringLiteral("INSERT INTO Extra VALUES (1)"));
    const QByteArray digest = Digest(path);

    CSystemCommands commands(app, host);
    ASSERT_TRUE(commands.OnCompactDataFile());
    EXPECT_EQ(sink.Texts(), QStringList{QStringLiteral("拷贝表 “Extra” 失败！")});
    EXPECT_TRUE(host.logged.isEmpty());
    EXPECT_EQ(Digest(path), digest);
    EXPECT_FALSE(QFileInfo::exists(CFileCompactor::CopyPath(path)));
    EXPECT_TRUE(Db()->IsOpen());
}

TEST_F(AdminTest, AMissingFileIsReportedAndEndsTheProgramOnReopen)
{
    // The file vanishes while the session holds it.
    ASSERT_TRUE(QFile::remove(path));
    CFileCompactor compactor(Db(), {});
    const CompactResult r = compactor.Run();
    EXPECT_EQ(r.error, QStringLiteral("数据库文件“") + path + QStringLiteral("” 不存在！"));
    EXPECT_FALSE(r.reopened);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(QFileInfo::exists(CFileCompactor::CopyPath(path)));

    // Through the command the failed reopen ends the program with code 1.
    CDaoDatabase other;
    const QString moved = dir.file(QStringLiteral("2006.chd"));
    other.Create(moved);
    other.Close();
    Db()->Open(moved);
    ASSERT_TRUE(QFile::remove(moved));
    sink.Clear();
    CSystemCommands commands(app, host);
    commands.OnCompactDataFile();
    EXPECT_EQ(sink.Texts(), QStringList{QStringLiteral("打开当前年度文件 “") + moved + QStringLiteral("” 失败！")});
    EXPECT_EQ(host.exitCode, 1);
    EXPECT_TRUE(host.logged.isEmpty());
}

TEST_F(AdminTest, LogCompactionNeedsTheLogSwitch)
{
    CDaoDatabase log;
    log.Create(dir.file(QStringLiteral("2005_chd.rdq")));
    host.CreateLogTables(&log);
    {
        CDaoTransaction tr(&log);
        for (int i = 0; i < 3000; ++i)
            log.Execute(QStringLiteral("INSERT INTO KvLog VALUES (?, ?)"), {i, QString(100, QLatin1Char('n'))});
        tr.Commit();
    }
    log.Execute(QStringLiteral("DELETE FROM KvLog WHERE nTask > 0"));
    host.logDb = &log;
    const QString logPath = log.GetName();
    const QByteArray digest = Digest(logPath);

    CSystemCommands commands(app, host);
    host.logOn = false;
    ASSERT_TRUE(commands.OnCompactLogFile());
    EXPECT_EQ(sink.Texts(), QStringList{QStringLiteral("日志开关未打开！")});
    EXPECT_EQ(sink.Messages().last().icon, MsgIcon::Error);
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
    Db()->Execute(QStringLiteral("DELETE FROM Goods"));
    const QByteArray digest = Digest(path);
    host.folder = dir.path();
    CSystemCommands commands(app, host);
    EXPECT_FALSE(commands.OnCompactDataFile());
    EXPECT_FALSE(commands.OnCompactLogFile());
    EXPECT_FALSE(commands.OnExportInterfaceData());
    EXPECT_FALSE(commands.OnImportInterfaceData());
    EXPECT_FALSE(commands.OnViewLog());
    EXPECT_TRUE(sink.Texts().isEmpty());
    EXPECT_EQ(Digest(path), digest);
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("Format.int"))));
}
