#include "core/db/dao_database.h"

#include "core/db/dao_exception.h"
#include "core/db/dao_statement.h"
#include "core/db/dao_statement_cache.h"
#include "core/db/sql_text_functions.h"

#include <QFileInfo>

#include <sqlite3.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <atomic>
#include <utility>

namespace {

// Marks files this program created (a SQLite header field).
constexpr int kApplicationId = 0x4B564F4E; // "KVON"

// How long a connection waits for another program's lock before it reports
// the file busy.
constexpr int kBusyWaitMs = 5000;

// The engine keeps no count of the memory it holds: nothing in the program
// reads one, and keeping it takes a process-wide lock around each of the
// engine's allocations, thousands in one bill save. The setting must come
// before the engine starts, so it is made as the program loads.
const bool g_engineConfigured = [] {
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    return true;
}();

void RefuseFunction(sqlite3_context* ctx, int, sqlite3_value**)
{
    sqlite3_result_error(ctx, "function not available", -1);
}

// Every connection, whatever file it opens: a file's schema cannot run
// anything but plain functions, nothing may write the engine's own records
// or load code, and no virtual table module exists (a file naming one is
// refused when it is read).
void Harden(sqlite3* db)
{
    sqlite3_busy_timeout(db, kBusyWaitMs);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    sqlite3_drop_modules(db, nullptr);
    // The full-text tokenizer function outlives its dropped module: it is
    // replaced by one that only fails.
    for (int args : {1, 2})
        sqlite3_create_function_v2(db, "fts3_tokenizer", args, SQLITE_UTF8, nullptr, &RefuseFunction, nullptr,
                                   nullptr, nullptr);
}

void CountRollback(void* undone)
{
    ++*static_cast<qint64*>(undone);
}

// Every opening of a file in this process gets the next number.
std::atomic<qint64> g_connections{0};

} // namespace

CDaoDatabase::CDaoDatabase() = default;

CDaoDatabase::~CDaoDatabase()
{
    Close();
}

void CDaoDatabase::OpenHandle(const QString& path, int flags)
{
    Close();
    sqlite3* db = nullptr;
    // A connection serves one thread at a time (other threads open their
    // own): the engine need not lock it on every call.
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close(db);
        throw CDaoException(QStringLiteral("不能打开数据库文件“%1”！").arg(path), rc);
    }
    sqlite3_extended_result_codes(db, 1);
    Harden(db);
    m_undone = std::make_unique<qint64>(0);
    sqlite3_rollback_hook(db, &CountRollback, m_undone.get());
    m_db = db;
    m_connection = ++g_connections;
    m_cache = std::make_shared<CDaoStatementCache>(db);
    m_name = path;
    m_readOnly = (flags & SQLITE_OPEN_READONLY) != 0;
    m_depth = 0;
    RegisterSqlTextFunctions(db);
}

void CDaoDatabase::Probe()
{
    try {
        CDaoStatement st(m_db, QStringLiteral("SELECT count(*) FROM sqlite_master"));
        st.Step();
    } catch (const CDaoException& e) {
        const QString name = m_name;
        Close();
        const int primary = e.code() & 0xff;
        if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT)
            throw CDaoException(QStringLiteral("“%1”不是数据库文件，或已损坏！").arg(name), e.code());
        throw;
    }
}

