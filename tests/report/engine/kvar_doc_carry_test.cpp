// Rows and columns of a report kept in files carried into its sub-table
// files all or nothing: a full disk on the way, a program killed at any
// point of the save, and what the next open finishes.
#include "core/path/file_replacement.h"
#include "file_size_limit.h"
#include "qstring_printer.h"
#include "report/engine/sub_table_carry.h"
#include "report_files_fixture.h"

#include <QDirIterator>
#include <QFile>

#include <csignal>
#include <dlfcn.h>
#include <functional>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

// The points a killed save can stop at are the moments its files change
// names: each link, rename and removal. A child process armed with n dies
// at the n-th of them, before it is done; unarmed, each passes straight on.
namespace {
int g_killAtNameChange = 0;

void NameChange()
{
    if (g_killAtNameChange > 0 && --g_killAtNameChange == 0)
        raise(SIGKILL);
}

template <typename F>
F NextDefinition(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}
} // namespace

extern "C" int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags)
{
    NameChange();
    static const auto next = NextDefinition<int (*)(int, const char*, int, const char*, int)>("linkat");
    return next(fromFolder, from, toFolder, to, flags);
}

extern "C" int renameat(int fromFolder, const char* from, int toFolder, const char* to)
{
    NameChange();
    static const auto next = NextDefinition<int (*)(int, const char*, int, const char*)>("renameat");
    return next(fromFolder, from, toFolder, to);
}

extern "C" int unlink(const char* path)
{
    NameChange();
    static const auto next = NextDefinition<int (*)(const char*)>("unlink");
    return next(path);
}

namespace {

TEST_F(ReportFileCarryTest, AFullDiskStopsTheSaveBeforeAnyFileChanges)
{
    MakeFiles(QStringLiteral("a"));
    // The second sub-table has more than the disk takes.
    CKvarData big;
    big.nColNum = 2;
    big.nRowNum = 3;
    for (int r = 0; r < 3; ++r)
        big.arText << QString(30000, u'x') << QStringLiteral("值%1").arg(r);
    ASSERT_TRUE(big.WriteFile(subs[1]));
    QList<QByteArray> before;
    for (const QString& path : QStringList{report} + subs)
        before << Bytes(path);
    CKvarDoc doc;
    ASSERT_TRUE(OpenFile(doc, report));
    ASSERT_TRUE(doc.InsertRowsColumns(-1, 1, 0, 1));
    sink.Clear();
    {
        const FileSizeLimit full(64 * 1024);
        EXPECT_FALSE(doc.DoFileSave());
    }
    EXPECT_EQ(sink.Texts(), QStringList{CKvarData::DiskFullMessage(subs[1])});
    QList<QByteArray> after;
    for (const QString& path : QStringList{report} + subs)
        after << Bytes(path);
    EXPECT_EQ(after, before);
    EXPECT_FALSE(CSubTableCarry::IsPending(report));
    QDirIterator left(dir.path(), {QStringLiteral("*.kvnew")}, QDir::Files, QDirIterator::Subdirectories);
    EXPECT_FALSE(left.hasNext()) << left.next().toStdString();
    EXPECT_EQ(doc.RowColChanges().size(), 1);

    // With room again the same save carries the row everywhere.
    ASSERT_TRUE(doc.DoFileSave()) << sink.Last().toStdString();
    ExpectEverySubTableInStep();
}

// A save killed at each point where its files change names, then the report
// opened again: every sub-table file has the report's rows and each value
// stays beside its text.
TEST_F(ReportFileCarryTest, AfterAKillAnywhereTheNextOpenLeavesEverySubTableInStep)
{
    int points = 0;
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        MakeFiles(QStringLiteral("k%1").arg(n));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            CKvarDoc doc;
            if (!OpenFile(doc, report) || !doc.InsertRowsColumns(-1, 1, 0, 1))
                _exit(2);
            g_killAtNameChange = n;
            _exit(doc.DoFileSave() ? 0 : 3);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const bool killed = WIFSIGNALED(status);
        ASSERT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;
        ExpectEverySubTableInStep();
        if (!killed)
            break;
        ++points;
    }
    EXPECT_GE(points, 8); // every sub-table's new file, the record, the report, the places
}

