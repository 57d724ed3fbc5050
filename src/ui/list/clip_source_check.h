#pragma once

#include <QString>
#include <QStringList>

// Any program can put text under a list's clipboard format, so pasted items
// are taken only from a trusted source: the list's own database, or an
// existing year file (a file named after a year that opens read-only as a
// database with the SYSTAB table).
bool IsAcceptedClipSource(const QString& source, const QString& ownDatabase);

// The default check of one pasted item: a hierarchical code (digits and
// "-" separators, IsClassCodeText), not empty.
bool IsCodeClipItem(const QString& item);
