#pragma once

#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"

#include <gtest/gtest.h>

#include <QString>

#include <sqlite3.h>

#include <functional>

// Another program on the same file, for tests of writes that two programs
// make at once: a connection of its own. Interleave() makes the other
// program's work fall exactly before this program's write: the other
// program takes the file's write lock at once; the moment this program's
// connection first waits for that lock (the immediate transaction a save
// makes its checks and its store in), the other program's work runs on its
// own connection and commits, and this program's transaction goes on after
// it. Nothing is left to timing.
class OtherProgram
{
public:
    using Work = std::function<void(CDaoDatabase& other)>;

    explicit OtherProgram(const QString& path) { m_db.Open(path); }
    ~OtherProgram() { Release(); }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    CDaoDatabase& Db() { return m_db; }

    // Holds the write lock until waiter waits for it, then does the work and
    // commits. Ran() tells whether it came to that.
    void Interleave(CDaoDatabase* waiter, Work work)
    {
        Release();
        m_work = std::move(work);
        m_waiter = waiter;
        m_ran = false;
        m_db.BeginTrans(true);
        sqlite3_busy_handler(waiter->Handle(), &OtherProgram::OnWait, this);
    }
    bool Ran() const { return m_ran; }

    // Gives the lock back (rolled back) when the waiter never waited, and the
    // waiter its usual patience.
    void Release()
    {
        if (m_waiter) {
            sqlite3_busy_timeout(m_waiter->Handle(), kWaiterPatienceMs);
            m_waiter = nullptr;
        }
        if (m_db.TransactionDepth() > 0)
            m_db.Rollback();
    }

private:
    static constexpr int kWaiterPatienceMs = 5000;

    static int OnWait(void* self, int)
    {
        auto* p = static_cast<OtherProgram*>(self);
        if (p->m_ran)
            return 0;
        p->m_ran = true;
        try {
            p->m_work(p->m_db);
            p->m_db.CommitTrans();
        } catch (const CDaoException& e) {
            ADD_FAILURE() << "the other program's work failed: " << e.message().toStdString();
            p->m_db.Rollback();
        }
        return 1; // try again: the lock is free now
    }

    CDaoDatabase m_db;
    CDaoDatabase* m_waiter = nullptr;
    Work m_work;
    bool m_ran = false;
};
