// A lock file another program left beside a report kept in files: one of a
// program of this computer that has ended is taken over, one of another
// computer is not, and the refusal names that computer and the file.
#include "kvar_doc_fixture.h"
#include "qstring_printer.h"
#include "report/engine/report_file_lock.h"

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
