#pragma once

#include <QString>
#include <QVariantList>

class CDaoDatabase;

// Statement pieces for hierarchical codes. A code enters a statement only as
// a bound value and only after KvIsSafeCode accepted it; a subtree is selected
// by a prefix test, never by a pattern built from a code.

// True when code is a hierarchical code of digits and separators, or empty
// (the root of the catalogue).
bool KvIsSafeCode(const QString& code, const QString& separator);

// Raises CDaoException ("代码“…”不合适！") unless KvIsSafeCode accepts code.
void KvRequireSafeCode(const QString& code, const QString& separator);

// The condition for the texts of column that begin with prefix (not empty):
// "column >= ? And column < ? And substr(column, 1, length(?)) = ?". The
// range lets the engine use an index on the column; the substr test is the
// exact one. Appends its values to params.
QString KvPrefixCondition(const QString& column, const QString& prefix, QVariantList* params);

// The condition for code and every code below it on column:
// "(column = ? Or (<prefix condition for code + separator>))"; appends its
// values to params. Raises CDaoException for a code that is not safe.
QString KvSubtreeCondition(const QString& column, const QString& code, const QString& separator,
                           QVariantList* params);

// The same rows, the condition led by the range that holds them:
// "(column >= ? And column < ? And <KvSubtreeCondition>)", which an index
// on the column serves (no range for an empty code or a letter separator).
// Meant for a catalogue's own code column; on the bill lines another
// indexed range (the months) serves better, and the engine could prefer
// this one to it.
QString KvRangedSubtreeCondition(const QString& column, const QString& code, const QString& separator,
                                 QVariantList* params);

// Moves the references of a subtree to a new code: in table, every row whose
// column holds oldCode or a code below it gets newCode followed by the rest
// of its old code. andCondition (without "And", values in andParams) narrows
// the rows further. Runs with failure on error; returns the rows changed.
int KvRenameCodeReferences(CDaoDatabase* db, const QString& table, const QString& column, const QString& newCode,
                           const QString& oldCode, const QString& separator, const QString& andCondition = {},
                           const QVariantList& andParams = {});
