/*
 * Tests CKvLog, which records work sessions in a database beside the year file: a KvTask row for a
 * run of the program, KvLog rows for its lines and KvLogOp rows for operator names. The LogTest
 * fixture registers an application whose session data comes from a plain struct, so a test changes
 * operator or year with Login() and then calls BeginWork, as a real login would. The static CKvLog
 * functions reach that application through the pointer set by SetKvApp, which is why it is set
 * before the first call and cleared at the end. Other tests hand CKvLog a database of their own to
 * check queries, ordering and retries. Damaged or unwritable logs are covered as well, with the
 * rule that they never stop the user's work.
 */
#include "core/app/kv_app.h"
#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "core/db/kv_dbset.h"
#include "core/log/kv_log.h"
#include "core/text/gbk.h"
#include "log_lines.h"
#include "temp_dir.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

namespace {

// A module with number 7 and operation 9. Log lines store both in one number, module times 100
// plus operation, so this operation appears as 709. Its number is listed twice with different
// names to show that the first name is the one used.
class InventoryModule : public CKvDataType
{
public:
    InventoryModule() { m_nModuleId = 7; }
    void GetLogOperations(QList<int>& codes, QStringList& names) override
    {
        codes << 9 << 9;
        names << QStringLiteral("保存单据") << QStringLiteral("重复");
    }
};

// Base of most tests. The application asks the lambda for session data, and the lambda returns the
// current info, so a change made by Login() takes effect at the next request without telling the
// application.
class LogTest : public ::testing::Test
{
protected:
    // No log exists when this is done: it registers the application and fills in the first
    // operator, and the file appears with the first BeginWork.
    void SetUp() override
    {
        app.AddDataType(std::make_unique<InventoryModule>());
        app.SetLogSessionSource([this] { return info; });
        app.SetLogOn(true);
        SetKvApp(&app);
        Login(2005, QStringLiteral("101"), QStringLiteral("管理员"));
    }
    // The log is closed while the application is still registered, and the pointer is cleared
    // before the fixture's app is destroyed.
    void TearDown() override
    {
        app.GetLogDatabase()->Close();
        SetKvApp(nullptr);
    }
    // Changes the session data and writes nothing. The log learns of the new operator or year at
    // the next BeginWork.
    void Login(int year, const QString& no, const QString& name)
    {
        info.yearFilePath = dir.file(QStringLiteral("%1.chd").arg(year));
        info.year = year;
        info.operatorNo = no;
        info.operatorName = name;
    }
    // The log's name comes from the year file's name with its dot turned into an underscore:
    // 2005.chd gives 2005_chd.rdq in the same folder.
    QString LogPath(int year) const { return dir.file(QStringLiteral("%1_chd.rdq").arg(year)); }
    CDaoDatabase* Log() { return app.GetLogDatabase(); }
    long Count(CDaoDatabase* db, const QString& table)
    {
        // A table name cannot be bound as a parameter, so it is put into the text; callers pass
        // fixed names.
        return DaoSelectLong(db, QStringLiteral("SELECT count(*) FROM %1").arg(table));
    }
    QList<CKvLogLine> Lines(int task, CDaoDatabase* db)
    {
        QList<CKvLogLine> lines;
        CKvLog::LoadLines(task, lines, db);
        return lines;
    }

    // Declared first and so destroyed last, after app with its log database, so the folder is
    // removed when nothing in it is in use.
    TempDir dir;
    CKvApp app;
    KvLogSessionInfo info;
};

// The form in which the log stores an operator, name followed by the number in parentheses.
// BeginWork takes the previous operator in the same form.
const QString kAdmin = QStringLiteral("管理员(101)");
const QString kClerk = QStringLiteral("×××(102)");

} // namespace

// BeginWork still reports success with the switch off, since missing logging must not keep anyone
// from working. OpenLogDatabase reports false.
TEST_F(LogTest, SwitchOffOpensCreatesAndWritesNothing)
{
    app.SetLogOn(false);
    EXPECT_TRUE(CKvLog::BeginWork(QString()));
    EXPECT_FALSE(CKvLog::OpenLogDatabase());
    // Constructing a CKvLog with a category and a note is the way to write a line; the object
    // itself is not kept.
    CKvLog(5, QStringLiteral("建立年数据文件：2006"));
    EXPECT_FALSE(QFileInfo::exists(LogPath(2005)));
    EXPECT_FALSE(Log()->IsOpen());

    CDaoDatabase other;
    other.Create(dir.file(QStringLiteral("other.rdq")));
    CKvLog::CreateLogTables(&other);
    // The switch also holds for a database passed in explicitly. The tables were created, so the
    // count of 0 is a real answer.
    CKvLog::InsertLine(1, kAdmin, CKvLog::GetTimeStamp(), 0, QStringLiteral("x"), &other);
    EXPECT_EQ(Count(&other, QStringLiteral("KvLog")), 0);
}

