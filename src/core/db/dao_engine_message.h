#pragma once

#include <QString>

struct sqlite3;

// The user's text for an engine failure on a connection, in the program's
// words and without the statement: a busy, read-only, full or damaged file
// names the file; a missing table or column, a value the column's type
// cannot take and a text wider than its column name the table and the
// column. The statement (when known) only helps find the table a missing
// column belongs to. A failure outside these cases (a statement the user
// typed with a syntax error, say) keeps the engine's own text.
QString DaoEngineMessage(sqlite3* db, int code, const QString& sql = QString());
