#pragma once

#include <QElapsedTimer>
#include <QString>

#include <functional>
#include <memory>

class CDaoDatabase;
class CDaoStatement;
struct sqlite3;

// What a statement that comes from outside the program (a statement the
// user typed) may do on a connection. Whatever the policy, such a
// statement never attaches or detaches files (and so never runs VACUUM,
// which attaches its target), never runs a PRAGMA (nor reads a pragma's
// table), never begins, ends or marks a transaction, never creates or drops
// a virtual table, calls only the known functions (DaoKnownFunction) and
// makes no text or blob longer than kMaxLength.
struct DaoStatementPolicy
{
    // INSERT, UPDATE and DELETE on the tables of the open file.
    bool writes = false;
    // CREATE, DROP and ALTER of tables, indexes, views and triggers.
    bool schemaChanges = false;
    // Reading the operators' password column (OPR.PSD) and the rights
    // table (PWR).
    bool credentials = false;
    // Engine steps one statement may take before it is stopped; 0 is no
    // limit.
    qint64 workBudget = 0;
    // Asked a few times a second while a statement runs; true stops it.
    std::function<bool()> cancelled;

    static constexpr int kMaxLength = 1 << 24;

    // The administrator's SQL maintenance of the open year file: reads,
    // writes and schema changes of its tables, within a large work budget.
    static DaoStatementPolicy Maintenance();
    // A formula's query: reads, within a work budget, never of passwords
    // or rights.
    static DaoStatementPolicy Query();
};

// A function an outside statement may call: the engine's plain scalar,
// aggregate, date and window functions and the program's own. Nothing that
// reveals the engine's internals, makes large blobs or loads code.
bool DaoKnownFunction(const QString& name);

// Prepares and runs outside statements on a connection under a policy while
// it lives. A refused statement raises CDaoException with SQLITE_AUTH and a
// message naming what was refused.
class CDaoGuard
{
public:
    CDaoGuard(CDaoDatabase* db, DaoStatementPolicy policy);
    ~CDaoGuard();
    CDaoGuard(const CDaoGuard&) = delete;
    CDaoGuard& operator=(const CDaoGuard&) = delete;

    // One statement prepared under the policy; a second statement in the
    // text is refused.
    std::unique_ptr<CDaoStatement> Prepare(const QString& sql);
    // Runs one step of a statement of this guard (see CDaoStatement::Step).
    bool Step(CDaoStatement& statement);

    // The last statement was refused.
    bool Refused() const { return !m_refusal.isEmpty(); }
    // ... for reading the operators' passwords or rights.
    bool RefusedCredentials() const { return m_credentialsRefused; }
    // The last statement was stopped for using up its work budget.
    bool OverBudget() const { return m_overBudget; }
    // The last statement was stopped because the policy's cancel said so.
    bool Cancelled() const { return m_cancelled; }
    // The last statement creates, drops or alters a table, index, view or
    // trigger.
    bool ChangesSchema() const { return m_changesSchema; }
    // Engine steps the last statement took (counted in blocks).
    qint64 Work() const { return m_work; }

private:
    static int Authorize(void* guard, int action, const char* a, const char* b, const char* c, const char* d);
    static int Progress(void* guard);
    int Check(int action, const char* a, const char* b);
    [[noreturn]] void RaiseRefusal(int code);

    sqlite3* m_handle;
    DaoStatementPolicy m_policy;
    QString m_refusal;
    int m_savedLength = 0;
    qint64 m_work = 0;
    bool m_overBudget = false;
    bool m_cancelled = false;
    bool m_changesSchema = false;
    bool m_credentialsRefused = false;
    QElapsedTimer m_sinceCancelCheck;
};