// The work session's lines go through the one door for log lines, so an
// installed writer sees them as it sees every other line.
TEST_F(LogTest, WorkSessionLinesGoThroughTheLogWriter)
{
    // Has to be in place before the first BeginWork to catch its line.
    LogLines log;
    ASSERT_TRUE(CKvLog::BeginWork(QString()));
    Login(2005, QStringLiteral("102"), QStringLiteral("×××"));
    // The argument names the operator who worked until now; the new one comes from the session
    // data. This one call writes two lines, the end for 101 and the start for 102.
    ASSERT_TRUE(CKvLog::BeginWork(kAdmin));
    CKvLog::EndWork();
    // A change of operator logs the end of the old one under category 0, while EndWork logs it
    // under category 1. That is how a change within a run differs from the end of the work.
    EXPECT_EQ(
        log.lines,
        (QStringList{QStringLiteral("0:操作员：管理员(101) 开始工作"), QStringLiteral("0:操作员：管理员(101) 结束工作"),
                     QStringLiteral("0:操作员：×××(102) 开始工作"), QStringLiteral("1:操作员：×××(102) 结束工作")}));
}

// Follows one run through its logins: the first makes a task, a repeated login writes nothing,
// another operator adds lines to the same task, and EndWork stores the end time and closes the
// log.
TEST_F(LogTest, LoginsOfOneRunShareOneTask)
{
    ASSERT_TRUE(CKvLog::BeginWork(QString()));
    ASSERT_TRUE(QFileInfo::exists(LogPath(2005)));
    ASSERT_TRUE(Log()->IsOpen());

    // The first login: task 1 with this computer, user and process.
    const CKvLog& task = app.GetLogTask();
    EXPECT_EQ(task.nTask, 1);
    CKvLog stored;
    ASSERT_TRUE(CKvLog::LoadTask(1, &stored, Log()));
    // Despite its name the field holds the process id.
    EXPECT_EQ(stored.nThreadID, long(QCoreApplication::applicationPid()));
    EXPECT_EQ(stored.sComputer, QSysInfo::machineHostName());
    EXPECT_FALSE(stored.sUser.isEmpty());
    // Fourteen digits, yyyyMMddHHmmss. Stamps of this fixed width sort by time when compared as
    // text.
    EXPECT_EQ(stored.sT1.size(), 14);
    // Until the work ends, the end time equals the start time, so a run that broke off still has a
    // valid one.
    EXPECT_EQ(stored.sT2, stored.sT1);
    QList<CKvLogLine> lines = Lines(1, Log());
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].sOp, kAdmin);
    EXPECT_EQ(lines[0].nTaskID, 0);
    EXPECT_EQ(lines[0].sNote, QStringLiteral("操作员：管理员(101) 开始工作"));
    EXPECT_EQ(lines[0].sOpName, QStringLiteral("操作员注册"));
    QStringList ops;
    EXPECT_EQ(CKvLog::LoadOperatorNames(ops, Log()), 1);
    EXPECT_EQ(ops, QStringList{kAdmin});

    // The same operator again writes nothing.
    EXPECT_TRUE(CKvLog::BeginWork(kAdmin));
    EXPECT_EQ(Count(Log(), QStringLiteral("KvLog")), 1);

    // Another operator: the previous one's end and the new start, same task.
    Login(2005, QStringLiteral("102"), QStringLiteral("×××"));
    EXPECT_TRUE(CKvLog::BeginWork(kAdmin));
    EXPECT_EQ(Count(Log(), QStringLiteral("KvTask")), 1);
    // Three lines under category 0: start of 101, end of 101, start of 102.
    EXPECT_EQ(DaoSelectLong(Log(), QStringLiteral("SELECT count(*) FROM KvLog WHERE nTask = 1 AND nTaskID = 0")), 3);
    EXPECT_EQ(DaoSelectString(Log(), QStringLiteral("SELECT sOp FROM KvLog WHERE sNote = ?"),
                              {QStringLiteral("操作员：管理员(101) 结束工作")}),
              kAdmin);
    EXPECT_EQ(DaoSelectLong(Log(), QStringLiteral("SELECT count(*) FROM KvLog WHERE sOp = ? AND sNote = ?"),
                            {kClerk, QStringLiteral("操作员：×××(102) 开始工作")}),
              1);
    EXPECT_EQ(CKvLog::LoadOperatorNames(ops, Log()), 2);

    // Lines of the session: an empty note becomes the operation's name.
    CKvLog(7, 9, QString());
    // Category 4 has no name, so there is nothing to replace the empty note with and it stays
    // empty.
    CKvLog(4, QString());
    EXPECT_EQ(DaoSelectString(Log(), QStringLiteral("SELECT sNote FROM KvLog WHERE nTaskID = 709")),
              QStringLiteral("保存单据"));
    EXPECT_EQ(DaoSelectString(Log(), QStringLiteral("SELECT sOp FROM KvLog WHERE nTaskID = 4")), kClerk);
    EXPECT_EQ(DaoSelectString(Log(), QStringLiteral("SELECT sNote FROM KvLog WHERE nTaskID = 4")), QString());

    // End of work: end time, category 1 line, log closed.
    CKvLog::EndWork();
    EXPECT_FALSE(Log()->IsOpen());
    // Opened as a separate database because EndWork closed the application's; it shows what really
    // reached the disk.
    CDaoDatabase log;
    log.Open(LogPath(2005));
    ASSERT_TRUE(CKvLog::LoadTask(1, &stored, &log));
    // Not strictly greater, since a quick test can start and end within the same second.
    EXPECT_GE(stored.sT2, stored.sT1);
    EXPECT_EQ(DaoSelectString(&log, QStringLiteral("SELECT sNote FROM KvLog WHERE nTaskID = 1")),
              QStringLiteral("操作员：×××(102) 结束工作"));
}

