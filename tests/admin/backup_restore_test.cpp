/*
 * Drives the backup and restore command through its steps: unloading the year file into an archive
 * beside it, copying that archive to a chosen folder, searching a folder for archives and
 * restoring one. Ok() performs the current step and GetStep() tells where the command then stands;
 * Ok() returns false after successful steps as well, and true is expected here only at the Relogin
 * step. The tests compare file bytes, goods counts, messages and log notes. Several keep a second
 * connection on the same year file, since a restore has to cope with other programs that have it
 * open.
 */
#include "admin_fixture.h"
#include "admin/backup_restore.h"
#include "core/archive/kv_mdb_bak.h"
#include "core/param/sys_cs_groups.h"
#include "core/param/sys_cs_tab.h"

#include <QDir>

namespace {

QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class BackupRestoreTest : public AdminTest
{
protected:
    // HOME is pointed at a folder that is not created, so the default backup place is known and
    // the real home folder stays untouched. The three goods rows are the content that archives
    // made by Unload() hold.
    void SetUp() override
    {
        AdminTest::SetUp();
        ASSERT_TRUE(app.OpenSettingsFile(dir.file(QStringLiteral("Kvon.PST"))));
        // The home folder, where backups go by default, does not exist.
        home = qgetenv("HOME");
        qputenv("HOME", dir.file(QStringLiteral("home")).toLocal8Bit());
        AddGoods(3);
    }
    void TearDown() override
    {
        qputenv("HOME", home);
        AdminTest::TearDown();
    }
    QString Folder(const QString& name)
    {
        const QString path = dir.file(name);
        QDir().mkpath(path);
        return path;
    }
    // Unloads the year file into its archive beside it.
    QString Unload()
    {
        CBackupRestore backup(app, CBackupRestore::BackupMode);
        // False does not mean failure: the archive has been written and the command has moved on
        // to its Copy step.
        EXPECT_FALSE(backup.Ok());
        return backup.ArchivePath();
    }
    // A restore that found the backups of the folder.
    std::unique_ptr<CBackupRestore> RestoreFrom(const QString& folder)
    {
        auto r = std::make_unique<CBackupRestore>(app, CBackupRestore::RestoreMode);
        r->Browse(folder);
        return r;
    }

    QByteArray home;
};

} // namespace

// The name is built from unit, date, underscore, year of the file, underscore, extension and .bak.
// Slashes, backslashes, colons, stars, question marks and the leading dots of the unit become
// underscores one for one, so "..隐藏:单位*?" starts with two and ends with two. An empty unit adds
// nothing.
TEST_F(BackupRestoreTest, DefaultNamesAndWhatCountsAsABackup)
{
    const QDate day(2003, 12, 13);
    const struct {
        const char* unit;
        const char* name;
    } names[] = {
        {"厂", "厂20031213_2003_chd.bak"},
        {"总厂/一分厂\\仓库", "总厂_一分厂_仓库20031213_2003_chd.bak"},
        {"..隐藏:单位*?", "__隐藏_单位__20031213_2003_chd.bak"},
        {"", "20031213_2003_chd.bak"},
    };
    for (const auto& n : names)
        EXPECT_EQ(CBackupRestore::DefaultBackupName(QString::fromUtf8(n.unit), day, 2003, QStringLiteral("chd")),
                  QString::fromUtf8(n.name));
    // Date and file year are independent: a backup made on 5 January 2026 of the 2025 file carries
    // both years, with month and day padded to two digits.
    EXPECT_EQ(CBackupRestore::DefaultBackupName(QStringLiteral("厂"), QDate(2026, 1, 5), 2025, QStringLiteral("chd")),
              QStringLiteral("厂20260105_2025_chd.bak"));

    // What decides is the ending chd.bak, in upper or lower case and as the last thing in the
    // name; hd.bak is one letter short and 2003.chd.bak.txt goes on after it.
    const struct {
        const char* path;
        bool backup;
    } files[] = {
        {"/d/2003.chd.bak", true}, {"/d/厂20031213_2003_chd.bak", true}, {"/d/2003.CHD.BAK", true},
        {"/d/chd.bak", true},      {"/d/x.bak", false},                  {"/d/2003.chd", false},
        {"/d/hd.bak", false},      {"/d/2003.chd.bak.txt", false},
    };
    for (const auto& f : files)
        EXPECT_EQ(CBackupRestore::IsBackupFileName(QString::fromUtf8(f.path), QStringLiteral("chd")), f.backup)
            << f.path;
}

