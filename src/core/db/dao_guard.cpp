/*
 * Holds a connection to a policy while a guard object lives, through the engine's own callbacks.
 * The constructor installs them and lowers the length limit; the destructor undoes both. While a
 * statement is compiled the engine asks Check about its actions, and while it runs the engine
 * calls Progress to count work and ask for cancel. The callbacks record a reason in m_refusal and
 * return a code that makes the engine fail; Prepare and Step then turn that failure into the
 * refusal's message through RaiseRefusal.
 */
#include "core/db/dao_guard.h"

#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "core/db/dao_statement.h"

#include <QSet>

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

// Engine steps between two looks at the work budget.
constexpr int kProgressSteps = 1000;
// Milliseconds between two questions to the policy's cancel.
constexpr int kCancelCheckMs = 50;

const QString kAttachRefusal = QStringLiteral("附加或分离数据库文件(ATTACH、DETACH、VACUUM)");

} // namespace

bool DaoKnownFunction(const QString& name)
{
    // Built once, in lower case to match the lowered name: "SUM" is found as "sum". A function
    // registered on the connection stays refused until it is listed here. LIKE and GLOB written as
    // operators reach the authorizer as function calls too, so they need their entries.
    static const QSet<QString> known = [] {
        QSet<QString> s;
        for (const char* n : {
                 // scalar
                 "abs", "char", "coalesce", "format", "glob", "hex", "ifnull", "iif", "instr", "length",
                 "like", "likelihood", "likely", "lower", "ltrim", "max", "min", "nullif", "printf", "quote",
                 "random", "replace", "round", "rtrim", "sign", "soundex", "substr", "substring", "trim",
                 "typeof", "unhex", "unicode", "unlikely", "upper", "concat", "concat_ws",
                 // mathematics
                 "acos", "asin", "atan", "atan2", "ceil", "ceiling", "cos", "exp", "floor", "ln", "log",
                 "log10", "log2", "mod", "pi", "pow", "power", "sin", "sqrt", "tan", "trunc",
                 // date and time
                 "date", "time", "datetime", "julianday", "unixepoch", "strftime", "current_date",
                 "current_time", "current_timestamp",
                 // aggregate
                 "avg", "count", "group_concat", "string_agg", "sum", "total",
                 // window
                 "row_number", "rank", "dense_rank", "percent_rank", "cume_dist", "ntile", "lag", "lead",
                 "first_value", "last_value", "nth_value",
                 // the program's own (RegisterSqlTextFunctions)
                 "mid", "len", "val", "str"})
            s.insert(QString::fromLatin1(n));
        return s;
    }();
    return known.contains(name.toLower());
}

DaoStatementPolicy DaoStatementPolicy::Query()
{
    DaoStatementPolicy p;
    p.workBudget = 20'000'000;
    return p;
}

DaoStatementPolicy DaoStatementPolicy::Maintenance()
{
    DaoStatementPolicy p;
    p.writes = true;
    p.schemaChanges = true;
    p.credentials = true;
    // About ten seconds of work, far more than any statement on a large
    // year file needs (a pass over a million rows takes a few dozen million
    // steps); one that runs on (a recursive query without end) stops here
    // at the latest, unless the user cancels it first.
    p.workBudget = 500'000'000;
    return p;
}

CDaoGuard::CDaoGuard(CDaoDatabase* db, DaoStatementPolicy policy)
    : m_handle(db ? db->Handle() : nullptr), m_policy(policy)
{
    if (!m_handle)
        return;
    // A connection has one authorizer and one progress handler, so only one guard may live on it
    // at a time. The engine holds this pointer until the destructor takes it back.
    sqlite3_set_authorizer(m_handle, &CDaoGuard::Authorize, this);
    m_savedLength = sqlite3_limit(m_handle, SQLITE_LIMIT_LENGTH, DaoStatementPolicy::kMaxLength);
    m_sinceCancelCheck.start();
    if (m_policy.workBudget > 0 || m_policy.cancelled)
        sqlite3_progress_handler(m_handle, kProgressSteps, &CDaoGuard::Progress, this);
}

CDaoGuard::~CDaoGuard()
{
    if (!m_handle)
        return;
    // A statement stepped after this point runs without checks or budget, so finish it while the
    // guard lives.
    sqlite3_set_authorizer(m_handle, nullptr, nullptr);
    sqlite3_limit(m_handle, SQLITE_LIMIT_LENGTH, m_savedLength);
    if (m_policy.workBudget > 0 || m_policy.cancelled)
        sqlite3_progress_handler(m_handle, 0, nullptr, nullptr);
}

