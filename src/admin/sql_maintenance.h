#pragma once

#include <QString>

class CKvApp;
class IAdminHost;

// The administrator's SQL on the open year file: one statement at a time,
// run inside a transaction that the user commits or rolls back after
// seeing that it ran. The statement stays inside the year file: it may
// read, write and change tables, but never attach another file, vacuum,
// run a PRAGMA, control the transaction or load an extension. A failure is
// rolled back and its text shown; a committed statement is logged.
class CSqlMaintenance
{
public:
    enum class Result { Committed, RolledBack, Failed };

    CSqlMaintenance(CKvApp& app, IAdminHost& host);

    Result Run(const QString& sql);

    // Statement files: read in UTF-8 or else GBK, CR LF read as LF;
    // written in GBK with LF line ends. False when the file cannot be read
    // or written.
    static bool ReadFile(const QString& path, QString& text);
    static bool WriteFile(const QString& path, const QString& text);

private:
    CKvApp& m_app;
    IAdminHost& m_host;
};
