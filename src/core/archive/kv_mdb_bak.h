#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class CDaoDatabase;
class CTableDumpReader;
class CTableDumpWriter;

// Writes every row of every plain table of a database into a table-dump
// archive file, and reads such a file back: its signature, its header, or
// the whole content into a rebuilt database.
//
// The archive holds no table definitions: a rebuild lets the table creator
// make the tables of an empty database and inserts the archive's rows into
// them. The table and column list of every table record is checked against
// those tables and the rows are bound as values, so an archive from
// elsewhere cannot run SQL of its own. An archive that names a table twice,
// or lacks a table it must hold, is refused. The rebuilt database is copied
// into the old file through the engine only when every row went in (and the
// caller accepted it); otherwise the old file stays as it was. The file is
// never renamed or deleted, so another program's connection to it stays
// valid.
class CKvMDBBak
{
public:
    // Makes the tables of a new empty database.
    using TableCreator = std::function<void(CDaoDatabase*)>;
    // Looks at the rebuilt database before it replaces the old content;
    // false keeps the old content.
    using RebuiltCheck = std::function<bool(CDaoDatabase* rebuilt)>;

    enum LoadMode {
        SignatureOnly = 0,   // the signature test only
        HeaderOnly = 1,      // the header, with software number and year checked
        Restore = 2,         // checked header, table-count question, rebuild
        RestoreUnchecked = 3 // header unchecked, rebuild without the question
    };

    // Every text empty, no database; enough for the signature test.
    CKvMDBBak();
    // The header for writing from the application's session (file name of
    // the database, software number, year, unit name, operator and the local
    // time). The database is not owned. Without a table creator a rebuild
    // uses the application's year-file tables, and the archive must hold
    // each of the framework's tables.
    explicit CKvMDBBak(CDaoDatabase* db, TableCreator createTables = {});

    // The tables a rebuild requires of the archive.
    void SetRequiredTables(const QStringList& tables) { m_requiredTables = tables; }
    // Runs before a rebuilt database replaces the old content.
    void SetRebuiltCheck(RebuiltCheck check) { m_rebuiltCheck = std::move(check); }

    // Writes the archive of the database to the path; a file already there
    // is replaced only when the whole archive was written.
    bool SaveArchive(const QString& path);
    // Reads the file in one of the load modes. Modes 1 and 2 accept only
    // this program's software number and the year this object holds (the
    // session's year from construction). After a rebuild the database
    // object is open on the new file.
    bool LoadArchive(const QString& path, int mode);

    // The tables an archive holds, in archive order: every plain table in the
    // order the database lists them, with SysTab, SysCsTab and KvReportSQL
    // moved to the front in that order.
    bool ListTables(QStringList& names);

    // Header: values for writing from construction, the file's values after
    // a successful read of modes 1 to 3.
    QString m_sSign;      // the nine signature characters
    QString m_sSignRead;  // the signature as read
    QString m_sFileName;  // the database's file name
    qint32 m_nSoftNo = 0; // software number
    qint32 m_nYear = 0;
    QString m_sUnitName;
    QString m_sOperator;  // "name(number)"
    QString m_sTime;      // "%d年%d月%d\t日%d时%d分"

protected:
    bool WriteArchive(CTableDumpWriter& ar);
    bool WriteTable(const QString& table, CTableDumpWriter& ar);
    bool ReadArchive(int mode, CTableDumpReader& ar);
    // Restores one table record; its table's name goes to restored.
    bool RestoreTable(CTableDumpReader& ar, CDaoDatabase* target, QString* restored = nullptr);

private:
    bool Rebuild(CTableDumpReader& ar, qint32 tableCount);
    // The tables of the archive match what it must hold; shows why not.
    bool CheckTables(const QStringList& restored) const;

    CDaoDatabase* m_pDB = nullptr;
    TableCreator m_createTables;
    QStringList m_requiredTables;
    RebuiltCheck m_rebuiltCheck;
};
