/*
 * Shows the lines of one logged task as rows, with the task's own data in the head notes.
 * QueryCondition lets the user choose a task, reads its record into m_Task and writes the filters
 * and the number into the query strings. OnInitDocument takes them back from those strings, so
 * both must agree on order and count. LoadRows needs only the task number, while the times,
 * machine and user in FormatNoteField need a completed QueryCondition or SetTask.
 */
#include "admin/kv_log_doc.h"

#include "admin/admin_ui_services.h"
#include "core/app/kv_app.h"
#include "core/app/message_sink.h"
#include "forms/form_data_type.h"
#include "forms/form_host.h"
#include "forms/form_services.h"
#include "forms/kv_doc_template.h"

#include <QDate>

#include <memory>

namespace {
// One more than kFilters: the task number follows the filters at index 4, which OnInitDocument
// reads directly.
constexpr int kQueryStrings = 5;
constexpr int kFilters = 4;
} // namespace

void CKvLogDoc::Install(IFormFrameFactory* frameFactory)
{
    CFormDataType::SetLogDocClasses([] { return std::unique_ptr<CKvDoc>(new CKvLogDoc); }, frameFactory);
}

void CKvLogDoc::OnInitDocument()
{
    if (IFormHost* host = FormServices::Host())
        host->ShowInfoBox(false);
    QStringList& strings = QueryStrings();
    // A list of another length is replaced as a whole. The default date leaves the day blank: in
    // March 2024 the number 103 and two blanks, cut to the last four characters, complete "2024"
    // to "202403  ".
    if (strings.size() != kQueryStrings) {
        const QDate today = QDate::currentDate();
        strings = QStringList(kQueryStrings, QString());
        strings[0] = QString::number(today.year()) + QStringLiteral("%1  ").arg(today.month() + 100).right(4);
    }
    m_aFilters = strings.mid(0, kFilters);
    bool ok = false;
    // The default strings hold no number, so the conversion fails and the task becomes 0. Only the
    // number is restored here.
    const int task = strings[4].trimmed().toInt(&ok);
    m_Task.nTask = ok ? task : 0;
}

void CKvLogDoc::SetDefaultFormName(CFormTemplate& t)
{
    t.sFna = QStringLiteral("操作日志");
    t.nOpen = 0;
    t.nTopNum = 1;
}

void CKvLogDoc::SetDefaultColumns(CFormTemplate& t)
{
    struct Def { int type; int fact; const char* spec; };
    // LoadRows looks its columns up by the plain enum ids, also where 100 is added to the id here.
    static const Def defs[] = {
        {Year, 404, "年/STRING/MID"},
        {Month, 202, "月/STRING/MID"},
        {Day, 202, "日/STRING/MID"},
        {Date, 1010, "年月日/STRING/MID"},
        {MonthDay, 505, "月日/STRING/MID"},
        {Time + 100, 808, "时分秒/STRING/MID"},
        {HourMinute, 505, "时分/STRING/MID"},
        {Hour, 202, "时/STRING/MID"},
        {Minute, 202, "分/STRING/MID"},
        {Second, 202, "秒/STRING/MID"},
        {Operator + 100, 1111, "操作员/MDBSTRING/LEFT"},
        {Code, 505, "操作模块号/MDBSTRING/MID"},
        {OperationName + 100, 1414, "操作模块/MDBSTRING/LEFT"},
        {Note + 100, 5050, "操作内容/MDBSTRING/LEFT"},
    };
    for (const Def& d : defs) {
        CFormColumn c;
        c.Set(d.type, d.fact, 0, 0, QString::fromUtf8(d.spec));
        t.m_aColumns.append(c);
    }
    CKvDoc::SetDefaultColumns(t);
}

void CKvLogDoc::SetDefaultHeadNotes(CFormTemplate& t)
{
    struct Def { int tail; int row; int percent; int use; const char* note; const char* words; };
    // The note names are keys: FormatNoteField compares with 任务号, 线程号, 机器名, 用户名 and 操作时间
    // literally, so a name changed here must be changed there too.
    static const Def defs[] = {
        {0, 0, 0, 0, "任务号前导", "任务号："},
        {0, 0, 8, 1, "任务号", "系统生成"},
        {0, 1, 0, 0, "线程前导", "线程号："},
        {0, 1, 8, 1, "线程号", "系统生成"},
        {0, 0, 70, 0, "机器名前导", "机器名："},
        {0, 0, 78, 1, "机器名", "系统生成"},
        {0, 1, 70, 0, "用户名前导", "用户名："},
        {0, 1, 78, 1, "用户名", "系统生成"},
        {0, 0, 48, 1, "页码", "第 #pp 页"},
        {0, 0, 49, 1, "套打页码", "#pp"},
        {0, 1, 35, 1, "操作时间", "系统生成"},
        {1, 0, 0, 0, "主体名", "系统生成"},
        {1, 0, 60, 0, "主管前导", "主管："},
        {1, 0, 66, 1, "主管名", "系统生成"},
        {1, 0, 80, 1, "制表员前导", "制表："},
        {1, 0, 86, 1, "操作员(制表)", ""},
    };
    for (const Def& d : defs) {
        CFormHeadNote n;
        n.Set(d.tail, d.row, d.percent, d.use, 0, QString::fromUtf8(d.note), QString::fromUtf8(d.words));
        t.m_aHeadNotes.append(n);
    }
}

