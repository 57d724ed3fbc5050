#pragma once

#include <QString>

// What the archive's writer and reader share inside this folder.
namespace KvMDBBakSupport {

// A table of the database's own (not one of the engine's system tables).
inline bool IsPlainTable(const QString& name)
{
    return !name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive);
}

// The standard reports of a file that cannot be created, saved or opened.
inline QString InvalidFileName() { return QStringLiteral("无效的文件名。"); }
inline QString FailedToSave() { return QStringLiteral("未能保存文档。"); }
inline QString FailedToOpen() { return QStringLiteral("未能打开文档。"); }

} // namespace KvMDBBakSupport