TEST_F(BackupRestoreTest, UnloadThenCopyAsOftenAsWanted)
{
    CBackupRestore backup(app, CBackupRestore::BackupMode, QDate(2026, 3, 4));
    EXPECT_EQ(backup.Caption(), QStringLiteral("数据备份"));
    EXPECT_EQ(backup.OkCaption(), QStringLiteral("&S.卸出数据"));
    EXPECT_FALSE(backup.BrowseEnabled());
    // Before unloading, the target is the archive beside the year file; at the Copy step it is the
    // chosen place plus the default name.
    EXPECT_EQ(backup.TargetPath(), path + QStringLiteral(".bak"));

    EXPECT_FALSE(backup.Ok());
    EXPECT_EQ(backup.GetStep(), CBackupRestore::Copy);
    EXPECT_EQ(Bytes(backup.ArchivePath()).left(10), QByteArray("\x09\x02\x03\x06\x04\x08\x1b\x15\x10\x07"));
    EXPECT_TRUE(backup.BrowseEnabled());
    EXPECT_EQ(backup.OkCaption(), QStringLiteral("&S.拷贝"));
    EXPECT_TRUE(backup.Instructions().contains(QStringLiteral("主文件夹")));
    EXPECT_FALSE(backup.Instructions().contains(QStringLiteral("软盘")));

    // The default place, the home folder, is missing here: nothing is copied.
    const QString home = dir.file(QStringLiteral("home/"));
    EXPECT_EQ(backup.Place(), home);
    // A missing place gives a message, leaves the step at Copy and logs nothing, so the user can
    // pick another folder and go on.
    backup.Ok();
    EXPECT_EQ(sink.Last(), QStringLiteral("“%1”不存在！").arg(home));
    EXPECT_EQ(backup.GetStep(), CBackupRestore::Copy);
    EXPECT_TRUE(host.logged.isEmpty());

    const QString media = Folder(QStringLiteral("media"));
    backup.Browse(media);
    const QString target = media + QStringLiteral("/××单位20260304_2005_chd.bak");
    EXPECT_EQ(backup.TargetPath(), target);
    // Browse() stores the place in the settings at once, before a copy has been made, and with a
    // trailing slash.
    EXPECT_EQ(CSysCsTab(app.GetSettingsDatabase()).GetValue(SysCsGroup::LastBackupFile, 1), media + u'/');
    backup.Ok();
    EXPECT_EQ(Bytes(target), Bytes(backup.ArchivePath()));
    EXPECT_EQ(backup.GetStep(), CBackupRestore::CopyAgain);
    EXPECT_EQ(host.notes, QStringList{QStringLiteral("成功地进行了数据备份。")});

    // Copying again asks before it overwrites.
    const QString ask = QStringLiteral("“%1”已存在，覆盖它吗？").arg(target);
    // The answer is queued ahead of Ok() because the question comes up while Ok() is running.
    // After No the log still holds one entry; after Yes a second 22 is added, which is module 0,
    // operation 22.
    sink.QueueAnswer(MsgAnswer::No);
    backup.Ok();
    EXPECT_EQ(sink.Last(), ask);
    EXPECT_EQ(host.logged.size(), 1);
    sink.QueueAnswer(MsgAnswer::Yes);
    backup.Ok();
    EXPECT_EQ(host.logged, (QList<int>{22, 22}));

    // The chosen place is offered first the next time.
    CBackupRestore next(app, CBackupRestore::BackupMode);
    next.Ok();
    EXPECT_EQ(next.Place(), media + u'/');
}

