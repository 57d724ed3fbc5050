#pragma once

#include <QByteArray>
#include <QString>

namespace FileBytes {

// What a read saw of the file at its path itself, so that a write that
// follows at once need not look again (CFileReplacement::Open).
struct Look
{
    bool plain = false; // a regular file, not reached through a link
    unsigned mode = 0;  // its type and permission bits
    unsigned owner = 0; // its owner's user id
};

// The whole file at path into *bytes, in as few system calls as the system
// allows (on Linux: open, size, one read, close); false when it cannot be
// opened or read.
bool Read(const QString& path, QByteArray* bytes);
// The same, and *look filled from the read's own look at the file; a link
// is read through to its target and leaves look->plain false.
bool Read(const QString& path, QByteArray* bytes, Look* look);

} // namespace FileBytes