TEST_F(ReportFileCarryTest, ACarryThatCannotFinishNamesTheFilesLeftBehind)
{
    MakeFiles(QStringLiteral("c"));
    // Killed once the report file was written, before any new file took
    // its place...
    ASSERT_NO_FATAL_FAILURE(LeaveARowSaveKilledAfterTheReportFile());
    // ...and one sub-table written meanwhile by a program that knows
    // nothing of the carry.
    CKvarData foreign;
    foreign.nColNum = 2;
    foreign.nRowNum = 3;
    foreign.arText = QStringList(6, QStringLiteral("他"));
    ASSERT_TRUE(foreign.WriteFile(subs[1]));
    sink.Clear();
    CKvarDoc next;
    ASSERT_TRUE(OpenFile(next, subs[0]));
    EXPECT_EQ(sink.Texts(), QStringList{QDir::toNativeSeparators(report)
                                        + QStringLiteral("\n\n的行栏增减未能带入下列子表文件：\n    ")
                                        + QDir::toNativeSeparators(subs[1])});
    EXPECT_FALSE(CSubTableCarry::IsPending(report));
    EXPECT_EQ(next.Sheet().nRowNum, 4);
    EXPECT_EQ(next.GetCellPartText(1, 2, 3), QStringLiteral("值1"));

    // A damaged record is said to be and goes.
    const QString record = CSubTableCarry::RecordPath(report);
    Put(record, "KvarCarry");
    sink.Clear();
    CKvarDoc again;
    ASSERT_TRUE(OpenFile(again, report));
    EXPECT_EQ(sink.Texts(),
              QStringList{QDir::toNativeSeparators(record) + QStringLiteral("\n\n报表行栏增减的记录已损坏，已删除！")});
    EXPECT_FALSE(CSubTableCarry::IsPending(report));
}

TEST_F(ReportFileCarryTest, AFullDiskAndLeftoversOfKilledWritesInOrdinarySaves)
{
    MakeFiles(QStringLiteral("d"));
    const QString leftover = subs[0] + QStringLiteral(".AbCdEf.kvnew");
    Put(leftover, "half");
    QFile aged(leftover);
    ASSERT_TRUE(aged.open(QIODevice::ReadWrite));
    ASSERT_TRUE(aged.setFileTime(QDateTime::currentDateTime().addSecs(-600), QFileDevice::FileModificationTime));
    aged.close();
    CKvarDoc doc;
    ASSERT_TRUE(OpenFile(doc, subs[0]));
    doc.SetCellText(1, 0, QString(100000, u'9'));
    doc.SetChangeCount(3, 1);
    const QByteArray before = Bytes(subs[0]);
    sink.Clear();
    {
        const FileSizeLimit full(16 * 1024);
        EXPECT_FALSE(doc.DoFileSave());
    }
    EXPECT_EQ(sink.Texts(), QStringList{CKvarData::DiskFullMessage(subs[0])});
    EXPECT_EQ(Bytes(subs[0]), before);
    // The write into the folder took the leftover with it.
    EXPECT_FALSE(QFileInfo::exists(leftover));
    EXPECT_TRUE(doc.IsModified());
    ASSERT_TRUE(doc.DoFileSave());
}