// With a new year the previous operator's end goes to the old log, under category 1 since work in
// that file is over. The new log starts again at task 1 but keeps the start time of the run.
TEST_F(LogTest, AnotherYearFileEndsTheOldLogAndStartsATaskInTheNew)
{
    ASSERT_TRUE(CKvLog::BeginWork(QString()));
    // Kept before the change of year to show below that the new task did not take a fresh time.
    const QString started = app.GetLogTask().sT1;
    Login(2006, QStringLiteral("101"), QStringLiteral("管理员"));
    ASSERT_TRUE(CKvLog::BeginWork(kAdmin));
    EXPECT_EQ(QFileInfo(Log()->GetName()).fileName(), QStringLiteral("2006_chd.rdq"));

    CDaoDatabase old;
    old.Open(LogPath(2005));
    EXPECT_EQ(DaoSelectLong(&old, QStringLiteral("SELECT count(*) FROM KvLog WHERE nTaskID = 1 AND sOp = ?"), {kAdmin}),
              1);

    CKvLog task;
    ASSERT_TRUE(CKvLog::LoadTask(1, &task, Log()));
    EXPECT_EQ(task.sT1, started);
    EXPECT_EQ(Lines(1, Log()).size(), 1);
    EXPECT_EQ(Lines(1, Log())[0].sNote, QStringLiteral("操作员：管理员(101) 开始工作"));
}

// The limit is counted in GBK bytes, two for a Chinese character and one for a Latin letter.
// Longer notes are cut at a whole character and get three dots.
TEST_F(LogTest, NotesAreCutTo230BytesWithCharactersWhole)
{
    ASSERT_TRUE(CKvLog::BeginWork(QString()));
    const QString han(150, QChar(0x5B58));           // 300 bytes
    const QString odd = QStringLiteral("a") + han;   // 301 bytes: the cut falls inside a character
    const QString exact = QString(230, QLatin1Char('x'));
    // Traced for 230 bytes: han keeps 115 characters, exactly 230. odd keeps the letter and 114
    // characters, 1 + 228 = 229, because the next one would take bytes 230 and 231. A note of
    // exactly 230 stays without dots, and an empty one becomes the name of category 13.
    const struct {
        QString note;
        QString stored;
    } cases[] = {
        {han, han.left(115) + QStringLiteral("...")},
        {odd, odd.left(115) + QStringLiteral("...")},
        {exact, exact},
        {QString(), QStringLiteral("打开文档")},
    };
    for (const auto& c : cases) {
        Log()->Execute(QStringLiteral("DELETE FROM KvLog"));
        CKvLog::InsertLine(1, kAdmin, CKvLog::GetTimeStamp(), 13, c.note, Log());
        const QString stored = DaoSelectString(Log(), QStringLiteral("SELECT sNote FROM KvLog"));
        EXPECT_EQ(stored, c.stored);
        // 230 bytes of text and 3 for the dots.
        EXPECT_LE(Gbk::Width(stored), 233);
    }
}

