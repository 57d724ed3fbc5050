/*
 * Keeps the operation log in a database file beside the year file and reads it back for the
 * viewer. BeginWork comes first: it opens or creates the log and files the session as a task row,
 * whose number stays in the application's task record. Write then stamps lines with that number
 * until EndWork sets the end time and closes the log. The session methods share the application's
 * log database, task record and log switch, whereas the reading methods work on the database they
 * are given. The table definitions near the top serve creation, repair and the readability check
 * alike.
 */
#include "core/log/kv_log.h"

#include "core/app/app_services.h"
#include "core/app/identity.h"
#include "core/app/kv_app.h"
#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "core/db/dao_statement.h"
#include "core/db/kv_dbset.h"
#include "core/path/file_path.h"
#include "core/sys/host_names.h"
#include "core/text/gbk.h"
#include "core/text/text_helpers.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QThread>

#include <limits>

#include <sqlite3.h>

namespace {

// Counted in GBK bytes. With the "..." that InsertLine appends, a cut note takes at most 233,
// which stays within the 240 declared for sNote.
constexpr int kNoteBytes = 230;
constexpr int kNameWidth = 240;   // sComputer, sUser
// Shared by KvLog and KvLogOp. InsertLine and AddOperatorName cut names to the same width, so a
// long name is stored alike in both tables and a listed name still matches its lines.
constexpr int kOpWidth = 20;      // sOp
constexpr int kOpenAttempts = 3;  // a busy log file is tried this often
constexpr int kTaskAttempts = 10; // new task numbers tried after a collision

QString ComputerName()
{
    return LeftCharacters(QSysInfo::machineHostName(), kNameWidth);
}

QString UserName()
{
    // The environment is asked only while the name is still empty, so the first source that gives
    // a name wins.
    QString name = GetUserNameText();
    for (const char* var : {"USER", "LOGNAME"}) {
        if (!name.isEmpty())
            break;
        name = qEnvironmentVariable(var);
    }
    return LeftCharacters(name, kNameWidth);
}

// Compares absolute paths as text: a relative path is taken from the current directory and links
// are not followed. Neither file has to exist.
bool SameFile(const QString& a, const QString& b)
{
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

// Changing the columns here or in the next two definitions affects logs already on disk.
// LogTablesReadable selects each column defined here, so an existing log that lacks a newly added
// one counts as damaged and is moved aside. Columns that only the file has do no harm.
DaoTableDef TaskTable()
{
    return {QStringLiteral("KvTask"),
            {DaoLong(QStringLiteral("nTask")), DaoLong(QStringLiteral("nThreadID")), DaoText(QStringLiteral("sT1"), 14),
             DaoText(QStringLiteral("sT2"), 14), DaoText(QStringLiteral("sComputer"), kNameWidth),
             DaoText(QStringLiteral("sUser"), kNameWidth)},
            {DaoIndexDef{QStringLiteral("KvTask"), {QStringLiteral("nTask")}, false}}};
}

DaoTableDef LineTable()
{
    return {QStringLiteral("KvLog"),
            {DaoLong(QStringLiteral("nTask")), DaoText(QStringLiteral("sOp"), kOpWidth), DaoText(QStringLiteral("sT"), 14),
             DaoLong(QStringLiteral("nTaskID")), DaoText(QStringLiteral("sNote"), 240)},
            {DaoIndexDef{QStringLiteral("KvLog"), {QStringLiteral("nTask")}, false}}};
}

DaoTableDef OperatorTable()
{
    return {QStringLiteral("KvLogOp"), {DaoText(QStringLiteral("sOp"), kOpWidth)}, {}};
}

// Creates a new log file with its tables; a half-made file is removed again.
bool CreateLogFile(CDaoDatabase* db, const QString& path)
{
    try {
        db->Create(path);
        CKvLog::CreateLogTables(db);
        db->UseWriteAheadLog();
        return true;
    } catch (const CDaoException&) {
        // Asked before Close, which would lose the answer. The file is removed only if Create got
        // as far as opening it, and only after closing, since some platforms refuse to delete an
        // open file.
        const bool created = db->IsOpen();
        db->Close();
        if (created)
            QFile::remove(path);
        return false;
    }
}

bool IsNotDatabase(const CDaoException& e)
{
    // SQLite keeps the primary result code in the low byte and details above it. The extended code
    // 267, for example, is 11 + 256, and masking gives 11, SQLITE_CORRUPT.
    const int primary = e.code() & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool IsBusy(const CDaoException& e)
{
    // Masked for the same reason: 517 (5 + 2 * 256) is a form of SQLITE_BUSY and must lead to a
    // retry like the plain 5.
    const int primary = e.code() & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// An empty file opens as an empty database: give it the tables it lacks.
void CreateMissingTables(CDaoDatabase* db)
{
    // A table that exists keeps its rows and gets only the indexes it lacks. Its columns are not
    // compared here; LogTablesReadable does that next.
    for (const DaoTableDef& def : {TaskTable(), LineTable(), OperatorTable()}) {
        if (!db->TableExists(def.name))
            db->CreateTable(def);
        else
            db->CreateMissingIndexes(def);
    }
}

// Every column of every log table reads to the last row: false for a table
// of other columns or a damaged page.
bool LogTablesReadable(CDaoDatabase* db)
{
    try {
        for (const DaoTableDef& def : {TaskTable(), LineTable(), OperatorTable()}) {
            QStringList columns;
            // Square brackets always mean a column name. SQLite may take an unknown name in double
            // quotes for a text constant, and a missing column would then go unnoticed.
            for (const DaoFieldDef& f : def.fields)
                columns << u'[' + f.name + u']';
            CDaoStatement st(db->Handle(),
                             QStringLiteral("SELECT %1 FROM %2").arg(columns.join(u','), DaoQuoteName(def.name)));
            // The rows themselves are not used. Stepping to the end makes SQLite fetch the table's
            // pages, so damage shows up as an exception. The time this takes grows with the size
            // of the log.
            while (st.Step()) {
            }
        }
    } catch (const CDaoException&) {
        return false;
    }
    return true;
}

// A local time as 14 digits yyyymmddhhmmss.
QString StampDigits(const QDateTime& at)
{
    const QDate d = at.date();
    const QTime t = at.time();
    // Fields are padded with blanks, which then become zeros: 5 March 2024, 7:08:09 gives "2024 3
    // 5 7 8 9" and then "20240305070809". The fixed width lets stamps sort by time as plain text
    // and lets a prefix select a month or a day.
    return QString::asprintf("%4d%2d%2d%2d%2d%2d", d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second())
        .replace(QLatin1Char(' '), QLatin1Char('0'));
}

QString WorkNote(const QString& op, const char* what)
{
    return QStringLiteral("操作员：") + op + QString::fromUtf8(what);
}

} // namespace

CKvLog::CKvLog(int category, const QString& note)
{
    Write(category, note);
}

CKvLog::CKvLog(int module, int operation, const QString& note)
{
    // GetOperationName splits the number again by 100, so an operation has to stay within 0 to 99.
    // Module 3 with operation 100 would give 400 and read back as module 4, operation 0.
    Write(module * 100 + operation, note);
}

void CKvLog::Write(int category, const QString& note, const QString& op)
{
    CKvApp* app = KvApp();
    if (!app || !app->GetLogDatabase()->IsOpen())
        return;
    // The number comes from the task record that InsertTask filled in, so the session's task has
    // to be filed before its first line.
    InsertLine(app->GetLogTask().nTask, op.isEmpty() ? app->GetLogSessionInfo().OperatorLogName() : op, GetTimeStamp(),
               category, note, app->GetLogDatabase());
}

void CKvLog::InsertLine(long task, const QString& op, const QString& time, int category, const QString& note,
                        CDaoDatabase* log)
{
    CKvApp* app = KvApp();
    if (!app || !app->IsLogOn())
        return;
    // If the category has no name either, the line is stored with an empty note.
    QString text = note.isEmpty() ? GetOperationName(category) : note;
    if (Gbk::Width(text) > kNoteBytes)
        text = Gbk::Left(text, kNoteBytes) + QStringLiteral("...");
    log->Execute(QStringLiteral("INSERT INTO KvLog (nTask, sOp, sT, nTaskID, sNote) VALUES (?, ?, ?, ?, ?)"),
                 {qint64(task), LeftCharacters(op, kOpWidth), time, category, text});
}

bool CKvLog::OpenLogDatabase()
{
    CKvApp* app = KvApp();
    if (!app || !app->IsLogOn())
        return false;
    const QString path = GetLogFilePath();
    if (path.isEmpty())
        return false;
    CDaoDatabase* db = app->GetLogDatabase();
    // The previous log is closed before anything else is tried. From here on, a false result or an
    // exception leaves the log database closed.
    db->Close();
    if (!QFileInfo::exists(path))
        return CreateLogFile(db, path);

    QString busyMessage;
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        try {
            db->Open(path, DaoOpenMode::ReadWrite);
            CreateMissingTables(db);
            // Thrown with SQLITE_CORRUPT so that the handler below treats unreadable tables just
            // like a file that is not a database.
            if (!LogTablesReadable(db))
                throw CDaoException(QStringLiteral("日志文件“%1”已损坏！").arg(path), SQLITE_CORRUPT);
            // A file that takes no writes fails here, not at the first line.
            db->BeginTrans(true);
            // The transaction was only a trial of the write lock; nothing was written in it.
            db->Rollback();
            db->UseWriteAheadLog();
            return true;
        } catch (const CDaoException& e) {
            // Closed before the rename as well as before the next attempt, because an open file
            // cannot be renamed on every platform.
            db->Close();
            if (IsNotDatabase(e)) {
                // Never deleted: the damaged file stays beside the new log.
                if (!QFile::rename(path, DamagedAsideName(path)))
                    return false;
                return CreateLogFile(db, path);
            }
            // Only a busy file is worth another attempt; other errors end the search at once.
            if (!IsBusy(e))
                return false;
            busyMessage = e.message();
            QThread::msleep(200);
        }
    }
    // Reached only when all three attempts found the file busy, after 600 ms of pauses on the
    // calling thread. BeginWork shows this message as the reason.
    throw CDaoException(busyMessage);
}

void CKvLog::CreateLogTables(CDaoDatabase* log)
{
    log->CreateTable(TaskTable());
    log->CreateTable(LineTable());
    log->CreateTable(OperatorTable());
}

QString CKvLog::GetLogFilePath()
{
    CKvApp* app = KvApp();
    if (!app)
        return QString();
    const KvLogSessionInfo info = app->GetLogSessionInfo();
    if (info.yearFilePath.isEmpty())
        return QString();
    // For the year file /data/a.x, year 2024 and the extension "abc" the result is
    // /data/2024_abc.rdq. The name depends on the folder and the year, not on the year file's own
    // name.
    return QFileInfo(info.yearFilePath).absolutePath() + QLatin1Char('/')
           + QStringLiteral("%1_%2.rdq").arg(info.year).arg(app->m_sDataExt.isEmpty() ? KvIdentity::DataExt
                                                                                        : app->m_sDataExt);
}

bool CKvLog::BeginWork(const QString& previousOperator)
{
    CKvApp* app = KvApp();
    if (!app || !app->IsLogOn())
        return true;
    // A log that cannot be used leaves the session without logging; the
    // year file works on.
    const QString path = GetLogFilePath();
    QString reason;
    try {
        if (StartWork(previousOperator))
            return true;
        reason = QStringLiteral("无法打开或建立日志文件。");
    } catch (const CDaoException& e) {
        reason = e.message();
    }
    // With the log closed Write returns early, and with the switch off InsertLine and
    // OpenLogDatabase do too, so later calls need no check of their own.
    app->GetLogDatabase()->Close();
    app->SetLogOn(false);
    KvMessageBox(QStringLiteral("日志文件“%1”不能使用，本次工作不记日志。\n%2").arg(path, reason), MsgIcon::Warning);
    return true;
}

bool CKvLog::StartWork(const QString& previousOperator)
{
    CKvApp* app = KvApp();
    const QString current = app->GetLogSessionInfo().OperatorLogName();
    CDaoDatabase* db = app->GetLogDatabase();
    CKvLog& task = app->GetLogTask();

    // Three cases follow: the right log is already open, the log of another year file is open, or
    // none is. In the first two the task record keeps its process id and start time, which
    // InsertTask uses to recognise the session.
    if (db->IsOpen() && SameFile(db->GetName(), GetLogFilePath())) {
        if (previousOperator == current)
            return true;
        // Another operator on the same year file: the previous one's end
        // joins the same task, and so do the new operator's lines.
        if (!previousOperator.isEmpty())
            AppServices::WriteLog(AppServices::kFrameworkModule, 0, WorkNote(previousOperator, " 结束工作"),
                                  previousOperator);
    } else if (db->IsOpen()) {
        // Another year file: the task goes on as a new task of its log.
        EndWork(previousOperator);
        // EndWork has closed the old log by now, and the path is worked out afresh from the year
        // file now open.
        if (!OpenLogDatabase())
            return false;
    } else {
        if (!OpenLogDatabase())
            return false;
        // The record is filled only after the log has opened. nThreadID holds the process id;
        // together with sT1 it identifies the run. sT2 starts equal to sT1, so a task that never
        // reached EndWork shows two equal times.
        task.sComputer = ComputerName();
        task.sUser = UserName();
        task.nThreadID = long(QCoreApplication::applicationPid());
        task.sT1 = GetTimeStamp();
        task.sT2 = task.sT1;
    }
    // Has to precede the start line, which takes its number from the record. After a change of
    // operator it finds the row already there; on returning to a log used earlier in the run it
    // finds that log's old row again.
    InsertTask(&task, db);
    AppServices::WriteLog(AppServices::kFrameworkModule, 0, WorkNote(current, " 开始工作"));
    AddOperatorName(current, db);
    return true;
}

void CKvLog::EndWork(const QString& op)
{
    CKvApp* app = KvApp();
    if (!app)
        return;
    CDaoDatabase* db = app->GetLogDatabase();
    if (!db->IsOpen())
        return;
    const QString who = op.isEmpty() ? app->GetLogSessionInfo().OperatorLogName() : op;
    const CKvLog& task = app->GetLogTask();
    // The row is found by process id and start time, the same pair InsertTask looks up, not by the
    // task number.
    db->Execute(QStringLiteral("UPDATE KvTask SET sT2 = ? WHERE nThreadID = ? AND sT1 = ?"),
                {GetTimeStamp(), qint64(task.nThreadID), task.sT1});
    // Written before Close, since Write drops lines once the log is closed.
    AppServices::WriteLog(AppServices::kFrameworkModule, 1, WorkNote(who, " 结束工作"), who);
    db->Close();
}

void CKvLog::InsertTask(CKvLog* task, CDaoDatabase* log)
{
    const long existing = DaoSelectLong(log, QStringLiteral("SELECT nTask FROM KvTask WHERE nThreadID = ? AND sT1 = ?"),
                                        {qint64(task->nThreadID), task->sT1});
    // Zero can stand for "not found" because the numbers given out below start at 1.
    if (existing != 0) {
        task->nTask = existing;
        return;
    }
    // The number is taken and the row written under the write lock; should
    // another program still have filed a task under the same number, the
    // insert is undone and the next free number is tried.
    for (int attempt = 0; attempt < kTaskAttempts; ++attempt) {
        CDaoTransaction tr(log, true);
        // An empty table gives 0 + 1 = 1; a highest number of 7 gives 8.
        const long number = DaoSelectLong(log, QStringLiteral("SELECT coalesce(max(nTask), 0) + 1 FROM KvTask"));
        log->Execute(QStringLiteral("INSERT INTO KvTask (nTask, nThreadID, sT1, sT2, sComputer, sUser) "
                                    "VALUES (?, ?, ?, ?, ?, ?)"),
                     {qint64(number), qint64(task->nThreadID), task->sT1, task->sT2, task->sComputer, task->sUser},
                     dbDenyWrite);
        // Counted inside the transaction, after the insert: 1 is this row alone, 2 or more means
        // the number is shared, and 0 means the row was not stored.
        const long count =
            DaoSelectLong(log, QStringLiteral("SELECT count(*) FROM KvTask WHERE nTask = ?"), {qint64(number)});
        task->nTask = number;
        if (count == 1) {
            tr.Commit();
            return;
        }
        tr.Rollback();
        if (count == 0)
            return; // the row was rejected; the lines still carry the number
    }
    throw CDaoException(QStringLiteral("日志任务号冲突，无法登记本次工作！"));
}

void CKvLog::AddOperatorName(const QString& name, CDaoDatabase* log)
{
    const QString op = LeftCharacters(name, kOpWidth);
    CDaoTransaction tr(log, true);
    log->Execute(QStringLiteral("INSERT INTO KvLogOp (sOp) VALUES (?)"), {op}, dbDenyWrite);
    // The count includes the row just inserted. A new name gives 1 and is kept; a known name gives
    // 2, and the rollback removes the second copy.
    if (DaoSelectLong(log, QStringLiteral("SELECT count(*) FROM KvLogOp WHERE sOp = ?"), {op}) >= 2)
        tr.Rollback();
    else
        tr.Commit();
}

QString CKvLog::GetTimeStamp()
{
    return TimeStampAt(QDateTime::currentMSecsSinceEpoch());
}

QString CKvLog::TimeStampAt(qint64 msecs)
{
    // Turning an instant into local time asks the system for its zone each
    // time (a look at the zone file). Zones move their clocks by whole
    // minutes, on a whole minute, so the local time of one minute of
    // universal time is worked out once and its seconds run with it.
    constexpr qint64 kMinute = 60 * 1000;
    // Division in C++ rounds towards zero, so instants before 1970 need one minute less. For -1 ms
    // the quotient 0 becomes minute -1, and the second is (-1 + 60000) / 1000 = 59.
    const qint64 minute = msecs / kMinute - (msecs % kMinute < 0 ? 1 : 0);
    const int second = int((msecs - minute * kMinute) / 1000);
    // Each thread has its own pair, so no lock is needed. The starting value is far below any
    // minute a qint64 of milliseconds can yield, so the first call always fills the cache.
    thread_local qint64 cachedMinute = std::numeric_limits<qint64>::min();
    thread_local QString cachedDigits; // yyyymmddhhmm
    if (minute != cachedMinute) {
        const QDateTime start = QDateTime::fromMSecsSinceEpoch(minute * kMinute);
        // This return leaves the cache as it was, still right for the minute it holds.
        if (start.time().second() != 0) // an offset of odd seconds (old local mean times)
            return StampDigits(QDateTime::fromMSecsSinceEpoch(msecs));
        cachedMinute = minute;
        cachedDigits = StampDigits(start).left(12);
    }
    QString stamp = cachedDigits;
    // Two digits in every case: second 5 adds "0" and "5", second 42 adds "4" and "2".
    stamp += QChar(u'0' + second / 10);
    stamp += QChar(u'0' + second % 10);
    return stamp;
}

QString CKvLog::GetOperationName(int category)
{
    CKvApp* app = KvApp();
    // A negative category has to stop here: -5 / 100 is 0, so it would otherwise be looked up
    // among the application's own operations.
    if (!app || category < 0)
        return QString();
    // Category 305 is operation 5 of module 3. Module 0 is answered by the application, any other
    // by its data type.
    const int module = category / 100;
    const int operation = category % 100;
    QList<int> codes;
    QStringList names;
    if (module == 0) {
        app->GetLogOperations(codes, names);
    } else {
        CKvDataType* type = app->FindDataType(module);
        if (!type)
            return QString();
        type->GetLogOperations(codes, names);
    }
    // The two lists run in parallel, the name at the same position as its code. A list of names
    // that is too short gives an empty text.
    const qsizetype i = codes.indexOf(operation);
    return i < 0 ? QString() : names.value(i);
}

bool CKvLog::LoadTask(int task, CKvLog* out, CDaoDatabase* log)
{
    KV_Dbset rs(1, 0, 4, log);
    rs.SetNames({QStringLiteral("nThreadID")}, {},
                {QStringLiteral("sT1"), QStringLiteral("sT2"), QStringLiteral("sComputer"), QStringLiteral("sUser")});
    // The values are read by their place in SetNames, numbers and texts counted separately, so sT1
    // is text 0 although it comes second in the SELECT. The record is left untouched when there is
    // no row.
    rs.Open(QStringLiteral("SELECT nThreadID, sT1, sT2, sComputer, sUser FROM KvTask WHERE nTask = ?"), {task});
    if (rs.IsEOF())
        return false;
    out->nTask = task;
    out->nThreadID = rs.m_lValues[0];
    out->sT1 = rs.m_sValues[0].trimmed();
    out->sT2 = rs.m_sValues[1].trimmed();
    out->sComputer = rs.m_sValues[2].trimmed();
    out->sUser = rs.m_sValues[3].trimmed();
    return true;
}

int CKvLog::LoadTasks(const KvTaskCondition& where, QList<CKvLog>& out, CDaoDatabase* log)
{
    out.clear();
    QStringList conditions;
    QVariantList params;
    if (!where.datePrefix.isEmpty()) {
        // The prefix's own length is bound too, so one condition serves "202403" (6) and
        // "20240305" (8). The parameters have to be added in the order of their question marks.
        conditions << QStringLiteral("substr(sT1, 1, ?) = ?");
        params << where.datePrefix.size() << where.datePrefix;
    }
    if (!where.computer.isEmpty()) {
        conditions << QStringLiteral("rtrim(sComputer) = ?");
        params << where.computer;
    }
    QString sql = QStringLiteral("SELECT nTask, nThreadID, sT1, sT2, sComputer, sUser FROM KvTask");
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY nTask");

    KV_Dbset rs(2, 0, 4, log);
    rs.SetNames({QStringLiteral("nTask"), QStringLiteral("nThreadID")}, {},
                {QStringLiteral("sT1"), QStringLiteral("sT2"), QStringLiteral("sComputer"), QStringLiteral("sUser")});
    rs.Open(sql, params);
    for (; !rs.IsEOF(); rs.MoveNext()) {
        CKvLog t;
        t.nTask = rs.m_lValues[0];
        t.nThreadID = rs.m_lValues[1];
        t.sT1 = rs.m_sValues[0].trimmed();
        t.sT2 = rs.m_sValues[1].trimmed();
        t.sComputer = rs.m_sValues[2].trimmed();
        t.sUser = rs.m_sValues[3].trimmed();
        out << t;
    }
    return int(out.size());
}

int CKvLog::FindTasks(const KvLogLineCondition& where, QString& out, CDaoDatabase* log)
{
    // Tests the same three fields as the conditions below, so at least one condition exists after
    // this point and the WHERE is never left bare. The -1 also tells "no conditions" from 0,
    // "nothing found".
    if (where.IsEmpty()) {
        out = QStringLiteral("all");
        return -1;
    }
    QStringList conditions;
    QVariantList params;
    if (!where.op.isEmpty()) {
        conditions << QStringLiteral("rtrim(sOp) = ?");
        params << where.op;
    }
    if (where.categoryFrom >= 0) {
        conditions << QStringLiteral("nTaskID >= ?");
        params << where.categoryFrom;
    }
    if (where.categoryTo >= 0) {
        conditions << QStringLiteral("nTaskID < ?");
        params << where.categoryTo;
    }
    KV_Dbset rs(1, 0, 0, log);
    rs.m_lNames[0] = QStringLiteral("nTask");
    rs.Open(QStringLiteral("SELECT nTask FROM KvLog WHERE ") + conditions.join(QStringLiteral(" AND ")), params);
    out.clear();
    int count = 0;
    // The blanks on both sides keep numbers apart: a search for " 12 " does not hit " 112 ". A
    // task with three matching lines appears three times.
    for (; !rs.IsEOF(); rs.MoveNext(), ++count)
        out += QStringLiteral(" %1 ").arg(rs.m_lValues[0]);
    return count;
}

int CKvLog::LoadLines(int task, QList<CKvLogLine>& out, CDaoDatabase* log)
{
    out.clear();
    KV_Dbset rs(1, 0, 3, log);
    rs.SetNames({QStringLiteral("nTaskID")}, {}, {QStringLiteral("sOp"), QStringLiteral("sT"), QStringLiteral("sNote")});
    // Stamps are exact only to the second, so the order of writing within one second is not kept:
    // category 305 comes before 302, whichever was written first.
    rs.Open(QStringLiteral("SELECT sOp, sT, sNote, nTaskID FROM KvLog WHERE nTask = ? ORDER BY sT, -1 * nTaskID"),
            {task});
    for (; !rs.IsEOF(); rs.MoveNext()) {
        CKvLogLine line;
        line.nTask = task;
        line.sOp = rs.m_sValues[0].trimmed();
        line.sT = rs.m_sValues[1].trimmed();
        line.sNote = rs.m_sValues[2];
        line.nTaskID = rs.m_lValues[0];
        // The name is looked up in the running program, not stored with the line; it is empty when
        // no module knows the category.
        line.sOpName = GetOperationName(int(line.nTaskID));
        out << line;
    }
    return int(out.size());
}

int CKvLog::LoadOperatorNames(QStringList& out, CDaoDatabase* log)
{
    out.clear();
    KV_Dbset rs(0, 0, 1, log);
    rs.m_sNames[0] = QStringLiteral("sOp");
    // No order is asked for, so callers that need sorted names have to sort them.
    rs.Open(QStringLiteral("SELECT sOp FROM KvLogOp"));
    for (; !rs.IsEOF(); rs.MoveNext())
        out << rs.m_sValues[0].trimmed();
    return int(out.size());
}

int CKvLog::LoadComputerNames(QStringList& out, CDaoDatabase* log)
{
    out.clear();
    KV_Dbset rs(0, 0, 1, log);
    rs.m_sNames[0] = QStringLiteral("Expr1000");
    // Trimmed inside the query so that DISTINCT compares the trimmed names; names that differ only
    // in outer blanks come out once.
    rs.Open(QStringLiteral("SELECT DISTINCT trim(sComputer) FROM KvTask"));
    for (; !rs.IsEOF(); rs.MoveNext())
        out << rs.m_sValues[0];
    return int(out.size());
}

void CKvLog::DeleteTask(int task, CDaoDatabase* log)
{
    // Both deletes have to succeed together. InsertTask gives out the highest number plus one, so
    // after deleting task 8 of 8 the next task is 8 again and would take over any lines left
    // behind. Names in KvLogOp stay.
    CDaoTransaction tr(log);
    log->Execute(QStringLiteral("DELETE FROM KvTask WHERE nTask = ?"), {task});
    log->Execute(QStringLiteral("DELETE FROM KvLog WHERE nTask = ?"), {task});
    tr.Commit();
}
