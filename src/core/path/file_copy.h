#pragma once

#include <QString>

// Copies a file over another, byte for byte. The target is replaced only
// once the whole copy is written, so a failed copy leaves it as it was.
// False when the source cannot be read or the target cannot be written.
bool CopyFileReplacing(const QString& source, const QString& target);