// Lines come back by time, and within one second by falling category. The second 09 line is
// therefore first, followed by 709, 1 and 0, although they were inserted in another order. The
// line of task 2 is left out.
TEST_F(LogTest, LinesOfOneSecondComeBackByDescendingCategory)
{
    ASSERT_TRUE(CKvLog::BeginWork(QString()));
    Log()->Execute(QStringLiteral("DELETE FROM KvLog"));
    const QString t = QStringLiteral("20050301101010");
    CKvLog::InsertLine(1, kAdmin, t, 0, QStringLiteral("a"), Log());
    CKvLog::InsertLine(1, kAdmin, t, 709, QStringLiteral("b"), Log());
    // The empty note is stored as the name of category 1, checked below.
    CKvLog::InsertLine(1, kAdmin, t, 1, QString(), Log());
    CKvLog::InsertLine(1, kAdmin, QStringLiteral("20050301101009"), 13, QStringLiteral("c"), Log());
    CKvLog::InsertLine(2, kAdmin, t, 5, QStringLiteral("other task"), Log());
    const QList<CKvLogLine> lines = Lines(1, Log());
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0].nTaskID, 13);
    EXPECT_EQ(lines[1].nTaskID, 709);
    EXPECT_EQ(lines[1].sOpName, QStringLiteral("保存单据")); // the first name of a repeated number
    EXPECT_EQ(lines[2].nTaskID, 1);
    EXPECT_EQ(lines[2].sNote, QStringLiteral("结束工作"));
    EXPECT_EQ(lines[3].nTaskID, 0);
    EXPECT_EQ(CKvLog::GetOperationName(4), QString());
    // 901 splits into module 9 and operation 1, and an unregistered module yields an empty name,
    // not an error.
    EXPECT_EQ(CKvLog::GetOperationName(901), QString()); // no module 9
}

// Stamps read one after another, as a running program reads them, across
// the clock changes of zones that move by an hour and by half an hour, and
// one without changes: each is the instant's local time.
TEST(LogTimeStampTest, StampsFollowTheLocalClockAcrossItsChanges)
{
    const QByteArray zone = qgetenv("TZ");
    // Kept apart from the value, because a variable that was not set must be removed again and not
    // left behind empty.
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    // Runs even when an assertion ends the test early, so later tests do not inherit a foreign
    // time zone. tzset makes the C library reread the variable.
    const auto restore = qScopeGuard([&] {
        if (hadZone)
            qputenv("TZ", zone);
        else
            qunsetenv("TZ");
        tzset();
    });
    struct Case
    {
        const char* zone;
        const char* change; // an instant in UTC
    };
    // Berlin moves by an hour and Lord Howe by half an hour, each once forward and once back.
    // Kolkata never changes here, but at UTC+5:30 the instant 18:29:30Z is 23:59:30 on 30 June, so
    // the readings cross midnight and the end of a month.
    const Case cases[] = {
        {"Europe/Berlin", "2026-03-29T01:00:00Z"},       {"Europe/Berlin", "2026-10-25T01:00:00Z"},
        {"Australia/Lord_Howe", "2026-04-04T15:00:00Z"}, {"Australia/Lord_Howe", "2026-10-03T15:30:00Z"},
        {"Asia/Kolkata", "2026-06-30T18:29:30Z"},
    };
    for (const Case& c : cases) {
        qputenv("TZ", c.zone);
        tzset();
        const qint64 change = QDateTime::fromString(QString::fromLatin1(c.change), Qt::ISODate).toMSecsSinceEpoch();
        // The zone took effect: local time is not universal time here.
        ASSERT_NE(QDateTime::fromMSecsSinceEpoch(change).toString(Qt::ISODate),
                  QDateTime::fromMSecsSinceEpoch(change, Qt::UTC).toString(Qt::ISODate))
            << c.zone;
        int differ = 0;
        // 150 seconds on either side in steps of 7001 ms give 43 readings. The extra millisecond
        // moves each reading to another place within its second.
        for (qint64 at = change - 150000; at <= change + 150000; at += 7001) {
            const QString expected = QDateTime::fromMSecsSinceEpoch(at).toString(QStringLiteral("yyyyMMddHHmmss"));
            // Each mismatch is counted, but only the first three are printed, so a wrong hour does
            // not flood the output.
            if (CKvLog::TimeStampAt(at) != expected && differ++ < 3)
                ADD_FAILURE() << c.zone << " at " << at << ": " << qPrintable(CKvLog::TimeStampAt(at)) << " against "
                              << qPrintable(expected);
        }
        EXPECT_EQ(differ, 0) << c.zone << ' ' << c.change;
    }
}

namespace {
// How many more times the trigger may slip in a competing row. It counts every call, so it also
// tells how often the insert ran.
int g_duplicates = 0;
// SQL function that returns 1 while the counter is above zero and lowers it on each call. Starting
// at 1, the first call returns 1 and leaves 0, the second returns 0 and leaves -1.
void DuplicateOnce(sqlite3_context* ctx, int, sqlite3_value**)
{
    sqlite3_result_int(ctx, g_duplicates-- > 0 ? 1 : 0);
}
} // namespace

