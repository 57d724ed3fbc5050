#pragma once

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>
#include <QScreen>

// Saves a picture of the whole screen as <name>.png when KV_TEST_SHOTS names
// a folder: on a real display (QT_QPA_PLATFORM=xcb) the windows, menus and
// message boxes as the user sees them.
inline void KvScreenShot(const char* name)
{
    const QString folder = qEnvironmentVariable("KV_TEST_SHOTS");
    if (folder.isEmpty())
        return;
    // A popup or a box just shown is painted in the next passes of the loop.
    QElapsedTimer painted;
    painted.start();
    while (painted.elapsed() < 300)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        screen->grabWindow(0).save(QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
}