TEST_F(BackupRestoreTest, SearchKeepsOnlyArchivesOfThisYear)
{
    const QString archive = Unload();
    const QString folder = Folder(QStringLiteral("media"));
    const QString good = folder + QStringLiteral("/sub/厂20260101_2005_chd.bak");
    QDir().mkpath(folder + QStringLiteral("/sub"));
    ASSERT_TRUE(QFile::copy(archive, good));
    {
        CKvMDBBak other(Db());
        other.m_nYear = 2004;
        ASSERT_TRUE(other.SaveArchive(folder + QStringLiteral("/厂20260101_2004_chd.bak")));
    }
    dir.write(QStringLiteral("media/empty_chd.bak"), QByteArray());
    ASSERT_TRUE(QFile::copy(path, folder + QStringLiteral("/2005.chd.bak"))); // a year file, not an archive
    dir.write(QStringLiteral("media/notes.txt"), "x");
    // A link back to the folder itself, and one to a folder outside it.
    ASSERT_TRUE(QFile::link(folder, folder + QStringLiteral("/sub/loop")));
    const QString outside = Folder(QStringLiteral("outside"));
    ASSERT_TRUE(QFile::copy(archive, outside + QStringLiteral("/2005.chd.bak")));
    // The archive behind this link is a good one for 2005; following the link would make it a
    // second hit, and following the loop would meet the first one again.
    ASSERT_TRUE(QFile::link(outside, folder + QStringLiteral("/linked")));

    auto restore = RestoreFrom(folder);
    EXPECT_EQ(restore->Backups(), QStringList{good});
    EXPECT_TRUE(restore->OkEnabled());
    EXPECT_FALSE(restore->BrowseEnabled());
    EXPECT_EQ(restore->OkCaption(), QStringLiteral("&S.恢复数据"));
    EXPECT_TRUE(restore->Instructions().contains(QStringLiteral("原始数据文件名：") + path));
    EXPECT_TRUE(restore->Instructions().contains(QStringLiteral("原备份人：管理员(101)")));

    // Nothing usable: OK stays disabled.
    auto none = RestoreFrom(Folder(QStringLiteral("empty")));
    EXPECT_TRUE(none->Backups().isEmpty());
    EXPECT_FALSE(none->OkEnabled());
}

TEST_F(BackupRestoreTest, RestoreFromTheDataFolderKeepsTheBackup)
{
    // The archive holds 3 goods; the 5 added next make the file differ from it, so 3 or 8 rows
    // tell afterwards which content the year file has.
    const QString archive = Unload();
    const QByteArray archiveBytes = Bytes(archive);
    AddGoods(5);
    ASSERT_EQ(GoodsCount(), 8);

    auto restore = RestoreFrom(dir.path());
    ASSERT_EQ(restore->Backups(), QStringList{archive});
    // An empty file named like a backup is refused before anything changes.
    const QString empty = dir.write(QStringLiteral("空_chd.bak"), QByteArray());
    const QByteArray before = Bytes(path);
    // The file was written after the search, so Ok() has to check the file it is given and not
    // rely on the list from Browse().
    EXPECT_FALSE(restore->Ok(empty));
    EXPECT_EQ(sink.Last(), QStringLiteral("所选择源文件，不是可用备份件！"));
    EXPECT_EQ(Bytes(path), before);
    EXPECT_FALSE(QFile::exists(path + CBackupRestore::SafetySuffix));

    // The year file cannot be copied aside: nothing else happens.
    const QString aside = path + CBackupRestore::SafetySuffix;
    // A folder standing where the copy aside should go makes that copy fail, and the restore has
    // to stop there: without the copy the replaced data could not be got back.
    ASSERT_TRUE(QDir().mkpath(aside));
    EXPECT_FALSE(restore->Ok(archive));
    EXPECT_EQ(sink.Last(), QStringLiteral("复制当前数据文件：\n%1\n\t成\n%2\n时出错，请退出查看该文件！").arg(path, aside));
    EXPECT_EQ(GoodsCount(), 8);
    ASSERT_TRUE(QDir(aside).removeRecursively());

    // Ok() returns false although the restore succeeds; the message and the step tell the outcome.
    // The data under the session has been replaced, so Cancel is off and a new login is the way
    // on.
    EXPECT_FALSE(restore->Ok(archive));
    EXPECT_EQ(sink.Last(), QStringLiteral("数据恢复成功！\n  请退出重新注册。"));
    EXPECT_TRUE(restore->Instructions().contains(QStringLiteral("恢复前的数据文件已保留为“%1”。").arg(aside)));
    EXPECT_EQ(GoodsCount(), 3);
    EXPECT_EQ(Bytes(archive), archiveBytes);
    {
        // The kept copy holds the file as it was before the restore.
        CDaoDatabase kept;
        kept.Open(aside, DaoOpenMode::ReadOnly);
        EXPECT_EQ(DaoSelectLong(&kept, QStringLiteral("SELECT count(*) FROM Goods")), 8);
    }
    EXPECT_EQ(host.notes, QStringList{QStringLiteral("成功地进行了数据恢复")});
    EXPECT_EQ(restore->GetStep(), CBackupRestore::Relogin);
    EXPECT_FALSE(restore->CancelEnabled());
    EXPECT_EQ(restore->OkCaption(), QStringLiteral("&S.重新注册"));
    EXPECT_TRUE(restore->Ok());
}

