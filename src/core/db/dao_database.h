#pragma once

#include "core/db/dao_schema.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>
#include <optional>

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

// What a connection sees of its file's writes: the engine's data version
// moves with every commit of another connection, the change count with every
// row this connection writes, the undone count with every rollback of this
// connection (a transaction or a savepoint), the schema's version with every
// table or index made, changed or dropped. Equal stamps taken at two
// moments: nothing was written to the file in between. Each opening of a
// file is a connection of its own, so a stamp never matches one taken before
// the file was closed (it may have been replaced meanwhile).
struct DaoChangeStamp
{
    qint64 connection = -1;
    qint64 version = -1;
    qint64 schema = -1;
    qint64 changes = -1;
    qint64 undone = -1;
    bool IsValid() const { return version >= 0; }
    bool operator==(const DaoChangeStamp& o) const = default;
};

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

    // The stamp of the file's writes as this connection sees it now; an
    // invalid stamp when the file is closed or cannot be read.
    DaoChangeStamp ChangeStamp() const;
    // For a file the program keeps beside the user's data (settings, log):
    // a write-ahead log, synced at its checkpoints only, so a commit costs no
    // disk sync; a power cut may lose the last commits but never tears the
    // file. Left as it is when the file cannot change its journal.
    void UseWriteAheadLog();
    // The page cache of this connection, in KiB.
    void SetCacheSize(int kib);
    // The memory the page cache holds now, in bytes.
    qint64 CacheBytes() const;
    // Gives back what the page cache holds beyond the pages in use (the
    // others are read from the file again when needed), and the process's
    // free memory to the system. The cache may grow to its size again.
    void ReleaseCache();

    // Transactions nest: the outermost begin starts a transaction (taking the
    // write lock at once when immediate), inner ones set savepoints. Prefer
    // CDaoTransaction, which rolls back on unwinding.
    void BeginTrans(bool immediate = false);
    void CommitTrans();
    void Rollback();
    int TransactionDepth() const { return m_depth; }
    // Rows inserted, updated or deleted on this connection since it opened.
    qint64 TotalChanges() const;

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
    // Rollbacks on the connection, counted by the engine's hook and ours.
    std::unique_ptr<qint64> m_undone;
    qint64 m_connection = -1; // this opening's number in the process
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

// Reads that belong together, in one transaction when the database is open:
// one lock of the file and one state of it. With no open database it does
// nothing, and the reads fail as they would alone.
class CDaoReadTransaction
{
public:
    explicit CDaoReadTransaction(CDaoDatabase* db);
    void Commit();

private:
    std::optional<CDaoTransaction> m_transaction;
};
