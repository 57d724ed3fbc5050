#pragma once

#include <QString>

#include <memory>

class CDaoDatabase;
class CDaoStatement;
struct sqlite3;

// What a statement that comes from outside the program (a statement the
// user typed) may do on a connection. Whatever the policy, such a
// statement never attaches or detaches files (and so never runs VACUUM,
// which attaches its target), never runs a PRAGMA, never begins, ends or
// marks a transaction, never creates or drops a virtual table and never
// loads an extension.
struct DaoStatementPolicy
{
    // INSERT, UPDATE and DELETE on the tables of the open file.
    bool writes = false;
    // CREATE, DROP and ALTER of tables, indexes, views and triggers.
    bool schemaChanges = false;

    // The administrator's SQL maintenance of the open year file: reads,
    // writes and schema changes of its tables.
    static DaoStatementPolicy Maintenance();
};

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

private:
    static int Authorize(void* guard, int action, const char* a, const char* b, const char* c, const char* d);
    int Check(int action, const char* a, const char* b);
    [[noreturn]] void RaiseRefusal(int code);

    sqlite3* m_handle;
    DaoStatementPolicy m_policy;
    QString m_refusal;
};