TEST_F(BackupRestoreTest, AFailedOrDeclinedRestoreChangesNothing)
{
    // The archive is made while the code is A1 and the file is given B2 further down, which is
    // what brings up the question about differing codes.
    Db()->Execute(QStringLiteral("UPDATE SYSTAB SET AN = 'A1'"));
    const QString archive = Unload();
    const QString folder = Folder(QStringLiteral("media"));
    // Header whole, rows cut off.
    const QString cut = dir.write(QStringLiteral("media/cut_chd.bak"), Bytes(archive).left(Bytes(archive).size() - 40));
    // One table more than the year file has.
    Db()->CreateTable({QStringLiteral("Extra"), {DaoLong(QStringLiteral("n"))}, {}});
    const QString extra = folder + QStringLiteral("/extra_chd.bak");
    ASSERT_TRUE(CKvMDBBak(Db()).SaveArchive(extra));
    Db()->Execute(QStringLiteral("DROP TABLE Extra"));
    ASSERT_TRUE(QFile::copy(archive, folder + QStringLiteral("/other_chd.bak")));
    // The year file now holds other goods under another identification code.
    AddGoods(5);
    Db()->Execute(QStringLiteral("UPDATE SYSTAB SET AN = 'B2'"));
    // The code was changed by plain SQL, so the session has to read it again before the
    // comparison; true asks for that.
    app.GetEnv().GetIdentCode(true);

    const QString failed = QStringLiteral("数据恢复失败！\n  当前数据文件没有改动。");
    const QString differs = QStringLiteral("当前数据文件的标识码为：“B2”，\n备份件的标识码为：“A1”，\n两者不一致！\n"
                                           "用备份件替换当前数据文件吗？");
    const struct {
        const char* name;
        QString file;
        QList<MsgAnswer> answers;
        QString question; // asked before anything changes
        bool failure;     // logged and told as a failed restore
    } cases[] = {
        {"rows cut off", cut, {}, QString(), true},
        {"table count declined", extra,
         {MsgAnswer::No},
         QStringLiteral("备份集中的表数目与当前数据文件中的表数目不一致，还要恢复吗？"), true},
        {"identification code declined", folder + QStringLiteral("/other_chd.bak"), {MsgAnswer::No}, differs, false},
    };
    // One command object serves the three cases, which works because a restore that fails or is
    // declined stays at the Restore step. The cut archive is listed too: its header is whole, and
    // the loss comes to light when the rows are read.
    auto restore = RestoreFrom(folder);
    ASSERT_EQ(restore->Backups().size(), 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray before = Bytes(path);
        sink.Clear();
        host.notes.clear();
        for (MsgAnswer a : c.answers)
            sink.QueueAnswer(a);
        EXPECT_FALSE(restore->Ok(c.file));
        const QStringList texts = sink.Texts();
        EXPECT_TRUE(c.question.isEmpty() || texts.contains(c.question)) << texts.join(u'|').toStdString();
        EXPECT_EQ(texts.contains(failed), c.failure);
        // Declining the code question is a plain cancel: the question is the sole message and
        // nothing is logged. Declining the table count is told and logged as a failed restore.
        if (!c.failure) {
            EXPECT_EQ(texts, QStringList{c.question});
        }
        EXPECT_EQ(host.notes, c.failure ? QStringList{QStringLiteral("数据恢复失败。")} : QStringList{});
        EXPECT_EQ(Bytes(path), before);
        EXPECT_EQ(restore->GetStep(), CBackupRestore::Restore);
        // The session works on the file as before.
        EXPECT_EQ(GoodsCount(), 8);
        EXPECT_EQ(app.GetEnv().GetIdentCode(), QStringLiteral("B2"));
    }
    // Yes takes the backup of the other code.
    sink.QueueAnswer(MsgAnswer::Yes);
    restore->Ok(folder + QStringLiteral("/other_chd.bak"));
    EXPECT_EQ(GoodsCount(), 3);
    // Called without true and still A1, so the restore itself has refreshed the code that the
    // session keeps.
    EXPECT_EQ(app.GetEnv().GetIdentCode(), QStringLiteral("A1"));
    EXPECT_EQ(restore->GetStep(), CBackupRestore::Relogin);
}

