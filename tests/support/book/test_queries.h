#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

class CDaoDatabase;

// What a test reads back of a select, as texts to compare.
namespace TestQuery {

// The first column of every row as the program's recordset reads it.
QStringList Texts(CDaoDatabase* db, const QString& sql, const QVariantList& params = {});
// Every column of every row joined by "|": NULL shows as "~", numbers in
// their shortest form.
QStringList Rows(CDaoDatabase* db, const QString& sql, const QVariantList& params = {});

} // namespace TestQuery
