#pragma once

#include "core/log/kv_log.h"

#include <QList>
#include <QString>
#include <QStringList>

class CDaoDatabase;
class CKvApp;

// One row of the task list of the operation-log query.
struct LogTaskRow
{
    int nTask = 0;
    QString sStart;    // yyyy.mm.dd hh:mm:ss
    QString sComputer;
    QString sUser;
};

// What deleting tasks did.
struct LogTaskDeletion
{
    QList<int> deleted;
    bool keptCurrent = false;
    // "清除任务：" and every deleted number followed by a blank.
    QString note;
};

// The filters of the operation-log query and the reads behind its task
// list. The dialog shows these lists and passes the user's choices in; the
// filters are handed in by the log browser and back to it after a choice.
class CLogTaskFilter
{
public:
    // The module is the operation filter's leading code divided by 100.
    CLogTaskFilter(const QString& date, const QString& computer, const QString& op, const QString& operation);

    // Lists of the combo boxes.
    static QStringList YearList(int currentYear);
    static QStringList MonthList();
    // An empty entry, then the days of the filter's month. A chosen day past
    // the month's end is dropped from the date filter first.
    QStringList DayList();
    // "0 公共事务", then "<id> <tab label>" of every module in tab order.
    static QStringList ModuleList(const CKvApp& app);
    // An empty entry, then "<code> <name>" of the module's operations. An
    // operation filter of another module is emptied.
    QStringList OperationList(const CKvApp& app);

    QString Year() const { return m_sDate.left(4); }
    QString Month() const { return m_sDate.mid(4, 2); }
    // The chosen day, empty for none.
    QString Day() const { return m_sDate.mid(6, 2).trimmed(); }

    // A choice in one of the combo boxes; false when it equals the filter
    // (nothing to reload).
    bool ChooseYear(const QString& year);
    bool ChooseMonth(const QString& month);
    bool ChooseDay(const QString& day);
    bool ChooseComputer(const QString& computer);
    bool ChooseOperator(const QString& op);
    bool ChooseOperation(const QString& operation);
    // The caller rebuilds the operation list afterwards.
    bool ChooseModule(const QString& moduleText);

    // The tasks of the date and machine whose lines meet the operator and
    // operation conditions, in task order. The task set of the line
    // conditions is computed again only when they changed.
    QList<LogTaskRow> LoadTasks(CDaoDatabase* log);

    // Deletes the tasks (with their lines) except the current one; on a
    // deletion writes one line for the current work.
    static LogTaskDeletion DeleteTasks(const QList<int>& tasks, int currentTask, CDaoDatabase* log);

    QString m_sDate;
    QString m_sComputer;
    QString m_sOperator;
    QString m_sModule;
    QString m_sOperation;
    QString m_sKeptTasks;
    bool m_bLinesChanged = true;
    // Line queries run so far.
    int m_nLineQueries = 0;
};
