#pragma once

#include <QString>
#include <QtGlobal>

class CDaoDatabase;

// Whole-database copies through the engine's online backup.
//
// DaoCopyDatabase replaces everything the target holds by the source's
// content inside the target's own file, under the engine's write lock on it:
// the file is never renamed or deleted, so a connection another program
// holds on it stays valid and sees the new content at its next statement,
// and a copy that fails half-way is rolled back by the engine, leaving the
// target as it was. While another program reads or writes the target the
// copy waits a few seconds and then fails with the busy message. Neither
// database may be inside a transaction of this program.
void DaoCopyDatabase(CDaoDatabase* source, CDaoDatabase* target);

// Writes a consistent copy of an open database into a file at path (taken
// at one moment, whatever other programs write meanwhile). A file already
// there is replaced only when the copy is whole. Failures raise
// CDaoException.
void DaoSaveCopy(CDaoDatabase* source, const QString& path);

// Content brought in whole (a restore, an import) gets a fresh identity,
// drawn into the database that is about to be copied in: whoever read the
// file before can tell its content was replaced, whatever the new content
// holds. 0 is a file no such copy ever replaced.
void DaoDrawContentIdentity(CDaoDatabase* db);
qint64 DaoContentIdentity(CDaoDatabase* db);
