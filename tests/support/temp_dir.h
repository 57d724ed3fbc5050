#pragma once

#include <QString>
#include <QTemporaryDir>

// A temporary folder for one test; removed with its contents at the end.
class TempDir
{
public:
    TempDir();
    QString path() const { return m_dir.path(); }
    // Full path of a file inside the folder.
    QString file(const QString& name) const;
    // Writes bytes to a file inside the folder and returns its path.
    QString write(const QString& name, const QByteArray& bytes) const;

private:
    QTemporaryDir m_dir;
};

// The bytes of a file; empty when it cannot be read.
QByteArray FileContents(const QString& path);
