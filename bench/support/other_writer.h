#pragma once

#include <QString>

#include <sqlite3.h>

#include <cstdio>

// Another program writing to the book between two opens, so that the next
// open finds the file changed and reads it again: one row of a table of its
// own, counted up in a transaction of its own.
class OtherWriter
{
public:
    explicit OtherWriter(const QString& book)
    {
        if (sqlite3_open_v2(book.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            return;
        sqlite3_busy_timeout(m_db, 5000);
        m_ok = Run("Create Table If Not Exists BenchOtherWrites (n Integer)")
               && Run("Insert Into BenchOtherWrites Select 0 Where Not Exists (Select 1 From BenchOtherWrites)");
    }
    ~OtherWriter() { sqlite3_close(m_db); }
    OtherWriter(const OtherWriter&) = delete;
    OtherWriter& operator=(const OtherWriter&) = delete;

    void Write()
    {
        if (m_ok && !Run("Update BenchOtherWrites Set n = n + 1")) {
            std::fprintf(stderr, "the other program's write failed: %s\n", sqlite3_errmsg(m_db));
            m_ok = false;
        }
    }
    bool Ok() const { return m_ok; }

private:
    bool Run(const char* sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

    sqlite3* m_db = nullptr;
    bool m_ok = false;
};
