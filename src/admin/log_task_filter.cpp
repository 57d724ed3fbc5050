/*
 * Keeps the filter texts of the log query and turns them into task rows. LoadTasks reads the tasks
 * of the date and machine on each call; the set of tasks whose lines meet the operator, module and
 * operation stays in m_sKeptTasks until a choice marks it stale. Dates are yyyymmdd texts cut by
 * position, and LeadingNumber reads the number back from a list entry. After a change of year,
 * month or module the dependent list must be rebuilt before LoadTasks, because DayList and
 * OperationList also correct the filters.
 */
#include "admin/log_task_filter.h"

#include "core/app/app_services.h"
#include "core/app/kv_app.h"
#include "core/text/date_text.h"

namespace {
// The framework's operation of clearing the log.
constexpr int kLogClearOperation = 11;

// The number a list text starts with ("703 保存单据" gives 703); 0 for none.
int LeadingNumber(const QString& text)
{
    return text.section(QLatin1Char(' '), 0, 0).toInt();
}
} // namespace

// Code 703 gives module "7"; a code below 100 or an empty filter gives "0". This is a bare id,
// while ChooseModule stores the text it is given, such as a whole list entry; LeadingNumber reads
// both.
CLogTaskFilter::CLogTaskFilter(const QString& date, const QString& computer, const QString& op,
                               const QString& operation)
    : m_sDate(date)
    , m_sComputer(computer)
    , m_sOperator(op)
    , m_sModule(QString::number(operation.isEmpty() ? 0 : LeadingNumber(operation) / 100))
    , m_sOperation(operation)
{
}

QStringList CLogTaskFilter::YearList(int currentYear)
{
    QStringList out;
    for (int y = currentYear - 20; y <= currentYear + 9; ++y)
        out.append(QString::number(y));
    return out;
}

QStringList CLogTaskFilter::MonthList()
{
    QStringList out;
    // Adding 100 and keeping two characters pads with a zero: 3 becomes 103, then "03".
    for (int m = 1; m <= 12; ++m)
        out.append(QString::number(m + 100).right(2));
    return out;
}

QStringList CLogTaskFilter::DayList()
{
    const int days = DaysInMonth(Year().toInt(), Month().toInt());
    // With "20240431" the day 31 exceeds April's 30 days, and the date shrinks to "202404", the
    // whole month.
    if (Day().toInt() > days)
        m_sDate = m_sDate.left(6);
    QStringList out{QString()};
    for (int d = 1; d <= days; ++d)
        out.append(QString::number(d + 100).right(2));
    return out;
}

QStringList CLogTaskFilter::ModuleList(const CKvApp& app)
{
    QStringList out{QStringLiteral("0 公共事务")};
    for (const auto& type : app.DataTypes())
        out.append(QStringLiteral("%1 %2").arg(type->m_nModuleId).arg(type->m_sTabLabel));
    return out;
}

QStringList CLogTaskFilter::OperationList(const CKvApp& app)
{
    const int module = LeadingNumber(m_sModule);
    QList<int> codes;
    QStringList names;
    if (module == 0) {
        const_cast<CKvApp&>(app).GetLogOperations(codes, names);
    } else if (CKvDataType* type = app.FindDataType(module)) {
        type->GetLogOperations(codes, names);
    }
    QStringList out{QString()};
    // Operation codes count within their module: code 3 of module 7 is listed as 703. For an
    // unknown module both lists stay empty and only the empty entry is returned.
    for (int i = 0; i < codes.size() && i < names.size(); ++i)
        out.append(QStringLiteral("%1 %2").arg(module * 100 + codes[i]).arg(names[i]));
    // This does not mark the task set stale itself; it relies on ChooseModule having done so and
    // on LoadTasks running afterwards.
    if (!m_sOperation.isEmpty() && LeadingNumber(m_sOperation) / 100 != module)
        m_sOperation.clear();
    return out;
}

bool CLogTaskFilter::ChooseYear(const QString& year)
{
    if (year == Year())
        return false;
    m_sDate = year.left(4) + m_sDate.mid(4);
    return true;
}

