#pragma once

#include "core/db/dao_engine_message.h"

#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>

class CDaoDatabase;
class CDaoStatementCache;
struct sqlite3;
struct sqlite3_stmt;

// One prepared SQL statement of a database connection. Exactly one statement
// per text: a text with a second statement after the first is refused.
// Values are bound by position ('?'); a null QVariant binds NULL.
//
// Made on a CDaoDatabase, the statement comes from the connection's cache
// of prepared statements and goes back to it when destroyed, so a text the
// program runs again is prepared once.
class CDaoStatement
{
public:
    CDaoStatement(sqlite3* db, const QString& sql);
    CDaoStatement(CDaoDatabase* db, const QString& sql);
    ~CDaoStatement();
    CDaoStatement(const CDaoStatement&) = delete;
    CDaoStatement& operator=(const CDaoStatement&) = delete;

    void Bind(const QVariantList& params);
    // Runs one step: true when a row is ready, false when the statement is done.
    bool Step();
    void Reset();
    bool IsReadOnly() const;

    int ColumnCount() const;
    QString ColumnName(int i) const;
    // Values of the current row's column i (from 0): NULL reads as 0 or the
    // empty text.
    qint64 ColumnInt(int i) const;
    double ColumnDouble(int i) const;
    QString ColumnText(int i) const;
    // The column's text as the database holds it (UTF-8), valid until the
    // next step or reset: for readers that need no QString.
    QByteArrayView ColumnUtf8(int i) const;
    sqlite3_stmt* Handle() const { return m_stmt; }

    // Binds one value at a 1-based position.
    void BindValue(int pos, const QVariant& v);

private:
    void Fail(int rc) const;
    void PrepareText();

    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
    QString m_sql;
    std::weak_ptr<CDaoStatementCache> m_cache;
};
