// A lock file another program left beside a report kept in files: one of a
// program of this computer that has ended is taken over, one of another
// computer is not, and the refusal names that computer and the file.
#include "core/path/file_steps.h"
#include "kvar_doc_fixture.h"
#include "qstring_printer.h"
#include "report/engine/report_file_lock.h"

#include <QDateTime>
#include <QFile>
#include <QSysInfo>

TEST_F(ReportFileDocTest, ALockLeftByAnotherComputerIsNamedNotTakenOver)
{
    struct Case
    {
        const char* name;
        QString host; // the computer in the lock file
        bool refused;
    };
    const Case cases[] = {
        {"a program of this computer that has ended", QSysInfo::machineHostName(), false},
        {"a program of another computer", QStringLiteral("财务室电脑"), true},
    };
    int folder = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString report = WriteReport(QString::number(++folder) + QStringLiteral("/r.JVQ"), 2, 3);
        CKvarDoc doc;
        ASSERT_TRUE(OpenFile(doc, report));
        const QString lockPath = CReportFileLock(report).LockPath();
        {
            // The holder's process number is past any this system gives.
            QFile lock(lockPath);
            ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
            lock.write("2000000000\nkvon\n" + c.host.toUtf8() + '\n');
        }
        doc.SetCellText(1, 0, QStringLiteral("我"));
        doc.SetChangeCount(doc.EditState(), 1);
        sink.Clear();
        EXPECT_EQ(doc.DoFileSave(), !c.refused);
        if (c.refused) {
            EXPECT_EQ(sink.Texts(),
                      QStringList{QStringLiteral("报表“%1”正由计算机“财务室电脑”上的程序存盘，请稍后再试！\n\n"
                                                 "若该计算机已关机或其上的程序已退出，请删除锁文件后再存盘：\n    %2")
                                      .arg(QDir::toNativeSeparators(report), QDir::toNativeSeparators(lockPath))});
            EXPECT_TRUE(doc.IsModified());
            // Once the user has removed the file the save goes through.
            ASSERT_TRUE(QFile::remove(lockPath));
            EXPECT_TRUE(doc.DoFileSave()) << sink.Last().toStdString();
        } else {
            EXPECT_TRUE(sink.Texts().isEmpty()) << sink.Last().toStdString();
        }
        EXPECT_FALSE(QFile::exists(lockPath));
        CKvarDoc again;
        ASSERT_TRUE(OpenFile(again, report));
        EXPECT_EQ(again.GetCellPartText(1, 0, 0), QStringLiteral("我"));
    }
}

// A lock file that cannot be read is waited for while a save may still be
// writing it, and taken over once it is older than any save takes; every
// refusal names the lock file.
TEST_F(ReportFileDocTest, ALockFileThatCannotBeReadIsTakenOverOnceOld)
{
    struct Case
    {
        const char* name;
        QByteArray content;
        qint64 age; // seconds
        bool refused;
    };
    const qint64 stale = CReportFileLock::kUnreadableStaleSeconds + 60;
    const Case cases[] = {
        {"an empty lock just made", "", 0, true},
        {"an empty lock two days old", "", 2 * 24 * 3600, false},
        {"a damaged lock older than any save", "\x01\x02garbage", stale, false},
        {"a damaged lock just made", "\x01\x02garbage", 0, true},
    };
    int folder = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString report = WriteReport(QStringLiteral("u%1/r.JVQ").arg(++folder), 2, 3);
        CKvarDoc doc;
        ASSERT_TRUE(OpenFile(doc, report));
        const QString lockPath = CReportFileLock(report).LockPath();
        {
            QFile lock(lockPath);
            ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
            lock.write(c.content);
            lock.flush();
            ASSERT_TRUE(
                lock.setFileTime(QDateTime::currentDateTime().addSecs(-c.age), QFileDevice::FileModificationTime));
        }
        doc.SetCellText(1, 0, QStringLiteral("我"));
        doc.SetChangeCount(doc.EditState(), 1);
        sink.Clear();
        EXPECT_EQ(doc.DoFileSave(), !c.refused);
        if (c.refused) {
            ASSERT_EQ(sink.Texts().size(), 1);
            EXPECT_TRUE(sink.Last().contains(QDir::toNativeSeparators(lockPath))) << sink.Last().toStdString();
            EXPECT_TRUE(QFile::exists(lockPath));
        } else {
            EXPECT_TRUE(sink.Texts().isEmpty()) << sink.Last().toStdString();
            EXPECT_FALSE(QFile::exists(lockPath));
        }
    }
}

// A lock of a program of this computer that still runs is waited for, and
// the refusal names the lock file; a lock that cannot be made at all
// refuses the save instead of letting it go on unlocked.
TEST_F(ReportFileDocTest, ASaveThatCannotTakeItsLockIsRefusedNamingTheLockFile)
{
    const QString report = WriteReport(QStringLiteral("l/r.JVQ"), 2, 3);
    const QString lockPath = CReportFileLock(report).LockPath();
    const QByteArray before = [&] {
        QFile f(report);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    CKvarDoc doc;
    ASSERT_TRUE(OpenFile(doc, report));
    doc.SetCellText(1, 0, QStringLiteral("我"));
    doc.SetChangeCount(doc.EditState(), 1);
    {
        // Process 1 runs as long as the system does.
        QFile lock(lockPath);
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        lock.write("1\nkvon\n" + QSysInfo::machineHostName().toUtf8() + '\n');
    }
    sink.Clear();
    EXPECT_FALSE(doc.DoFileSave());
    EXPECT_EQ(sink.Texts(),
              QStringList{QStringLiteral("报表“%1”正由其他程序存盘，请稍后再试！\n\n锁文件：\n    %2")
                              .arg(QDir::toNativeSeparators(report), QDir::toNativeSeparators(lockPath))});
    ASSERT_TRUE(QFile::remove(lockPath));

    // The lock file's first step, its bytes, does not happen.
    sink.Clear();
    CFileSteps::StopAt(1);
    EXPECT_FALSE(doc.DoFileSave());
    CFileSteps::StopAt(0);
    EXPECT_EQ(sink.Texts(),
              QStringList{QStringLiteral("报表“%1”的锁文件不能建立，报表未存盘！\n    %2")
                              .arg(QDir::toNativeSeparators(report), QDir::toNativeSeparators(lockPath))});
    QFile f(report);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(doc.DoFileSave()) << sink.Last().toStdString();
}
