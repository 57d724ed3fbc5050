/*
 * Builds paths inside a temporary folder and writes or reads whole files in one call.
 */
#include "temp_dir.h"

#include <QDir>
#include <QFile>

TempDir::TempDir() = default;

QString TempDir::file(const QString& name) const
{
    return QDir(m_dir.path()).filePath(name);
}

QString TempDir::write(const QString& name, const QByteArray& bytes) const
{
    const QString p = file(name);
    QFile f(p);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    // Returning closes f, so the bytes are flushed before the caller opens the path.
    return p;
}

QByteArray FileContents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
