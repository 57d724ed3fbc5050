#pragma once

#include <QDir>
#include <QString>

// Makes the directory that was current at construction current again when
// it goes out of scope.
class CurrentDirGuard
{
public:
    CurrentDirGuard() : m_dir(QDir::currentPath()) {}
    ~CurrentDirGuard() { QDir::setCurrent(m_dir); }
    CurrentDirGuard(const CurrentDirGuard&) = delete;
    CurrentDirGuard& operator=(const CurrentDirGuard&) = delete;

private:
    QString m_dir;
};