namespace {

// Another program working on the same year file: a connection of its own.
class OtherProgram
{
public:
    explicit OtherProgram(const QString& path) { db.Open(path); }
    // Saves goods one by one, each in its own transaction, as bills are saved.
    void Save(int count, const QString& prefix)
    {
        for (int i = 0; i < count; ++i) {
            CDaoTransaction tr(&db, true);
            db.Execute(QStringLiteral("INSERT INTO Goods (Code, Name, Qty) VALUES (?, 'x', 1)"),
                       {prefix + QString::number(i)});
            tr.Commit();
        }
    }
    long Goods() { return DaoSelectLong(&db, QStringLiteral("SELECT count(*) FROM Goods")); }

    CDaoDatabase db;
};

} // namespace

TEST_F(BackupRestoreTest, AnotherProgramKeepsWorkingOnTheRestoredFile)
{
    const QString archive = Unload();
    OtherProgram other(path);
    other.Save(5, QStringLiteral("O"));
    ASSERT_EQ(GoodsCount(), 8);

    auto restore = RestoreFrom(dir.path());
    // The file holds 8 rows before the restore and the archive 3. Afterwards both connections must
    // see 3, and the two later saves make 5 for the session as well.
    EXPECT_FALSE(restore->Ok(archive));
    ASSERT_EQ(restore->GetStep(), CBackupRestore::Relogin) << sink.Texts().join(u'|').toStdString();
    EXPECT_EQ(GoodsCount(), 3);
    // The other program's connection reads the restored file, and its next
    // saves land in it (a file renamed over its own fails them all).
    EXPECT_EQ(other.Goods(), 3);
    EXPECT_NO_THROW(other.Save(2, QStringLiteral("L")));
    EXPECT_EQ(GoodsCount(), 5);
}

