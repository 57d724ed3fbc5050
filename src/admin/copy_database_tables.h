#pragma once

#include <QString>

// Copies the rows of every ordinary table of the source database file into
// the tables of the same names in the target, an existing database file.
// The engine's own tables are left out. The target changes in one
// transaction: when a table cannot be copied nothing of the copy stays.
// Returns an empty text when every table was copied, otherwise the message:
//   "打开 “<path>” 失败！"      the source or the target cannot be opened
//   "“<target>” 不存在！"       no file at the target path
//   "拷贝表 “<table>” 失败！"   a table's rows could not be copied (missing
//                               in the target, a column of another kind than
//                               integer, double or text, an engine error);
//                               no table after it is tried.
QString CopyDatabaseTables(const QString& sourcePath, const QString& targetPath);