bool CKvLogDoc::QueryCondition(int)
{
    CKvApp* app = KvApp();
    if (!app || !app->IsLogOn()) {
        KvMessageBox(QStringLiteral("日志开关未打开！"), MsgIcon::Error);
        return false;
    }
    // The query works on copies, so a cancelled dialog or a failed load leaves the form's task and
    // filters as they were.
    CKvLog chosen = m_Task;
    QStringList filters = m_aFilters;
    if (!AdminUi().QueryLogTask(chosen, filters))
        return false;
    CKvLog stored;
    if (!CKvLog::LoadTask(int(chosen.nTask), &stored, app->GetLogDatabase()))
        return false;
    stored.nTask = chosen.nTask;
    m_Task = stored;
    // Padding a short list and cutting a long one keeps the task number at index 4 and the count
    // at five.
    while (filters.size() < kFilters)
        filters.append(QString());
    m_aFilters = filters.mid(0, kFilters);
    QStringList& strings = QueryStrings();
    strings = m_aFilters;
    strings.append(QString::number(m_Task.nTask));
    return true;
}

void CKvLogDoc::LoadRows()
{
    MutableRows().clear();
    CKvApp* app = KvApp();
    if (!app)
        return;
    QList<CKvLogLine> lines;
    CKvLog::LoadLines(int(m_Task.nTask), lines, app->GetLogDatabase());
    for (const CKvLogLine& line : lines) {
        QStringList row;
        QString mark;
        MakeBlankRow(row, mark);
        // The stamp is cut by position as yyyymmddhhmmss: "20240315093005" gives 2024.03.15 and
        // 09:30:05. A stamp that is too short gives empty parts.
        const QString& s = line.sT;
        const QString year = s.mid(0, 4), month = s.mid(4, 2), day = s.mid(6, 2);
        const QString hour = s.mid(8, 2), minute = s.mid(10, 2), second = s.mid(12, 2);
        const QChar dot = QLatin1Char('.'), colon = QLatin1Char(':');
        const std::pair<int, QString> cells[] = {
            {Year, year},
            {Month, month},
            {Day, day},
            {Date, year + dot + month + dot + day},
            {MonthDay, month + dot + day},
            {Time, hour + colon + minute + colon + second},
            {HourMinute, hour + colon + minute},
            {Hour, hour},
            {Minute, minute},
            {Second, second},
            {Operator, line.sOp},
            {Code, QString::number(line.nTaskID)},
            {OperationName, line.sOpName},
            {Note, line.sNote},
        };
        for (const auto& [id, text] : cells) {
            // A value is written only when its column has a place in the row.
            const int position = GetShownColumnIndex(id);
            if (position >= 0 && position < row.size())
                row[position] = text;
        }
        MutableRows().append(row, mark);
    }
}

bool CKvLogDoc::FormatNoteField(const QString& note, QString& words) const
{
    if (note == QStringLiteral("操作时间")) {
        const QString& a = m_Task.sT1;
        const QString& b = m_Task.sT2;
        words = QStringLiteral("%1年%2月%3日%4:%5:%6至")
                    .arg(a.mid(0, 4), a.mid(4, 2), a.mid(6, 2), a.mid(8, 2), a.mid(10, 2), a.mid(12, 2));
        // Fixed-width stamps with the year first compare as text in time order. A later end adds
        // only its clock time, as in 2024年03月15日09:30:05至10:15:00; an empty end, or one equal to
        // the start, gives " ?".
        if (b > a)
            words += QStringLiteral("%1:%2:%3").arg(b.mid(8, 2), b.mid(10, 2), b.mid(12, 2));
        else
            words += QStringLiteral(" ?");
        return true;
    }
    if (note == QStringLiteral("任务号")) {
        words = QString::number(m_Task.nTask);
        return true;
    }
    if (note == QStringLiteral("线程号")) {
        // The sign is turned for display: -1234 shows as 1234.
        words = QString::number(-m_Task.nThreadID);
        return true;
    }
    if (note == QStringLiteral("机器名")) {
        words = m_Task.sComputer;
        return true;
    }
    if (note == QStringLiteral("用户名")) {
        words = m_Task.sUser;
        return true;
    }
    return false;
}
