#pragma once

#include <QIODevice>
#include <QString>

// Field-wise reading and writing of delimited text files in GBK.

// Reads one field: separator characters are skipped while the field is
// still empty and end it once it holds something (that separator is
// consumed). False when the field ended at a separator; true at the end of
// the device, out then holding what was read since the last field (possibly
// nothing). Consecutive separators never yield an empty field.
bool ReadTextField(QIODevice& f, QString& out, const QString& separators);

// Writes the text followed by the separator.
void WriteTextField(QIODevice& f, const QString& text, const QString& separator);
