#include "core/db/dao_statement_cache.h"

#include <sqlite3.h>

CDaoStatementCache::~CDaoStatementCache()
{
    Clear();
}

sqlite3_stmt* CDaoStatementCache::Take(const QString& sql)
{
    return m_idle.take(sql);
}

void CDaoStatementCache::Put(const QString& sql, sqlite3_stmt* stmt)
{
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (m_idle.contains(sql)) {
        sqlite3_finalize(stmt);
        return;
    }
    // Texts built with values in them would grow the cache without end:
    // past its size it starts again.
    if (m_idle.size() >= kCapacity)
        Clear();
    m_idle.insert(sql, stmt);
}

void CDaoStatementCache::Clear()
{
    for (sqlite3_stmt* stmt : std::as_const(m_idle))
        sqlite3_finalize(stmt);
    m_idle.clear();
}
