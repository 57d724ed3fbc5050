#pragma once

#include "core/log/kv_log_line.h"
#include "core/log/kv_log_query.h"

#include <QList>
#include <QString>
#include <QStringList>

class CDaoDatabase;

// The operation log beside each year file ("<year>_chd.rdq"): one task per
// run of the program that logged in (a KvTask row), one line per recorded
// operation (a KvLog row), and the names of the operators who ever started
// work (KvLogOp). A CKvLog value is one task record; the application holds
// the record of the current work session and the log database (CKvApp).
//
// Constructing a record with a category (or a module and an operation) and
// a note writes one line for the current session and leaves the record
// itself empty. Nothing is opened, created or written while the log switch
// is off. Statement failures arrive as CDaoException.
class CKvLog
{
public:
    CKvLog() = default;
    CKvLog(int category, const QString& note);
    CKvLog(int module, int operation, const QString& note);
    virtual ~CKvLog() = default;
    CKvLog(const CKvLog&) = default;
    CKvLog& operator=(const CKvLog&) = default;

    // ---- Writing ----
    // One line for the current session on the application's log, written
    // for op (empty: the operator logged in).
    static void Write(int category, const QString& note, const QString& op = QString());
    // One line on the given log. An empty note is replaced by the category's
    // operation name; a note wider than 230 bytes keeps its first 230 bytes
    // (characters whole) followed by "...".
    static void InsertLine(long task, const QString& op, const QString& time, int category, const QString& note,
                           CDaoDatabase* log);

    // ---- Work session ----
    // Opens (or creates) the log of the open year file on the application's
    // log database. A file that is not a database is moved aside and a new
    // log is created, and so is a log whose tables have other columns or a
    // damaged page; a busy file is retried, then fails with CDaoException.
    // False when the switch is off or the log can be neither opened nor
    // created.
    static bool OpenLogDatabase();
    static void CreateLogTables(CDaoDatabase* log);
    // The log file of the open year file; empty when none is open.
    static QString GetLogFilePath();
    // Starts work after a login; previousOperator is the log name of the
    // operator logged in before (empty for none). A log that cannot be
    // opened, created or written is named in a message and the switch is off
    // for the rest of the run; the year file works on. Always true.
    static bool BeginWork(const QString& previousOperator);
    // Ends work: sets the task's end time, writes the "结束工作" line for op
    // (empty: the current operator) and closes the log.
    static void EndWork(const QString& op = QString());
    // Finds the task of the record (same thread id and start time) or
    // registers it under a new number.
    static void InsertTask(CKvLog* task, CDaoDatabase* log);
    // Stores an operator log name once.
    static void AddOperatorName(const QString& op, CDaoDatabase* log);
    // Now as 14 digits yyyymmddhhmmss.
    static QString GetTimeStamp();
    // The same for an instant (milliseconds since 1970 UTC).
    static QString TimeStampAt(qint64 msecs);

    // The operation name of a category (module id × 100 + operation); empty
    // when no module or operation has it.
    static QString GetOperationName(int category);

    // ---- Reading (log viewer) ----
    // False when the task does not exist.
    static bool LoadTask(int task, CKvLog* out, CDaoDatabase* log);
    // The tasks meeting the conditions in task order.
    static int LoadTasks(const KvTaskCondition& where, QList<CKvLog>& out, CDaoDatabase* log);
    // Without conditions: out "all" and -1. Otherwise out holds " %d " for
    // the task of every line meeting them; returns the number of lines.
    static int FindTasks(const KvLogLineCondition& where, QString& out, CDaoDatabase* log);
    // The lines of a task by time and, within one time, by descending category.
    static int LoadLines(int task, QList<CKvLogLine>& out, CDaoDatabase* log);
    static int LoadOperatorNames(QStringList& out, CDaoDatabase* log);
    static int LoadComputerNames(QStringList& out, CDaoDatabase* log);
    // Deletes the task and its lines in one transaction.
    static void DeleteTask(int task, CDaoDatabase* log);

    long nTask = 0;
    long nThreadID = 0;
    QString sT1;
    QString sT2;
    QString sComputer;
    QString sUser;

private:
    // BeginWork's steps; false or CDaoException when the log cannot be used.
    static bool StartWork(const QString& previousOperator);
};
