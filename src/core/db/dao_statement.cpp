/*
 * Wraps one engine statement from preparing to release. A constructor takes it from the
 * connection's cache or compiles it in PrepareText; then values are bound, Step moves from row to
 * row, and the Column methods read the current row. Engine errors while preparing, binding and
 * stepping go through Fail, which throws. The destructor hands the statement to the cache or
 * finalizes it.
 */
#include "core/db/dao_statement.h"

#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "core/db/dao_statement_cache.h"

#include <sqlite3.h>

CDaoStatement::CDaoStatement(sqlite3* db, const QString& sql)
    : m_db(db)
    , m_sql(sql)
{
    // This constructor leaves m_cache empty, so the destructor finalizes the statement.
    if (!db)
        throw CDaoException(QStringLiteral("数据库未打开！"));
    PrepareText();
}

CDaoStatement::CDaoStatement(CDaoDatabase* db, const QString& sql)
    : m_db(db ? db->Handle() : nullptr)
    , m_sql(sql)
{
    if (!m_db)
        throw CDaoException(QStringLiteral("数据库未打开！"));
    std::shared_ptr<CDaoStatementCache> cache = db->StatementCache();
    if (cache)
        m_stmt = cache->Take(sql);
    if (!m_stmt)
        PrepareText();
    m_cache = cache;
}

void CDaoStatement::PrepareText()
{
    const QByteArray text = m_sql.toUtf8();
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &m_stmt, &tail);
    if (rc != SQLITE_OK)
        Fail(rc);
    // Text of only blanks or comments compiles without error but yields no statement.
    if (!m_stmt)
        throw CDaoException(QStringLiteral("SQL 语句为空！"));
    if (tail) {
        // Blanks and semicolons may follow the statement. Anything else counts as a second one,
        // even a comment: "SELECT 1; -- x" is refused.
        for (const char* p = tail; *p; ++p) {
            if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n' && *p != ';') {
                // Finalized by hand, because the destructor does not run when a constructor
                // throws.
                sqlite3_finalize(m_stmt);
                m_stmt = nullptr;
                throw CDaoException(QStringLiteral("一次只能执行一条 SQL 语句！"));
            }
        }
    }
}

CDaoStatement::~CDaoStatement()
{
    if (!m_stmt)
        return;
    // The weak pointer lets a statement outlive the cache. It goes back only to a cache of its own
    // connection.
    if (std::shared_ptr<CDaoStatementCache> cache = m_cache.lock()) {
        if (cache->Connection() == m_db) {
            cache->Put(m_sql, m_stmt);
            return;
        }
    }
    sqlite3_finalize(m_stmt);
}

void CDaoStatement::Fail(int rc) const
{
    // Must run right after the failing call, as the next call on the connection replaces the
    // error. The code may be an extended one, so compare its low byte with the primary codes.
    const int code = sqlite3_extended_errcode(m_db) ? sqlite3_extended_errcode(m_db) : rc;
    throw CDaoException(DaoEngineMessage(m_db, code, m_sql), code);
}

void CDaoStatement::BindValue(int pos, const QVariant& v)
{
    int rc;
    // In Qt 6 a QVariant holding a null QString is not null itself, so it is bound as empty text,
    // not NULL.
    if (v.isNull()) {
        rc = sqlite3_bind_null(m_stmt, pos);
    } else {
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Bool:
            rc = sqlite3_bind_int(m_stmt, pos, v.toInt());
            break;
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
            rc = sqlite3_bind_int64(m_stmt, pos, v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_stmt, pos, v.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            // SQLITE_TRANSIENT makes the engine copy the bytes, which die with this block.
            rc = sqlite3_bind_blob(m_stmt, pos, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray t = v.toString().toUtf8();
            rc = sqlite3_bind_text(m_stmt, pos, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            break;
        }
        }
    }
    if (rc != SQLITE_OK)
        Fail(rc);
}

void CDaoStatement::Bind(const QVariantList& params)
{
    const int expected = sqlite3_bind_parameter_count(m_stmt);
    // Without this check the engine would silently treat missing values as NULL.
    if (expected != params.size())
        throw CDaoException(QStringLiteral("SQL 参数个数不符：需要 %1 个，给出 %2 个。").arg(expected).arg(params.size()));
    for (int i = 0; i < params.size(); ++i)
        BindValue(i + 1, params[i]);
}

bool CDaoStatement::Step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Fail always throws; the return only satisfies the compiler.
    Fail(rc);
    return false;
}

void CDaoStatement::Reset()
{
    // Bound values survive a reset. The result repeats the last step's error, which Step has
    // already thrown.
    sqlite3_reset(m_stmt);
}

bool CDaoStatement::IsReadOnly() const
{
    // Transaction commands such as BEGIN also count as read-only for the engine.
    return sqlite3_stmt_readonly(m_stmt) != 0;
}

int CDaoStatement::ColumnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QString CDaoStatement::ColumnName(int i) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, i));
}

qint64 CDaoStatement::ColumnInt(int i) const
{
    return sqlite3_column_int64(m_stmt, i);
}

double CDaoStatement::ColumnDouble(int i) const
{
    return sqlite3_column_double(m_stmt, i);
}

QString CDaoStatement::ColumnText(int i) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i));
    // The length is asked after the text, so it is the UTF-8 length, and it keeps text behind an
    // embedded zero character.
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, i)) : QString();
}

QByteArrayView CDaoStatement::ColumnUtf8(int i) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i));
    return text ? QByteArrayView(text, sqlite3_column_bytes(m_stmt, i)) : QByteArrayView();
}
