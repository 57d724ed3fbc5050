#pragma once

#include <QChar>
#include <QString>

// Fields of a separated text. A quote character switches between inside and
// outside a quoted stretch; separators inside one do not count. A quote of
// QChar() (0) means no quoting.

// 1 + the number of separators outside quotes; the empty text has one field.
int CountFields(const QString& text, QChar separator, QChar quote = QChar());

// Field n (from 0), quote characters kept; empty text when there is none.
QString GetField(const QString& text, int n, QChar separator, QChar quote = QChar());
