#pragma once

#include <QByteArray>
#include <QString>

namespace FileBytes {

// The whole file at path into *bytes, in as few system calls as the system
// allows (on Linux: open, size, one read, close); false when it cannot be
// opened or read.
bool Read(const QString& path, QByteArray* bytes);

} // namespace FileBytes