// Runs work in a program of its own on the same folder and returns its exit
// status (0 when all it checks holds). asOther: as a user who is not the
// administrator, to whom a file without write permission is one that
// cannot be written.
int RunProgram(const std::function<int()>& work, bool asOther = false)
{
    const pid_t child = fork();
    if (child == 0) {
        if (asOther && geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(100);
        _exit(work());
    }
    int status = -1;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
}

// A sub-table file the carry cannot read stays in the carry's record: the
// save that leaves it behind names it and does not report success, a save
// of further rows waits for it, and the first open once it can be read
// carries the rows into it.
TEST_F(ReportFileCarryTest, ASubTableFileThatCannotBeReadStaysInTheCarry)
{
    MakeFiles(QStringLiteral("u"));
    const QByteArray good = Bytes(subs[1]);
    Put(subs[1], "damaged");
    const QString behind = LeftBehind(report, subs[1]);
    // One program inserts a row and saves, then ends.
    const int saved = RunProgram([&] {
        CKvarDoc doc;
        if (!OpenFile(doc, report) || !doc.InsertRowsColumns(-1, 1, 0, 1))
            return 1;
        sink.Clear();
        if (doc.DoFileSave())
            return 2;
        return sink.Texts() == QStringList{subs[1] + QStringLiteral("\n\n无法读出该表的数据！"), behind} ? 0 : 3;
    });
    ASSERT_EQ(saved, 0); // 1: no row, 2: reported success, 3: other messages
    EXPECT_TRUE(CSubTableCarry::IsPending(report));

    // Another opens a sub-table while the file is still damaged: told
    // again, the record stays; its report's further rows are not saved.
    sink.Clear();
    CKvarDoc next;
    ASSERT_TRUE(OpenFile(next, report));
    EXPECT_EQ(sink.Texts(), QStringList{behind});
    EXPECT_EQ(next.Sheet().nRowNum, 4);
    const QByteArray reportBytes = Bytes(report), sub0 = Bytes(subs[0]);
    ASSERT_TRUE(next.InsertRowsColumns(-1, 0, 0, 1));
    sink.Clear();
    EXPECT_FALSE(next.DoFileSave());
    ASSERT_EQ(sink.Texts().size(), 2);
    EXPECT_TRUE(sink.Last().startsWith(behind)) << sink.Last().toStdString();
    EXPECT_EQ(Bytes(report), reportBytes);
    EXPECT_EQ(Bytes(subs[0]), sub0);
    EXPECT_TRUE(CSubTableCarry::IsPending(report));

    // Readable again: the next open carries the row into it.
    Put(subs[1], good);
    ExpectEverySubTableInStep();
}

// Every sub-table file left behind, and the report saved again meanwhile:
// the record follows the report file, and the files take the rows once
// they can be read.
TEST_F(ReportFileCarryTest, FilesLeftBehindTakeTheRowsAfterTheReportWasSavedAgain)
{
    MakeFiles(QStringLiteral("v"));
    QList<QByteArray> good;
    for (const QString& path : subs) {
        good << Bytes(path);
        Put(path, "damaged");
    }
    CKvarDoc doc;
    ASSERT_TRUE(OpenFile(doc, report));
    ASSERT_TRUE(doc.InsertRowsColumns(-1, 1, 0, 1));
    EXPECT_FALSE(doc.DoFileSave());
    doc.SetCellText(1, 0, QStringLiteral("改"));
    doc.SetChangeCount(0, 1);
    ASSERT_TRUE(doc.DoFileSave());
    EXPECT_TRUE(CSubTableCarry::IsPending(report));
    for (qsizetype i = 0; i < subs.size(); ++i)
        Put(subs[i], good[i]);
    ExpectEverySubTableInStep();
}

// A sub-table file that cannot be written stops a save of rows before
// anything changes, and the message says the rows could not go into it.
TEST_F(ReportFileCarryTest, ASubTableFileThatCannotBeWrittenStopsTheSave)
{
    MakeFiles(QStringLiteral("w"));
    // Every folder and file of the report open to the program's user, the
    // sub-table file not writable by it.
    for (QString folder = QFileInfo(subs[1]).path(); folder.startsWith(dir.path()); folder = QFileInfo(folder).path())
        ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::Permissions(0x7777)));
    for (const QString& path : QStringList{report} + subs)
        ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::Permissions(0x6666)));
    ASSERT_TRUE(QFile::setPermissions(subs[1], QFileDevice::Permissions(0x4444)));
    QList<QByteArray> before;
    for (const QString& path : QStringList{report} + subs)
        before << Bytes(path);
    const int status = RunProgram(
        [&] {
            CKvarDoc doc;
            if (!OpenFile(doc, report) || !doc.InsertRowsColumns(-1, 1, 0, 1))
                return 1;
            sink.Clear();
            if (doc.DoFileSave())
                return 2;
            const QString expected = LeftBehind(report, subs[1])
                                     + QStringLiteral("\n\n该文件不能写入，报表未存盘！");
            return sink.Texts() == QStringList{expected} ? 0 : 3;
        },
        true);
    EXPECT_EQ(status, 0); // 1: no row, 2: saved, 3: another message, 100: no other user
    QList<QByteArray> after;
    for (const QString& path : QStringList{report} + subs)
        after << Bytes(path);
    EXPECT_EQ(after, before);
    EXPECT_FALSE(CSubTableCarry::IsPending(report));
}

// A sub-table window's save that changed the report's texts too writes the
// sub-table file, then the report file: when the report file cannot take
// its bytes (a full disk), the message says which file has the new values.
TEST_F(ReportFileCarryTest, ASaveStoppedBetweenItsTwoFilesSaysWhichHoldsTheNewValues)
{
    MakeFiles(QStringLiteral("h"));
    CKvarDoc doc;
    ASSERT_TRUE(OpenFile(doc, subs[0]));
    doc.SetCellText(1, 0, QStringLiteral("新值"));
    doc.SetChangeCount(3, 1);
    doc.SetEditState(0);
    doc.SetCellText(0, 2, QString(20000, u'长'));
    doc.SetChangeCount(0, 1);
    const QByteArray reportBefore = Bytes(report);
    sink.Clear();
    {
        const FileSizeLimit full(16 * 1024);
        EXPECT_FALSE(doc.DoFileSave());
    }
    EXPECT_EQ(sink.Texts(),
              QStringList{CKvarData::DiskFullMessage(report)
                          + QStringLiteral("\n\n子表文件已存入新的内容：\n    %1\n母表文件仍为原来的内容：\n    %2")
                                .arg(QDir::toNativeSeparators(subs[0]), QDir::toNativeSeparators(report))});
    EXPECT_EQ(Bytes(report), reportBefore);
    CKvarData stored;
    ASSERT_TRUE(stored.ReadFile(subs[0]));
    EXPECT_EQ(stored.arText.value(1), QStringLiteral("新值"));
    // With room again the same save writes the report file too.
    EXPECT_TRUE(doc.IsModified());
    ASSERT_TRUE(doc.DoFileSave()) << sink.Last().toStdString();
    CKvarDoc again;
    ASSERT_TRUE(OpenFile(again, subs[0]));
    EXPECT_EQ(again.GetCellPartText(0, 2, 0), QString(20000, u'长'));
    EXPECT_EQ(again.GetCellPartText(1, 0, 3), QStringLiteral("新值"));
}

} // namespace