bool CLogTaskFilter::ChooseMonth(const QString& month)
{
    if (month == Month())
        return false;
    m_sDate = m_sDate.left(4) + month.left(2) + m_sDate.mid(6);
    return true;
}

bool CLogTaskFilter::ChooseDay(const QString& day)
{
    if (day.trimmed() == Day())
        return false;
    m_sDate = m_sDate.left(6) + day.trimmed();
    return true;
}

bool CLogTaskFilter::ChooseComputer(const QString& computer)
{
    if (computer == m_sComputer)
        return false;
    // m_bLinesChanged stays as it is: the machine, like the date, goes into the task query that
    // runs on every load.
    m_sComputer = computer;
    return true;
}

bool CLogTaskFilter::ChooseOperator(const QString& op)
{
    if (op == m_sOperator)
        return false;
    m_sOperator = op;
    m_bLinesChanged = true;
    return true;
}

bool CLogTaskFilter::ChooseOperation(const QString& operation)
{
    if (operation == m_sOperation)
        return false;
    m_sOperation = operation;
    m_bLinesChanged = true;
    return true;
}

bool CLogTaskFilter::ChooseModule(const QString& moduleText)
{
    if (moduleText == m_sModule)
        return false;
    m_sModule = moduleText;
    m_bLinesChanged = true;
    return true;
}

QList<LogTaskRow> CLogTaskFilter::LoadTasks(CDaoDatabase* log)
{
    KvTaskCondition taskWhere;
    taskWhere.datePrefix = Day().isEmpty() ? m_sDate.left(6) : m_sDate.left(6) + Day();
    taskWhere.computer = m_sComputer;
    QList<CKvLog> tasks;
    CKvLog::LoadTasks(taskWhere, tasks, log);

    if (m_bLinesChanged) {
        KvLogLineCondition lineWhere;
        lineWhere.op = m_sOperator;
        // An operation code already contains its module, so the module is used only when no
        // operation is chosen.
        if (!m_sOperation.isEmpty())
            lineWhere.SetCategory(LeadingNumber(m_sOperation));
        else
            lineWhere.SetModule(LeadingNumber(m_sModule));
        m_sKeptTasks.clear();
        CKvLog::FindTasks(lineWhere, m_sKeptTasks, log);
        ++m_nLineQueries;
    }
    m_bLinesChanged = false;

    const bool all = m_sKeptTasks == QLatin1String("all");
    QList<LogTaskRow> rows;
    for (const CKvLog& t : tasks) {
        // The search includes the blanks around a number, so " 12 " does not hit task 112.
        if (!all && !m_sKeptTasks.contains(QStringLiteral(" %1 ").arg(t.nTask)))
            continue;
        const QString& s = t.sT1;
        LogTaskRow row;
        row.nTask = int(t.nTask);
        row.sStart = QStringLiteral("%1.%2.%3 %4:%5:%6")
                         .arg(s.mid(0, 4), s.mid(4, 2), s.mid(6, 2), s.mid(8, 2), s.mid(10, 2), s.mid(12, 2));
        row.sComputer = t.sComputer;
        row.sUser = t.sUser;
        rows.append(row);
    }
    return rows;
}

LogTaskDeletion CLogTaskFilter::DeleteTasks(const QList<int>& tasks, int currentTask, CDaoDatabase* log)
{
    LogTaskDeletion out;
    out.note = QStringLiteral("清除任务：");
    for (int task : tasks) {
        if (task == currentTask) {
            out.keptCurrent = true;
            continue;
        }
        CKvLog::DeleteTask(task, log);
        out.deleted.append(task);
        out.note += QString::number(task) + QLatin1Char(' ');
    }
    // Deleting tasks 12 and 15 logs "清除任务：12 15 "; when only the current task was chosen, nothing
    // is logged.
    if (!out.deleted.isEmpty())
        AppServices::WriteLog(AppServices::kFrameworkModule, kLogClearOperation, out.note);
    return out;
}
