#pragma once

#include <QByteArray>
#include <QStandardPaths>
#include <QTemporaryDir>

// Every test process gets a home folder of its own, so the settings, pictures
// and other files the program keeps under the user's folders never pass from
// one test to another running beside it. Call before the application object
// is made; the folder goes when the returned object does.
inline QTemporaryDir* UseOwnHomeFolder()
{
    auto* home = new QTemporaryDir(QStringLiteral("/tmp/kv-test-home-XXXXXX"));
    if (home->isValid())
        qputenv("HOME", home->path().toLocal8Bit());
    QStandardPaths::setTestModeEnabled(true);
    return home;
}
