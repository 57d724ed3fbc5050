#pragma once

#include <QString>

struct sqlite3;

// SQL functions that the stored statements use, registered on every
// connection: Mid, Len and Instr count characters from 1, Val reads a text's
// leading number and Str writes a number as below. iif, Trim and RTrim are
// the database's own.
void RegisterSqlTextFunctions(sqlite3* db);

// The same rules as plain functions, for callers outside SQL and for tests.
namespace SqlText {
// Leading number of a text: blanks are skipped, a sign, digits, a point and
// an exponent (E or D) are read up to the first other character; &H and &O
// prefixes read hexadecimal and octal integers. 0 when nothing is read.
double Val(const QString& text);
// A number as text with a leading blank for positive numbers and zero, and
// without the zero before a decimal point (" 12", "-1.5", " .5").
QString Str(double value);
} // namespace SqlText