TEST_F(BackupRestoreTest, ARestoreThatDoesNotGoThroughKeepsWhatAnotherProgramSavedMeanwhile)
{
    Db()->Execute(QStringLiteral("UPDATE SYSTAB SET AN = 'A1'"));
    const QString archive = Unload();
    const QString folder = Folder(QStringLiteral("media"));
    const QString cut = dir.write(QStringLiteral("media/cut_chd.bak"), Bytes(archive).left(Bytes(archive).size() - 40));
    ASSERT_TRUE(QFile::copy(archive, folder + QStringLiteral("/other_chd.bak")));
    Db()->Execute(QStringLiteral("UPDATE SYSTAB SET AN = 'B2'"));
    app.GetEnv().GetIdentCode(true);
    OtherProgram other(path);

    const struct
    {
        const char* name;
        QString file;
        QList<MsgAnswer> answers;
    } cases[] = {
        {"rows cut off", cut, {}},
        {"identification code declined", folder + QStringLiteral("/other_chd.bak"), {MsgAnswer::No}},
    };
    auto restore = RestoreFrom(folder);
    // Counts the rows the other program has added so far and keeps the codes distinct. The first
    // case gives 3 + 19 = 22 rows, then one more; the second starts from 20 and reaches 3 + 39 =
    // 42 before its last save.
    int saved = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (MsgAnswer a : c.answers)
            sink.QueueAnswer(a);
        // The other program saves 19 bills after the copy aside was taken.
        restore->SetAfterSafetyCopy([&] { other.Save(19, QStringLiteral("%1-").arg(saved)); });
        // The 19 rows are missing from the copy aside, so putting that copy back after a failure
        // would lose them; the year file has to be left as it is.
        EXPECT_FALSE(restore->Ok(c.file));
        saved += 19;
        EXPECT_EQ(GoodsCount(), 3 + saved);
        EXPECT_EQ(other.Goods(), 3 + saved);
        EXPECT_NO_THROW(other.Save(1, QStringLiteral("after%1-").arg(saved)));
        ++saved;
    }
}

TEST_F(BackupRestoreTest, AProgramReadingTheFileHoldsTheRestoreOffAndNothingChanges)
{
    const QString archive = Unload();
    AddGoods(5);
    OtherProgram other(path);
    auto restore = RestoreFrom(dir.path());
    // Once the copy aside is taken, the other program stands in the middle of
    // a read: the file cannot be written until it is done.
    restore->SetAfterSafetyCopy([&] {
        // The count inside an open transaction keeps a lock on the file after the statement has
        // ended, until Rollback() below.
        other.db.BeginTrans();
        other.Goods();
    });
    EXPECT_FALSE(restore->Ok(archive));
    EXPECT_EQ(sink.Texts().mid(sink.Texts().size() - 2),
              (QStringList{QStringLiteral("另一个程序正在使用数据库文件“%1”，请稍后再试！").arg(path),
                           QStringLiteral("数据恢复失败！\n  当前数据文件没有改动。")}));
    EXPECT_EQ(restore->GetStep(), CBackupRestore::Restore);
    other.db.Rollback();
    EXPECT_EQ(GoodsCount(), 8);

    // Once it is done the restore goes through.
    restore->SetAfterSafetyCopy({});
    // The hook is cleared first, or the other connection would begin its read again and block this
    // attempt too.
    EXPECT_FALSE(restore->Ok(archive));
    EXPECT_EQ(restore->GetStep(), CBackupRestore::Relogin);
    EXPECT_EQ(other.Goods(), 3);
}

TEST_F(BackupRestoreTest, AnArchiveWithoutTheYearFileTablesEmptiesNothing)
{
    const QString folder = Folder(QStringLiteral("media"));
    // An archive of this year without a single table.
    {
        CDaoDatabase empty;
        empty.Create(dir.file(QStringLiteral("empty.db")));
        ASSERT_TRUE(CKvMDBBak(&empty).SaveArchive(folder + QStringLiteral("/none_chd.bak")));
    }
    const QByteArray before = Bytes(path);
    auto restore = RestoreFrom(folder);
    ASSERT_EQ(restore->Backups().size(), 1);
    sink.QueueAnswer(MsgAnswer::Yes); // the table-count question
    // Yes gets past the table count, so the check for SYSTAB is what must stop the restore before
    // a table is emptied.
    EXPECT_FALSE(restore->Ok(folder + QStringLiteral("/none_chd.bak")));
    EXPECT_TRUE(sink.Texts().contains(QStringLiteral("备份件中没有数据表“SYSTAB”，不能恢复！")))
        << sink.Texts().join(u'|').toStdString();
    EXPECT_EQ(sink.Last(), QStringLiteral("数据恢复失败！\n  当前数据文件没有改动。"));
    EXPECT_EQ(Bytes(path), before);
    EXPECT_EQ(GoodsCount(), 3);
}
