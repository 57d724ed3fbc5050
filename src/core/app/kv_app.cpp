/*
 * Holds the list of module descriptors and answers application-wide questions by asking them in
 * the order they were added. Some requests reach every module, while others stop at the first
 * decisive answer: a reference found, a refusal, or a non-zero result. Modules only name the
 * tables and columns that refer to a key; the SQL on them is run here.
 */
#include "core/app/kv_app.h"

#include "core/db/dao_database.h"
#include "core/db/kv_dbset.h"
#include "core/log/kv_log.h"

namespace {
// Not owned: SetKvApp only stores the pointer, so whoever installs the application must clear it
// before destroying it.
CKvApp* g_app = nullptr;

// The framework's own log operations (module 0).
struct LogOp {
    int code;
    const char* name;
};
constexpr LogOp kFrameworkLogOps[] = {
    {0, "操作员注册"},   {1, "结束工作"},     {2, "年度文件信息"}, {3, "口令更改"},
    {5, "建新年度数据文件"}, {6, "年末转账"}, {7, "设置业务月"},   {19, "设置相关账套"},
    {8, "整理数据文件"}, {9, "整理日志文件"}, {10, "操作员管理"},  {11, "操作日志清理"},
    {12, "新建文档"},    {13, "打开文档"},     {14, "文档模板"},     {15, "文档属性"},
    {16, "文档页面设置"}, {17, "打印文档"},    {18, "套打页面设置"}, {22, "数据备份"},
    {23, "数据恢复"},    {24, "SQL语言数据维护"},
};
} // namespace

CKvApp* KvApp()
{
    return g_app;
}

void SetKvApp(CKvApp* app)
{
    g_app = app;
}

// The log task and log database objects exist from the start, so GetLogTask can dereference
// without a check. The settings database pointer stays null until it is opened.
CKvApp::CKvApp()
    : m_logTask(std::make_unique<CKvLog>())
    , m_logDb(std::make_unique<CDaoDatabase>())
{
}

CKvApp::~CKvApp()
{
    // Templates a module made may outlive it; their documents then open
    // without a year file.
    for (const auto& t : m_types)
        t->SessionSource()->Set({});
}

void CKvApp::AddDataType(std::unique_ptr<CKvDataType> type)
{
    // The lambda keeps a bare pointer to this application, which is why the destructor puts an
    // empty source in its place. It has to be set before the move below leaves type null.
    type->SessionSource()->Set([this] { return Session(); });
    m_types.push_back(std::move(type));
}

CKvDataType* CKvApp::FindDataType(ModuleId id) const
{
    for (const auto& t : m_types)
        if (t->m_nModuleId == id)
            return t.get();
    return nullptr;
}

CKvDataType* CKvApp::GetCurrentDataType() const
{
    // The tab index is stored unchecked, so -1 and an index past the list both end here as null.
    if (m_currentTab < 0 || m_currentTab >= int(m_types.size()))
        return nullptr;
    return m_types[size_t(m_currentTab)].get();
}

bool CKvApp::IsKeyUnreferenced(CDaoDatabase* db, const QString& keyTable, const QString& key, const int* keyNumber)
{
    // A given number replaces the text key altogether and is bound as an integer.
    const QVariant value = keyNumber ? QVariant(*keyNumber) : QVariant(key);
    for (const auto& t : m_types) {
        QStringList tables, columns;
        t->GetKeyReferences(keyTable, tables, columns);
        // The two lists are parallel, and the shorter one sets the limit: three tables with two
        // columns give two checks.
        for (int i = 0; i < tables.size() && i < columns.size(); ++i) {
            // Names cannot be bound as parameters, so they are quoted into the text, while the key
            // itself is bound.
            const QString sql = QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?")
                                    .arg(DaoQuoteName(tables[i]), DaoQuoteName(columns[i]));
            if (DaoSelectLong(db, sql, {value}) > 0)
                return false;
        }
    }
    return true;
}

void CKvApp::RenameKeyReferences(CDaoDatabase* db, const QString& keyTable, const QString& oldKey,
                                 const QString& newKey, const int* oldNumber, const int* newNumber)
{
    const QVariant oldValue = oldNumber ? QVariant(*oldNumber) : QVariant(oldKey);
    const QVariant newValue = newNumber ? QVariant(*newNumber) : QVariant(newKey);
    // One transaction spans all modules, so that a key is not left renamed in some tables and old
    // in others. An exception from Execute leaves before Commit is reached.
    CDaoTransaction tr(db);
    for (const auto& t : m_types) {
        QStringList tables, columns;
        t->GetKeyReferences(keyTable, tables, columns);
        for (int i = 0; i < tables.size() && i < columns.size(); ++i) {
            // The marker %2 stands twice and both places get the column name; the bound values
            // follow the order of the question marks, new before old.
            db->Execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?")
                            .arg(DaoQuoteName(tables[i]), DaoQuoteName(columns[i])),
                        {newValue, oldValue});
        }
    }
    tr.Commit();
}

void CKvApp::GetDefaultPageSet(int formKind, const QString& mode, CPageSet& pageSet)
{
    // All modules work on the same pageSet, so a later one sees, and can overwrite, what an
    // earlier one set.
    for (const auto& t : m_types)
        t->GetDefaultPageSet(formKind, mode, pageSet);
}

int CKvApp::GetLogOperations(QList<int>& codes, QStringList& names)
{
    // The lists are appended to, not cleared, so entries the caller passes in come first and win
    // over equal codes added here. Both lists must arrive with equal lengths, since they are
    // indexed together.
    for (const LogOp& op : kFrameworkLogOps) {
        codes << op.code;
        names << QString::fromUtf8(op.name);
    }
    for (const auto& t : m_types)
        t->AddSystemLogOperations(codes, names);
    // Drops each code that already occurs earlier. With 5, 7, 5 the match is found at i = 2 and
    // removed; i steps back to 1, so that the loop's increment lands on the entry that moved into
    // place 2.
    for (int i = 0; i < codes.size(); ++i) {
        for (int j = 0; j < i; ++j) {
            if (codes[j] == codes[i]) {
                codes.removeAt(i);
                names.removeAt(i);
                --i;
                break;
            }
        }
    }
    return int(codes.size());
}

bool CKvApp::CanChangeMonthStart(int calendarItem, const QString& newDate, const QString& oldDate)
{
    // The first refusal ends the round, so later modules may not be asked; with no modules the
    // change is allowed.
    for (const auto& t : m_types)
        if (!t->CanChangeMonthStart(calendarItem, newDate, oldDate))
            return false;
    return true;
}

void CKvApp::OnMonthStartChanged(int calendarItem, const QString& newDate, const QString& oldDate)
{
    for (const auto& t : m_types)
        t->OnMonthStartChanged(calendarItem, newDate, oldDate);
}

int CKvApp::EvalModuleFunction(CCaculate* evaluator, const QString& name, const QString& args, QString& value,
                               int& valueType)
{
    for (const auto& t : m_types) {
        const int r = t->EvalFunction(evaluator, name, args, value, valueType);
        // Any non-zero result, negative ones included, ends the search, so list order decides when
        // two modules know the same name.
        if (r != 0)
            return r;
    }
    return 0;
}

void CKvApp::ListSpecialPrintFields(int reserved, int project, QList<int>& numbers, QStringList& names,
                                    CDaoDatabase* db)
{
    // Cleared once before the loop, so the modules' entries add up and nothing from the caller
    // remains.
    numbers.clear();
    names.clear();
    for (const auto& t : m_types)
        t->ListSpecialPrintFields(reserved, project, numbers, names, db);
}
