#pragma once

#include <QString>

class CKvApp;

// The administrator's SQL on the open year file: one statement at a time.
// A statement that only reads runs outside any transaction; one that writes
// runs inside a transaction that the user commits or rolls back after
// seeing that it ran, and is asked about only when it changed something
// (other programs cannot save meanwhile, and the question says so). The
// statement stays inside the year file: it may read, write and change
// tables, but never attach another file, vacuum, run a PRAGMA, control the
// transaction or load an extension. It runs within a large work budget and
// the wait popup's cancel stops it. A failure is rolled back and its text
// shown; a committed statement is logged.
class CSqlMaintenance
{
public:
    enum class Result { Committed, RolledBack, Unchanged, Failed };

    explicit CSqlMaintenance(CKvApp& app);

    Result Run(const QString& sql);
    // Tests give a small work budget (engine steps); 0 keeps the policy's.
    void SetWorkBudget(qint64 steps) { m_workBudget = steps; }

    // Statement files: read in UTF-8 or else GBK, CR LF read as LF;
    // written in GBK with LF line ends. False when the file cannot be read
    // or written.
    static bool ReadFile(const QString& path, QString& text);
    static bool WriteFile(const QString& path, const QString& text);

private:
    CKvApp& m_app;
    qint64 m_workBudget = 0;
};