void CDaoDatabase::Create(const QString& path)
{
    if (QFileInfo::exists(path))
        throw CDaoException(QStringLiteral("数据库“%1”已存在！").arg(path));
    OpenHandle(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // The mark goes in with the first transaction (or at Close), so a file
    // built in one transaction reaches the disk once.
    m_markPending = true;
}

void CDaoDatabase::WritePendingMark()
{
    if (!m_markPending)
        return;
    m_markPending = false;
    Execute(QStringLiteral("PRAGMA application_id = %1").arg(kApplicationId));
}

void CDaoDatabase::Open(const QString& path, DaoOpenMode mode)
{
    const QFileInfo fi(path);
    if (!fi.exists())
        throw CDaoException(QStringLiteral("数据库文件“%1”不存在！").arg(path), SQLITE_CANTOPEN);
    if (fi.isDir())
        throw CDaoException(QStringLiteral("“%1”是文件夹，不是数据库文件！").arg(path), SQLITE_CANTOPEN);
    const int flags = mode == DaoOpenMode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    OpenHandle(path, flags);
    Probe();
    if (mode == DaoOpenMode::Exclusive)
        Execute(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
}

void CDaoDatabase::Close()
{
    if (!m_db)
        return;
    if (m_markPending && m_depth == 0) {
        try {
            WritePendingMark();
        } catch (const CDaoException&) {
            // An unmarked file is still a database of this program.
        }
    }
    m_markPending = false;
    // Statements still in use finalise themselves; the idle ones go now.
    m_cache.reset();
    if (m_depth > 0)
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_undone.reset();
    m_connection = -1;
    m_depth = 0;
    m_readOnly = false;
}

void CDaoDatabase::Swap(CDaoDatabase& other) noexcept
{
    std::swap(m_db, other.m_db);
    std::swap(m_cache, other.m_cache);
    std::swap(m_undone, other.m_undone);
    std::swap(m_connection, other.m_connection);
    std::swap(m_name, other.m_name);
    std::swap(m_readOnly, other.m_readOnly);
    std::swap(m_depth, other.m_depth);
    std::swap(m_markPending, other.m_markPending);
}

int CDaoDatabase::Execute(const QString& sql, const QVariantList& params, int options)
{
    if (!(options & dbFailOnError)) {
        try {
            return Execute(sql, params, dbFailOnError);
        } catch (const CDaoException&) {
            return 0;
        }
    }
    CDaoStatement st(this, sql);
    st.Bind(params);
    while (st.Step()) {
    }
    return sqlite3_changes(m_db);
}

void CDaoDatabase::BeginTrans(bool immediate)
{
    if (!m_db)
        throw CDaoException(QStringLiteral("数据库未打开！"));
    if (m_depth > 0 && sqlite3_get_autocommit(m_db))
        m_depth = 0; // the engine ended the transaction after an I/O failure
    if (m_depth == 0) {
        Execute(immediate ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
        if (m_markPending) {
            try {
                WritePendingMark();
            } catch (...) {
                Execute(QStringLiteral("ROLLBACK"));
                throw;
            }
        }
    } else
        Execute(QStringLiteral("SAVEPOINT kv_sp%1").arg(m_depth));
    ++m_depth;
}

void CDaoDatabase::CommitTrans()
{
    if (m_depth <= 0)
        throw CDaoException(QStringLiteral("没有进行中的事务！"));
    if (sqlite3_get_autocommit(m_db)) {
        m_depth = 0;
        throw CDaoException(QStringLiteral("事务已被数据库引擎撤销，未能提交！"));
    }
    if (m_depth == 1)
        Execute(QStringLiteral("COMMIT"));
    else
        Execute(QStringLiteral("RELEASE SAVEPOINT kv_sp%1").arg(m_depth - 1));
    --m_depth;
}

void CDaoDatabase::Rollback()
{
    if (m_depth <= 0)
        throw CDaoException(QStringLiteral("没有进行中的事务！"));
    const int d = m_depth--;
    if (sqlite3_get_autocommit(m_db)) {
        m_depth = 0;
        return;
    }
    ++*m_undone;
    if (d == 1) {
        Execute(QStringLiteral("ROLLBACK"));
    } else {
        Execute(QStringLiteral("ROLLBACK TO SAVEPOINT kv_sp%1").arg(d - 1));
        Execute(QStringLiteral("RELEASE SAVEPOINT kv_sp%1").arg(d - 1));
    }
}

qint64 CDaoDatabase::TotalChanges() const
{
    return m_db ? sqlite3_total_changes64(m_db) : 0;
}

DaoChangeStamp CDaoDatabase::ChangeStamp() const
{
    DaoChangeStamp stamp;
    if (!m_db)
        return stamp;
    try {
        CDaoStatement st(const_cast<CDaoDatabase*>(this), QStringLiteral("PRAGMA data_version"));
        CDaoStatement schema(const_cast<CDaoDatabase*>(this), QStringLiteral("PRAGMA schema_version"));
        if (st.Step() && schema.Step()) {
            stamp.connection = m_connection;
            stamp.version = sqlite3_column_int64(st.Handle(), 0);
            stamp.schema = sqlite3_column_int64(schema.Handle(), 0);
            stamp.changes = sqlite3_total_changes64(m_db);
            stamp.undone = *m_undone;
        }
    } catch (const CDaoException&) {
        return DaoChangeStamp();
    }
    return stamp;
}

void CDaoDatabase::UseWriteAheadLog()
{
    if (!m_db || m_readOnly)
        return;
    // A file another program holds in its rollback journal keeps it, and
    // its full syncs, until the next open.
    QString mode;
    try {
        CDaoStatement st(this, QStringLiteral("PRAGMA journal_mode = WAL"));
        if (st.Step())
            mode = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.Handle(), 0)));
    } catch (const CDaoException&) {
        return;
    }
    if (mode.compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0)
        Execute(QStringLiteral("PRAGMA synchronous = NORMAL"), {}, dbSkipOnError);
}

