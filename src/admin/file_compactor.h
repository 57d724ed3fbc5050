#pragma once

#include <QString>

class CDaoDatabase;

// What one compaction did. sizeAfter equals sizeBefore when nothing could be
// given back.
struct CompactResult
{
    QString path;         // the compacted file
    QString error;        // empty when the compaction went through
    qint64 sizeBefore = 0;
    qint64 sizeAfter = 0;
};

// Compacts the database file behind an open connection inside the engine
// (VACUUM): the file is rebuilt in place under the engine's write lock, so a
// connection another program holds on the same file sees the rebuilt file and
// loses nothing, and a compaction cut short leaves the file as it was (the
// engine's journal rolls it back). While another program reads or writes the
// file the compaction waits a few seconds and then fails with the engine's
// busy message; the connection stays open in every case.
class CFileCompactor
{
public:
    explicit CFileCompactor(CDaoDatabase* connection);

    CompactResult Run();

    // The size lines of the success message: before, after, difference.
    static QString SizeText(qint64 before, qint64 after);

private:
    CDaoDatabase* m_db;
};