int CDaoGuard::Progress(void* guard)
{
    auto* self = static_cast<CDaoGuard*>(guard);
    // Work grows in blocks of 1000: a budget of 20,000,000 stops at the call that reaches
    // 20,001,000, and a statement that ends before the first call counts 0.
    self->m_work += kProgressSteps;
    if (self->m_policy.workBudget > 0 && self->m_work > self->m_policy.workBudget) {
        self->m_overBudget = true;
        if (self->m_refusal.isEmpty())
            self->m_refusal = QStringLiteral("语句的计算量超出限制");
        return 1;
    }
    // The timer keeps a costly cancel from being asked every 1000 steps. It is called from inside
    // the engine's run, so it must not use this connection.
    if (self->m_policy.cancelled && self->m_sinceCancelCheck.hasExpired(kCancelCheckMs)) {
        self->m_sinceCancelCheck.restart();
        if (self->m_policy.cancelled()) {
            self->m_cancelled = true;
            if (self->m_refusal.isEmpty())
                self->m_refusal = QStringLiteral("语句已被取消");
            return 1;
        }
    }
    return 0;
}

int CDaoGuard::Authorize(void* guard, int action, const char* a, const char* b, const char*, const char*)
{
    return static_cast<CDaoGuard*>(guard)->Check(action, a, b);
}

int CDaoGuard::Check(int action, const char* a, const char* b)
{
    QString refused;
    switch (action) {
    case SQLITE_READ:
        // Here a is the table and b the column. COUNT(*) arrives as a read with an empty column
        // name, so it is refused on PWR but allowed on OPR.
        if (!m_policy.credentials && a
            && (sqlite3_stricmp(a, "PWR") == 0
                || (sqlite3_stricmp(a, "OPR") == 0 && b && sqlite3_stricmp(b, "PSD") == 0))) {
            refused = QStringLiteral("读取操作员的口令或权限");
            m_credentialsRefused = true;
            break;
        }
        return SQLITE_OK;
    case SQLITE_SELECT:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    case SQLITE_FUNCTION:
        if (b && DaoKnownFunction(QString::fromUtf8(b)))
            return SQLITE_OK;
        if (b && sqlite3_stricmp(b, "load_extension") == 0)
            refused = QStringLiteral("加载扩展");
        else
            refused = QStringLiteral("函数 %1").arg(QString::fromUtf8(b));
        break;
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
        // The engine reports CREATE TABLE as an insert into its schema table as well, so
        // schemaChanges needs writes beside it.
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
        if (m_policy.schemaChanges) {
            // Set while the statement is compiled, so ChangesSchema() can be asked before the
            // first Step. REINDEX and ANALYZE set it too.
            m_changesSchema = true;
            return SQLITE_OK;
        }
        refused = QStringLiteral("修改表结构");
        break;
    }
    if (m_refusal.isEmpty())
        m_refusal = refused;
    return SQLITE_DENY;
}

void CDaoGuard::RaiseRefusal(int code)
{
    // Progress fills m_refusal as well, so the two stops are tested first; otherwise they would be
    // reported as forbidden statements.
    if (m_overBudget)
        throw CDaoException(QStringLiteral("语句的计算量超出限制，已停止！"), SQLITE_INTERRUPT);
    if (m_cancelled)
        throw CDaoException(QStringLiteral("语句已被取消！"), SQLITE_INTERRUPT);
    throw CDaoException(QStringLiteral("不允许执行此语句：%1！").arg(m_refusal), code);
}

std::unique_ptr<CDaoStatement> CDaoGuard::Prepare(const QString& sql)
{
    // The results describe one statement, and the work count starts anew here, so finish stepping
    // a statement before preparing the next.
    m_refusal.clear();
    m_work = 0;
    m_overBudget = false;
    m_cancelled = false;
    m_changesSchema = false;
    m_credentialsRefused = false;
    m_sinceCancelCheck.start();
    // VACUUM attaches its target only when it runs, and inside a
    // transaction it would not even get that far: refused here.
    if (FirstKeyword(sql) == QLatin1String("VACUUM")) {
        m_refusal = kAttachRefusal;
        RaiseRefusal(SQLITE_AUTH);
    }
    try {
        // Passing the handle instead of the CDaoDatabase keeps the statement out of the
        // connection's cache: a cached one could have been compiled without Check being asked.
        return std::make_unique<CDaoStatement>(m_handle, sql);
    } catch (const CDaoException&) {
        if (Refused())
            RaiseRefusal(SQLITE_AUTH);
        throw;
    }
}

bool CDaoGuard::Step(CDaoStatement& statement)
{
    // The engine may compile a statement again during a step, after a schema change for instance,
    // so a refusal by Check can surface here as well as a stop by Progress.
    try {
        return statement.Step();
    } catch (const CDaoException&) {
        if (Refused())
            RaiseRefusal(SQLITE_AUTH);
        throw;
    }
}