// Simulates two computers that take the same task number at the same moment. InsertTask has to
// notice the double number, withdraw its attempt and try again.
TEST_F(LogTest, TaskNumberTakenByAnotherComputerIsRetried)
{
    CDaoDatabase log;
    log.Create(LogPath(2005));
    CKvLog::CreateLogTables(&log);
    log.Execute(QStringLiteral("INSERT INTO KvTask VALUES (1, 77, '20050101080000', '20050101090000', 'B', 'u')"));
    // Another computer files a task under the number just taken, once.
    g_duplicates = 1;
    // The function exists on this connection only, so the task must be inserted through the same
    // log object. SQLITE_INNOCUOUS allows its use in a trigger even when the trusted_schema
    // setting is off.
    sqlite3_create_function(log.Handle(), "dup_once", 0, SQLITE_UTF8 | SQLITE_INNOCUOUS, nullptr, DuplicateOnce, nullptr, nullptr);
    // Right after a row of computer A is stored, a row of C with the same number follows. The
    // trigger's own insert carries C and so does not meet the condition again.
    log.Execute(QStringLiteral("CREATE TRIGGER dup AFTER INSERT ON KvTask WHEN NEW.sComputer = 'A' AND dup_once() "
                               "BEGIN INSERT INTO KvTask VALUES (NEW.nTask, 88, NEW.sT1, NEW.sT1, 'C', 'v'); END"));

    CKvLog task;
    task.nThreadID = 5;
    task.sT1 = task.sT2 = QStringLiteral("20050301101010");
    task.sComputer = QStringLiteral("A");
    task.sUser = QStringLiteral("w");
    CKvLog::InsertTask(&task, &log);
    EXPECT_EQ(g_duplicates, -1); // the insert ran twice
    // The first attempt took 2 and was doubled by C. That attempt was undone together with C's
    // row, so 2 was free again for the second.
    EXPECT_EQ(task.nTask, 2);
    // The session's row is stored under its number, alone.
    EXPECT_EQ(DaoSelectLong(&log, QStringLiteral("SELECT nTask FROM KvTask WHERE nThreadID = 5")), 2);
    EXPECT_EQ(DaoSelectLong(&log, QStringLiteral("SELECT count(*) FROM KvTask WHERE nTask = 2")), 1);

    // The same session again finds its number and stores nothing.
    CKvLog again = task;
    // With the number cleared, it can only come back from the stored row that has the same
    // process, start time, computer and user.
    again.nTask = 0;
    CKvLog::InsertTask(&again, &log);
    EXPECT_EQ(again.nTask, 2);
    // The row of B and the row of this session; nothing remains of C.
    EXPECT_EQ(Count(&log, QStringLiteral("KvTask")), 2);
}

// A file that cannot be read as a log is kept under the added ending .damaged, byte for byte, and
// logging goes on in a new file without asking.
TEST_F(LogTest, LogThatIsNotADatabaseIsMovedAsideAndReplaced)
{
    const QByteArray junk = QByteArray("this is not a log file\n").repeated(200);
    dir.write(QStringLiteral("2005_chd.rdq"), junk);
    ASSERT_TRUE(CKvLog::BeginWork(QString()));
    EXPECT_EQ(Count(Log(), QStringLiteral("KvTask")), 1);
    QFile aside(LogPath(2005) + QStringLiteral(".damaged"));
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), junk);
}

