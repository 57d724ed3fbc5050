#pragma once

#include <QHash>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

// The idle prepared statements of one open connection, by their SQL text.
// A statement is taken out while in use and put back reset, its values
// cleared, so two users never share one. The cache lives as long as the
// connection; statements still out when it closes are finalised by their
// users.
class CDaoStatementCache
{
public:
    explicit CDaoStatementCache(sqlite3* db) : m_db(db) {}
    ~CDaoStatementCache();
    CDaoStatementCache(const CDaoStatementCache&) = delete;
    CDaoStatementCache& operator=(const CDaoStatementCache&) = delete;

    // An idle statement of the text, or null.
    sqlite3_stmt* Take(const QString& sql);
    // Puts a statement back (reset, values cleared); a second idle statement
    // of the same text, or one beyond the cache's size, is finalised.
    void Put(const QString& sql, sqlite3_stmt* stmt);
    // Finalises every idle statement.
    void Clear();

    sqlite3* Connection() const { return m_db; }
    int IdleCount() const { return int(m_idle.size()); }

    // Texts kept at most; a program uses far fewer distinct statements.
    static constexpr int kCapacity = 256;

private:
    sqlite3* m_db;
    QHash<QString, sqlite3_stmt*> m_idle;
};
