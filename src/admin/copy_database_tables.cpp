/*
 * Copies one database file's rows into the same-named tables of another. The source is opened and
 * its table names are read before the target is touched, and one transaction then spans all
 * tables. Each failure returns at once with its message, and an empty text means the commit went
 * through.
 */
#include "admin/copy_database_tables.h"

#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "core/db/kv_dbset.h"

#include <QFileInfo>

namespace {

QString OpenFailed(const QString& path)
{
    return QStringLiteral("打开 “%1” 失败！").arg(path);
}

// The engine keeps its own bookkeeping in tables named "sqlite_...".
bool IsEngineTable(const QString& name)
{
    return name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive);
}

} // namespace

QString CopyDatabaseTables(const QString& sourcePath, const QString& targetPath)
{
    CDaoDatabase source;
    CDaoDatabase target;
    QStringList tables;
    try {
        source.Open(sourcePath);
        tables = source.GetTableNames();
    } catch (const CDaoException&) {
        return OpenFailed(sourcePath);
    }
    // Tested ahead of Open so that a missing target gets its own message; a folder at that path is
    // turned away as well.
    if (!QFileInfo(targetPath).isFile())
        return QStringLiteral("“%1” 不存在！").arg(targetPath);
    try {
        target.Open(targetPath);
    } catch (const CDaoException&) {
        return OpenFailed(targetPath);
    }

    try {
        CDaoTransaction tr(&target, true);
        for (const QString& table : tables) {
            if (IsEngineTable(table))
                continue;
            bool copied = false;
            // Caught here so that the message names the table; the outer handler would report the
            // target file instead.
            try {
                copied = DaoCopyTableRows(&source, &target, table);
            } catch (const CDaoException&) {
                copied = false;
            }
            // Returning without Commit also discards the rows of the tables copied before this
            // one.
            if (!copied)
                return QStringLiteral("拷贝表 “%1” 失败！").arg(table);
        }
        tr.Commit();
    } catch (const CDaoException&) {
        // The write lock could not be taken or the commit failed.
        return OpenFailed(targetPath);
    }
    return QString();
}