// Covers the queries of the log viewer on a database filled by hand: three tasks, two in March and
// one in April, and four lines. Conditions left empty do not restrict the result.
TEST(LogReadTest, ViewerQueriesBindTheirConditions)
{
    CKvApp app;
    SetKvApp(&app);
    TempDir dir;
    CDaoDatabase log;
    log.Create(dir.file(QStringLiteral("2005_chd.rdq")));
    CKvLog::CreateLogTables(&log);
    // The values are task number, process id, start, end and computer; the user is the same
    // throughout.
    const QString taskSql = QStringLiteral("INSERT INTO KvTask VALUES (?, ?, ?, ?, ?, 'u')");
    log.Execute(taskSql, {1, 11, QStringLiteral("20050310080000"), QStringLiteral("20050310090000"), QStringLiteral("A")});
    log.Execute(taskSql, {2, 12, QStringLiteral("20050311080000"), QStringLiteral("20050311080000"), QStringLiteral("B")});
    log.Execute(taskSql, {3, 13, QStringLiteral("20050401080000"), QStringLiteral("20050401090000"), QStringLiteral("A")});
    // The values are task number, operator and category; time and note are fixed, since the
    // conditions tested here do not depend on them.
    const QString lineSql = QStringLiteral("INSERT INTO KvLog VALUES (?, ?, '20050310080000', ?, 'n')");
    const QString a = QStringLiteral("甲(101)"), b = QStringLiteral("乙(102)");
    log.Execute(lineSql, {1, a, 0});
    log.Execute(lineSql, {1, a, 709});
    log.Execute(lineSql, {2, b, 13});
    log.Execute(lineSql, {3, a, 301});

    // Returns just the task numbers in the order LoadTasks gives them, so each expectation also
    // checks the order.
    auto tasks = [&](const QString& prefix, const QString& computer) {
        QList<CKvLog> out;
        CKvLog::LoadTasks(KvTaskCondition{prefix, computer}, out, &log);
        QList<long> numbers;
        for (const CKvLog& t : out)
            numbers << t.nTask;
        return numbers;
    };
    EXPECT_EQ(tasks(QString(), QString()), (QList<long>{1, 2, 3}));
    // The date condition is a beginning of the start stamp, so the same field serves for a year, a
    // month or a day.
    EXPECT_EQ(tasks(QStringLiteral("200503"), QString()), (QList<long>{1, 2}));
    EXPECT_EQ(tasks(QStringLiteral("20050311"), QString()), (QList<long>{2}));
    EXPECT_EQ(tasks(QStringLiteral("2005"), QStringLiteral("A")), (QList<long>{1, 3}));
    // The quotes are part of the value compared, and no computer has that name, so the list is
    // empty. Were the text pasted into the statement, all three tasks would come back.
    EXPECT_EQ(tasks(QString(), QStringLiteral("A' OR '1'='1")), QList<long>{});

    QString found;
    // Without any condition no search is made: -1 and the word "all" tell the caller not to filter
    // tasks.
    EXPECT_EQ(CKvLog::FindTasks(KvLogLineCondition{}, found, &log), -1);
    EXPECT_EQ(found, QStringLiteral("all"));
    KvLogLineCondition byOp;
    byOp.op = a;
    // The result counts lines, not tasks: this operator has two lines in task 1 and one in task 3,
    // giving 3, while the text lists the two tasks.
    EXPECT_EQ(CKvLog::FindTasks(byOp, found, &log), 3);
    // Each number stands between spaces, so a search for " 1 " does not hit a number such as 11.
    EXPECT_TRUE(found.contains(QStringLiteral(" 1 ")) && found.contains(QStringLiteral(" 3 ")));
    EXPECT_FALSE(found.contains(QStringLiteral(" 2 ")));
    KvLogLineCondition module0;
    // Module 0 covers the categories below 100. Of 0, 709, 13 and 301 that leaves 0 in task 1 and
    // 13 in task 2.
    module0.SetModule(0);
    EXPECT_EQ(CKvLog::FindTasks(module0, found, &log), 2);
    EXPECT_TRUE(found.contains(QStringLiteral(" 1 ")) && found.contains(QStringLiteral(" 2 ")));
    KvLogLineCondition one;
    one.SetCategory(709);
    one.op = a;
    EXPECT_EQ(CKvLog::FindTasks(one, found, &log), 1);
    EXPECT_EQ(found, QStringLiteral(" 1 "));

    QStringList computers;
    EXPECT_EQ(CKvLog::LoadComputerNames(computers, &log), 2);
    // Sorted here so that the test does not depend on the order in which the names are returned.
    computers.sort();
    EXPECT_EQ(computers, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));

    // Deleting a task takes its lines with it, as the count below shows, while task 2 stays as it
    // was.
    CKvLog::DeleteTask(1, &log);
    CKvLog t;
    EXPECT_FALSE(CKvLog::LoadTask(1, &t, &log));
    EXPECT_EQ(DaoSelectLong(&log, QStringLiteral("SELECT count(*) FROM KvLog WHERE nTask = 1")), 0);
    ASSERT_TRUE(CKvLog::LoadTask(2, &t, &log));
    EXPECT_EQ(t.nTask, 2);
    EXPECT_EQ(t.nThreadID, 12);
    EXPECT_EQ(t.sComputer, QStringLiteral("B"));
    SetKvApp(nullptr);
}

