#include "core/db/dao_guard.h"

#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "core/db/dao_statement.h"

#include <sqlite3.h>

namespace {

// The first word of a statement, after blanks and comments, in upper case.
QString FirstKeyword(const QString& sql)
{
    qsizetype i = 0;
    const qsizetype n = sql.size();
    while (i < n) {
        if (sql[i].isSpace()) {
            ++i;
        } else if (sql.mid(i, 2) == QLatin1String("--")) {
            const qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
            i = end < 0 ? n : end + 1;
        } else if (sql.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else {
            break;
        }
    }
    qsizetype j = i;
    while (j < n && sql[j].isLetter())
        ++j;
    return sql.mid(i, j - i).toUpper();
}

const QString kAttachRefusal = QStringLiteral("附加或分离数据库文件(ATTACH、DETACH、VACUUM)");

} // namespace

DaoStatementPolicy DaoStatementPolicy::Maintenance()
{
    DaoStatementPolicy p;
    p.writes = true;
    p.schemaChanges = true;
    return p;
}

CDaoGuard::CDaoGuard(CDaoDatabase* db, DaoStatementPolicy policy)
    : m_handle(db ? db->Handle() : nullptr), m_policy(policy)
{
    if (m_handle)
        sqlite3_set_authorizer(m_handle, &CDaoGuard::Authorize, this);
}

CDaoGuard::~CDaoGuard()
{
    if (m_handle)
        sqlite3_set_authorizer(m_handle, nullptr, nullptr);
}

int CDaoGuard::Authorize(void* guard, int action, const char* a, const char* b, const char*, const char*)
{
    return static_cast<CDaoGuard*>(guard)->Check(action, a, b);
}

int CDaoGuard::Check(int action, const char* a, const char* b)
{
    QString refused;
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    case SQLITE_FUNCTION:
        if (b && sqlite3_stricmp(b, "load_extension") == 0)
            refused = QStringLiteral("加载扩展");
        else
            return SQLITE_OK;
        break;
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
        if (m_policy.writes)
            return SQLITE_OK;
        refused = QStringLiteral("修改数据");
        break;
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
        refused = kAttachRefusal;
        break;
    case SQLITE_PRAGMA:
        refused = QStringLiteral("PRAGMA %1").arg(QString::fromUtf8(a));
        break;
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
        refused = QStringLiteral("事务控制(%1)").arg(QString::fromUtf8(a));
        break;
    case SQLITE_CREATE_VTABLE:
    case SQLITE_DROP_VTABLE:
        refused = QStringLiteral("虚拟表");
        break;
    default:
        // Creating, dropping and altering tables, indexes, views and triggers;
        // reindexing and analysing.
        if (m_policy.schemaChanges)
            return SQLITE_OK;
        refused = QStringLiteral("修改表结构");
        break;
    }
    if (m_refusal.isEmpty())
        m_refusal = refused;
    return SQLITE_DENY;
}

void CDaoGuard::RaiseRefusal(int code)
{
    throw CDaoException(QStringLiteral("不允许执行此语句：%1！").arg(m_refusal), code);
}

std::unique_ptr<CDaoStatement> CDaoGuard::Prepare(const QString& sql)
{
    m_refusal.clear();
    // VACUUM attaches its target only when it runs, and inside a
    // transaction it would not even get that far: refused here.
    if (FirstKeyword(sql) == QLatin1String("VACUUM")) {
        m_refusal = kAttachRefusal;
        RaiseRefusal(SQLITE_AUTH);
    }
    try {
        return std::make_unique<CDaoStatement>(m_handle, sql);
    } catch (const CDaoException&) {
        if (Refused())
            RaiseRefusal(SQLITE_AUTH);
        throw;
    }
}

bool CDaoGuard::Step(CDaoStatement& statement)
{
    try {
        return statement.Step();
    } catch (const CDaoException&) {
        if (Refused())
            RaiseRefusal(SQLITE_AUTH);
        throw;
    }
}
