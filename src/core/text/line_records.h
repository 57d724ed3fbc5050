#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Splits a clipboard text of records whose fields each end with a line
// feed into records of fieldCount fields. Records are read while more than
// one character is left; a field missing its line feed takes the rest of
// the text, and fields past the end are empty.
QList<QStringList> SplitLineRecords(const QString& text, int fieldCount);