// Uses the application's own session instead of the fixture's struct, so the path of the log comes
// from the year file that is really open.
TEST(LogSessionTest, TheLogFollowsTheOpenYearFile)
{
    CKvApp app;
    app.SetLogOn(true);
    SetKvApp(&app);
    TempDir dir;
    const QString path = dir.file(QStringLiteral("2005.chd"));
    {
        // The block ends the builder's use of the file before the session opens it.
        CDaoDatabase year;
        year.Create(path);
        app.CreateYearFileTables(&year);
        // The initial rows include operator 101, under whose number the file is opened below and
        // whose name then appears in the log.
        app.InsertInitialRows(&year, 2005);
    }
    // No year file open: no log.
    EXPECT_TRUE(CKvLog::GetLogFilePath().isEmpty());
    EXPECT_FALSE(CKvLog::OpenLogDatabase());

    ASSERT_TRUE(app.GetEnv().Open(path, QStringLiteral("101"), false, QStringLiteral("chd")));
    EXPECT_EQ(QFileInfo(CKvLog::GetLogFilePath()).fileName(), QStringLiteral("2005_chd.rdq"));
    ASSERT_TRUE(CKvLog::BeginWork(QString()));
    EXPECT_EQ(DaoSelectString(app.GetLogDatabase(), QStringLiteral("SELECT sOp FROM KvLogOp")), kAdmin);
    // Exit ends the work before the year file closes.
    app.ExitInstance();
    EXPECT_FALSE(app.GetLogDatabase()->IsOpen());
    EXPECT_FALSE(app.GetEnv().GetDatabase()->IsOpen());
    CDaoDatabase log;
    log.Open(dir.file(QStringLiteral("2005_chd.rdq")));
    EXPECT_EQ(DaoSelectString(&log, QStringLiteral("SELECT sNote FROM KvLog WHERE nTaskID = 1")),
              QStringLiteral("操作员：管理员(101) 结束工作"));
    SetKvApp(nullptr);
}

TEST_F(LogTest, AnUnusableLogIsSetAsideOrSwitchedOffAndTheYearFileWorksOn)
{
    // A log of other columns, and one with a damaged page: set aside, and a
    // new log takes their place.
    for (const char* kind : {"columns", "page"}) {
        SCOPED_TRACE(kind);
        const QString path = LogPath(2005);
        {
            CDaoDatabase log;
            log.Create(path);
            if (QByteArray(kind) == "columns") {
                // A valid database whose KvTask has the wrong columns: opening it succeeds, and
                // the trouble shows when a task is read or written.
                log.Execute(QStringLiteral("CREATE TABLE KvTask (x INTEGER)"));
            } else {
                CKvLog::CreateLogTables(&log);
                CDaoTransaction tr(&log);
                // 300 notes of 200 characters make at least 60,000 bytes, enough for the file to
                // hold many pages of 4096 bytes, as the damage below needs.
                for (int i = 0; i < 300; ++i)
                    log.Execute(QStringLiteral("INSERT INTO KvLog VALUES (1, 'a', '20050101000000', 0, ?)"),
                                {QString(200, u'n')});
                tr.Commit();
            }
        }
        if (QByteArray(kind) == "page") {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            // Overwrites one whole page, the third from the end. The header at the front stays
            // intact, so the file still looks like a database and the damage is met later than in
            // the case of plain junk.
            f.seek(f.size() - 4096 * 3);
            f.write(QByteArray(4096, '\x5a'));
        }
        CRecordingSink sink;
        ASSERT_TRUE(CKvLog::BeginWork(QString()));
        // Setting a log aside happens without a message, and logging stays switched on.
        EXPECT_TRUE(sink.Texts().isEmpty()) << sink.Last().toStdString();
        EXPECT_TRUE(app.IsLogOn());
        EXPECT_EQ(Count(Log(), QStringLiteral("KvTask")), 1);
        EXPECT_TRUE(QFileInfo::exists(path + QStringLiteral(".damaged")));
        // Clears both files for the next round, which creates a log under the same name and must
        // not find the first round's .damaged file in place of its own.
        Log()->Close();
        QFile::remove(path);
        QFile::remove(path + QStringLiteral(".damaged"));
    }

    // A log that cannot be opened at all: named in a message, no logging for
    // the session, nothing ends.
    ASSERT_TRUE(QDir().mkpath(LogPath(2005)));
    CRecordingSink sink;
    // Success again, because work must go on without a log. The switch is turned off instead, so
    // the one message is not repeated for each line.
    EXPECT_TRUE(CKvLog::BeginWork(QString()));
    ASSERT_EQ(sink.Texts().size(), 1);
    // Only the beginning is compared, since the cause that follows may differ.
    EXPECT_TRUE(sink.Last().startsWith(QStringLiteral("日志文件“%1”不能使用，本次工作不记日志。").arg(LogPath(2005))))
        << sink.Last().toStdString();
    EXPECT_FALSE(app.IsLogOn());
    EXPECT_FALSE(Log()->IsOpen());
}

