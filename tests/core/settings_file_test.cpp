/*
 * Opens the application's settings file in the states it may be found in: missing, filled, empty
 * or damaged. In each case a usable database with a SysCsTab table must result, and the log is on
 * unless a stored 0 turns it off. Window positions are read on opening and written by
 * ExitInstance.
 */
#include "core/app/kv_app.h"
#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "core/db/kv_dbset.h"
#include "core/param/sys_cs_tab.h"
#include "temp_dir.h"

#include <QFile>

#include <gtest/gtest.h>

TEST(SettingsFile, FirstStartCreatesItWithTheLogOn)
{
    TempDir dir;
    // Nothing in the test creates the cfg folder, so opening has to cope with a missing folder as
    // well as a missing file.
    const QString path = dir.file(QStringLiteral("cfg/Kvon.PST"));
    CKvApp app;
    ASSERT_TRUE(app.OpenSettingsFile(path));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(app.IsLogOn());
    CDaoDatabase* db = app.GetSettingsDatabase();
    ASSERT_TRUE(db && db->IsOpen());
    EXPECT_TRUE(DaoTableExists(db, QStringLiteral("SYSCSTAB")));
    EXPECT_EQ(DaoSelectLong(db, QStringLiteral("SELECT count(*) FROM SysCsTab")), 0);
}

TEST(SettingsFile, StoredZeroTurnsTheLogOffAndPositionsAreLoadedAndSaved)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("Kvon.PST"));
    {
        CKvApp app;
        ASSERT_TRUE(app.OpenSettingsFile(path));
        CSysCsTab row;
        row.SetValues(0, 0, QStringLiteral("日志开关"), QStringLiteral("0"));
        CSysCsTab(app.GetSettingsDatabase()).InsertRow(row);
        app.WindowPositions().Store(816, {1, 2, 3, 4});
        // Store only changes the positions in memory; this call writes them, and the second
        // application below can read them.
        app.ExitInstance();
    }
    CKvApp app;
    ASSERT_TRUE(app.OpenSettingsFile(path));
    EXPECT_FALSE(app.IsLogOn());
    KvWinRect r;
    EXPECT_EQ(app.WindowPositions().Find(816, &r), 0);
    EXPECT_EQ(r, (KvWinRect{1, 2, 3, 4}));
}

TEST(SettingsFile, EmptyFileGetsItsTable)
{
    TempDir dir;
    // SQLite takes a file of zero length as an empty database, so this is not a damaged file and
    // only the table is added.
    const QString path = dir.write(QStringLiteral("Kvon.PST"), QByteArray());
    CKvApp app;
    ASSERT_TRUE(app.OpenSettingsFile(path));
    EXPECT_TRUE(app.IsLogOn());
    EXPECT_TRUE(DaoTableExists(app.GetSettingsDatabase(), QStringLiteral("SysCsTab")));
}

TEST(SettingsFile, ADamagedFileIsSetAsideAndReplaced)
{
    TempDir dir;
    QByteArray junk(8192, '\0');
    // A fixed pattern, starting with byte 13, that lacks the SQLite header and can be compared
    // exactly afterwards.
    for (int i = 0; i < junk.size(); ++i)
        junk[i] = char((i * 7919 + 13) % 251);
    const QString path = dir.write(QStringLiteral("Kvon.PST"), junk);
    // The sink must exist before the file is opened, or the message would be missed.
    CRecordingSink sink;
    CKvApp app;
    ASSERT_TRUE(app.OpenSettingsFile(path));
    ASSERT_NE(app.GetSettingsDatabase(), nullptr);
    EXPECT_TRUE(DaoTableExists(app.GetSettingsDatabase(), QStringLiteral("SysCsTab")));
    const QString aside = path + QStringLiteral(".damaged");
    EXPECT_EQ(sink.Texts(), QStringList{QStringLiteral("设置文件“%1”已损坏，已改名为“%2”保存，并建立新的设置文件。")
                                            .arg(path, aside)});
    QFile f(aside);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), junk);
}

TEST(SettingsFile, ItCommitsWithoutDiskSyncsInAWriteAheadLog)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("Kvon.PST"));
    // The second round opens an existing file. SQLite keeps the WAL mode in the file, but the
    // synchronous setting belongs to the connection and must be made at each opening.
    for (int start = 0; start < 2; ++start) {
        CKvApp app;
        ASSERT_TRUE(app.OpenSettingsFile(path));
        EXPECT_EQ(DaoSelectString(app.GetSettingsDatabase(), QStringLiteral("PRAGMA journal_mode")),
                  QStringLiteral("wal"));
        EXPECT_EQ(DaoSelectLong(app.GetSettingsDatabase(), QStringLiteral("PRAGMA synchronous")), 1);
    }
}