void CDaoDatabase::SetCacheSize(int kib)
{
    if (m_db)
        Execute(QStringLiteral("PRAGMA cache_size = %1").arg(-qint64(kib)), {}, dbSkipOnError);
}

qint64 CDaoDatabase::CacheBytes() const
{
    int used = 0, highest = 0;
    if (!m_db || sqlite3_db_status(m_db, SQLITE_DBSTATUS_CACHE_USED, &used, &highest, 0) != SQLITE_OK)
        return 0;
    return used;
}

void CDaoDatabase::ReleaseCache()
{
    if (!m_db)
        return;
    sqlite3_db_release_memory(m_db);
#ifdef __GLIBC__
    // The allocator keeps what was freed for the next allocations; the
    // pages of the cache are given back to the system.
    malloc_trim(0);
#endif
}

QStringList CDaoDatabase::GetTableNames() const
{
    QStringList names;
    CDaoStatement st(m_db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"));
    while (st.Step())
        names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.Handle(), 0)));
    names << QStringLiteral("sqlite_master");
    return names;
}

bool CDaoDatabase::TableExists(const QString& table) const
{
    if (m_db && table.compare(QLatin1String("sqlite_master"), Qt::CaseInsensitive) == 0)
        return true;
    CDaoStatement st(const_cast<CDaoDatabase*>(this),
                     QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"));
    st.Bind({table});
    return st.Step();
}

QList<DaoFieldDef> CDaoDatabase::GetFields(const QString& table) const
{
    if (!TableExists(table))
        throw CDaoException(QStringLiteral("找不到表“%1”！").arg(table));
    QList<DaoFieldDef> out;
    CDaoStatement st(const_cast<CDaoDatabase*>(this), QStringLiteral("SELECT name, type FROM pragma_table_info(?)"));
    st.Bind({table});
    while (st.Step()) {
        DaoFieldDef f;
        f.name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.Handle(), 0)));
        const QString declared = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.Handle(), 1)));
        f.type = DaoTypeFromSql(declared, &f.size);
        out << f;
    }
    return out;
}

bool CDaoDatabase::FieldExists(const QString& table, const QString& field) const
{
    if (!TableExists(table))
        throw CDaoException(QStringLiteral("找不到表“%1”！").arg(table));
    CDaoStatement st(const_cast<CDaoDatabase*>(this),
                     QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE"));
    st.Bind({table, field});
    return st.Step();
}

void CDaoDatabase::CreateTable(const DaoTableDef& def)
{
    CDaoTransaction tr(this);
    Execute(DaoCreateTableSql(def));
    for (const DaoIndexDef& idx : def.indexes)
        Execute(DaoCreateIndexSql(def.name, idx));
    tr.Commit();
}

void CDaoDatabase::CreateMissingIndexes(const DaoTableDef& def)
{
    if (def.indexes.isEmpty() || m_readOnly || !TableExists(def.name))
        return;
    QList<DaoIndexDef> missing;
    for (const DaoIndexDef& idx : def.indexes) {
        CDaoStatement st(this, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ? COLLATE NOCASE"));
        st.Bind({DaoIndexName(idx.name)});
        if (!st.Step())
            missing << idx;
    }
    for (const DaoIndexDef& idx : missing)
        Execute(DaoCreateIndexSql(def.name, idx, true), {}, dbSkipOnError);
}

void CDaoDatabase::AppendField(const QString& table, const DaoFieldDef& field)
{
    Execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(DaoQuoteName(table), DaoColumnSql(field)));
}

CDaoTransaction::CDaoTransaction(CDaoDatabase* db, bool immediate)
    : m_db(db)
{
    m_db->BeginTrans(immediate);
}

CDaoTransaction::~CDaoTransaction()
{
    if (m_open) {
        try {
            m_db->Rollback();
        } catch (...) {
        }
    }
}

void CDaoTransaction::Commit()
{
    if (!m_open)
        return;
    m_db->CommitTrans();
    m_open = false;
}

void CDaoTransaction::Rollback()
{
    if (!m_open)
        return;
    m_open = false;
    m_db->Rollback();
}

CDaoReadTransaction::CDaoReadTransaction(CDaoDatabase* db)
{
    if (db && db->IsOpen())
        m_transaction.emplace(db);
}

void CDaoReadTransaction::Commit()
{
    if (m_transaction)
        m_transaction->Commit();
}
