#pragma once

#include <QString>

#include <functional>

class CDaoDatabase;

// What one compaction did. sizeAfter equals sizeBefore when the rebuilt
// copy was not smaller and the file was kept.
struct CompactResult
{
    QString path;         // the compacted file
    QString error;        // empty when the compaction went through
    qint64 sizeBefore = 0;
    qint64 sizeAfter = 0;
    bool replaced = false; // the file was replaced by its smaller copy
    bool reopened = false; // the connection is open on the path again
};

// Compacts the database file behind an open connection: the connection is
// closed, a fresh file "<path>_kvCopy" beside it gets the tables and then the
// rows of every table (CopyDatabaseTables), and when that worked and the
// copy is smaller it takes the file's place in one atomic rename. On any
// failure the file stays as it was and the copy is removed. In every case the
// connection is opened on the path again without creating anything.
class CFileCompactor
{
public:
    using CreateTables = std::function<void(CDaoDatabase*)>;
    // Replaces `to` by `from` in one step; false on failure.
    using Rename = std::function<bool(const QString& from, const QString& to)>;

    CFileCompactor(CDaoDatabase* connection, CreateTables createTables);

    // Tests put a failing rename in place.
    void SetRename(Rename rename) { m_rename = std::move(rename); }

    CompactResult Run();

    static QString CopyPath(const QString& path) { return path + QStringLiteral("_kvCopy"); }
    // The size lines of the success message: before, after, difference.
    static QString SizeText(qint64 before, qint64 after);
    // The default rename: atomic replacement of the target.
    static bool ReplaceFile(const QString& from, const QString& to);

private:
    QString BuildCopy(const QString& path, const QString& copy);

    CDaoDatabase* m_db;
    CreateTables m_createTables;
    Rename m_rename;
};
