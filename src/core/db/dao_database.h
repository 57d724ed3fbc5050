#pragma once

#include "core/db/dao_schema.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

class CDaoStatementCache;
struct sqlite3;

// Execute options: fail on error raises CDaoException and changes nothing;
// without it a failing statement is skipped silently and the caller counts
// afterwards what was written.
enum DaoExecOption {
    dbSkipOnError = 0,
    dbDenyWrite = 1,
    dbFailOnError = 128,
};

enum class DaoOpenMode { ReadWrite, ReadOnly, Exclusive };

// One database file. Open never creates a file; Create never opens an
// existing one. Every failure arrives as CDaoException.
class CDaoDatabase
{
public:
    CDaoDatabase();
    ~CDaoDatabase();
    CDaoDatabase(const CDaoDatabase&) = delete;
    CDaoDatabase& operator=(const CDaoDatabase&) = delete;

    // Creates a new empty database file; fails when the path exists.
    void Create(const QString& path);
    // Opens an existing database file; a missing path or a file that is not a
    // database fails here.
    void Open(const QString& path, DaoOpenMode mode = DaoOpenMode::ReadWrite);
    void Close();
    // Exchanges the open files of two databases (a session handed over).
    void Swap(CDaoDatabase& other) noexcept;
    bool IsOpen() const { return m_db != nullptr; }
    bool IsReadOnly() const { return m_readOnly; }
    // The path the database was opened or created with.
    QString GetName() const { return m_name; }

    // Runs one statement with its values bound in order. Returns the number
    // of rows changed (0 when the statement was skipped on error).
    int Execute(const QString& sql, const QVariantList& params = {}, int options = dbFailOnError);

    // Transactions nest: the outermost begin starts a transaction (taking the
    // write lock at once when immediate), inner ones set savepoints. Prefer
    // CDaoTransaction, which rolls back on unwinding.
    void BeginTrans(bool immediate = false);
    void CommitTrans();
    void Rollback();
    int TransactionDepth() const { return m_depth; }

    // Table names, compared without regard to case; system tables included.
    QStringList GetTableNames() const;
    bool TableExists(const QString& table) const;
    // Fields of a table in stored order; a missing table raises CDaoException.
    QList<DaoFieldDef> GetFields(const QString& table) const;
    bool FieldExists(const QString& table, const QString& field) const;

    // Creates a table with its indexes in one transaction.
    void CreateTable(const DaoTableDef& def);
    // Gives an existing table the indexes of its definition that it lacks
    // (a file made before they were declared). A table that does not exist
    // or a file that cannot be written is left as it is.
    void CreateMissingIndexes(const DaoTableDef& def);
    // Appends a field to an existing table.
    void AppendField(const QString& table, const DaoFieldDef& field);
    // Gives the named text fields of an existing table at least the given
    // widths (field name -> characters, names without regard to case): the
    // width is part of a column's definition, so a table with a narrower
    // field is rebuilt with its rows and indexes, in one transaction. False
    // when the table is missing or no field was narrower.
    bool WidenTextFields(const QString& table, const QHash<QString, int>& widths);

    // The engine connection, for the recordset and statement classes.
    sqlite3* Handle() const { return m_db; }
    // The prepared statements kept for reuse while the file is open (null
    // when closed). CDaoStatement made on this database uses it.
    std::shared_ptr<CDaoStatementCache> StatementCache() const { return m_cache; }

private:
    void OpenHandle(const QString& path, int flags);
    void Probe();
    void WritePendingMark();

    sqlite3* m_db = nullptr;
    std::shared_ptr<CDaoStatementCache> m_cache;
    QString m_name;
    bool m_readOnly = false;
    int m_depth = 0;
    bool m_markPending = false; // a created file still lacks its mark
};

// Begins a transaction (or savepoint) and rolls it back unless committed.
class CDaoTransaction
{
public:
    explicit CDaoTransaction(CDaoDatabase* db, bool immediate = false);
    ~CDaoTransaction();
    CDaoTransaction(const CDaoTransaction&) = delete;
    CDaoTransaction& operator=(const CDaoTransaction&) = delete;

    void Commit();
    void Rollback();

private:
    CDaoDatabase* m_db;
    bool m_open = true;
};