// The operator column holds 20 characters. The text to be stored, name plus "(101)", has 26, so
// the last character of the name and the number are dropped.
TEST_F(LogTest, ALongOperatorNameIsCutToItsColumnWithCharactersWhole)
{
    // 19 characters, then one outside the basic plane at the cut.
    const QString name = QString(19, u'甲') + QString::fromUcs4(U"\U00020000") + QStringLiteral("乙");
    // In UTF-16 the name has 19 + 2 + 1 = 22 units, and unit 20 is the first half of a pair. A cut
    // by units would store half a character; a cut by characters keeps the pair as the twentieth.
    Login(2005, QStringLiteral("101"), name);
    ASSERT_TRUE(CKvLog::BeginWork(QString()));
    const QList<CKvLogLine> lines = Lines(1, Log());
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].sOp, QString(19, u'甲') + QString::fromUcs4(U"\U00020000"));
    QStringList ops;
    EXPECT_EQ(CKvLog::LoadOperatorNames(ops, Log()), 1);
    // The list of operators holds the same shortened form as the lines, so a name picked from it
    // finds them.
    EXPECT_EQ(ops, QStringList{lines[0].sOp});
}

TEST_F(LogTest, ALogThatTakesNoWritesIsToldInWords)
{
    // The log's folder takes no files from this user (so the engine cannot
    // write its journal there); the log itself may be written by all. Under
    // /tmp, which every user reaches.
    QTemporaryDir shared(QStringLiteral("/tmp/kv-log-test-XXXXXX"));
    ASSERT_TRUE(shared.isValid());
    // Points the session away from the fixture's folder, which another user might not be able to
    // reach.
    info.yearFilePath = shared.filePath(QStringLiteral("2005.chd"));
    // Creates the log while its folder still takes files; the child is to meet an existing log.
    ASSERT_TRUE(CKvLog::BeginWork(QString()));
    const QString log = CKvLog::GetLogFilePath();
    // Closed before the permissions change and before the fork, as an SQLite connection must not
    // be carried into a child process.
    Log()->Close();
    QFile::setPermissions(log, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther
                                   | QFileDevice::WriteOther);
    QFile::setPermissions(shared.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                             | QFileDevice::ExeOther);
    // The folder must be writable again before QTemporaryDir, declared earlier and destroyed
    // later, removes it.
    const auto writableAgain = qScopeGuard([&] {
        QFile::setPermissions(shared.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    });

    // Run as a user who is not the administrator, who may write anywhere.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Supplementary groups and group id are given up before the user id, since setuid takes
        // away the right to change them.
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(10);
        CRecordingSink sink;
        CKvLog::BeginWork(QString());
        if (sink.Texts().size() != 1)
            _exit(11);
        // The log keeps a write-ahead log, whose index file cannot be made
        // in that folder: the file is either read-only or cannot be opened.
        const QString first = QStringLiteral("日志文件“%1”不能使用，本次工作不记日志。\n").arg(log);
        // Both endings are accepted, as it depends on the engine which of the two obstacles it
        // meets first.
        const QStringList expected = {first + QStringLiteral("数据库文件“%1”是只读的，不能写入！").arg(log),
                                      first + QStringLiteral("无法打开或建立日志文件。")};
        if (!expected.contains(sink.Last())) {
            // Printed because a failed expectation in the child would not reach the parent's
            // results; the parent sees just the exit code.
            fprintf(stderr, "%s\n", qPrintable(sink.Last()));
            _exit(12);
        }
        _exit(0);
    }
    int status = -1;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    // 10: could not become another user; 11: not one message; 12: another message.
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(LogTest, TheLogCommitsWithoutDiskSyncsInAWriteAheadLog)
{
    const auto journal = [](CDaoDatabase* d) { return DaoSelectString(d, QStringLiteral("PRAGMA journal_mode")); };
    ASSERT_TRUE(CKvLog::BeginWork(QString()));
    EXPECT_EQ(journal(Log()), QStringLiteral("wal"));
    // 1 is NORMAL: together with a write-ahead log, SQLite then does not sync the disk at each
    // commit. The last lines may be lost in a power failure, but the file stays consistent.
    EXPECT_EQ(DaoSelectLong(Log(), QStringLiteral("PRAGMA synchronous")), 1);
    CKvLog(5, QStringLiteral("一行"));
    // Opened again (another start of the program) the file is still one.
    app.GetLogDatabase()->Close();
    // The journal mode is stored in the file, but synchronous belongs to the connection and must
    // be set at each opening, hence both checks again.
    ASSERT_TRUE(CKvLog::OpenLogDatabase());
    EXPECT_EQ(journal(Log()), QStringLiteral("wal"));
    EXPECT_EQ(DaoSelectLong(Log(), QStringLiteral("PRAGMA synchronous")), 1);
    // The start line and the one written above. The log was closed directly and not through
    // EndWork, so there is no end line.
    EXPECT_EQ(Count(Log(), QStringLiteral("KvLog")), 2);
}
