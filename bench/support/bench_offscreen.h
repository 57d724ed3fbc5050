#pragma once

#include "ui/sys/event_loop.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Windows are drawn offscreen, as a benchmark has no display. That platform
// warns on stderr each time a window passes its size hints on, which a real
// display takes in silence; the warning is dropped so that no side is timed
// writing it. Every other message goes on as before. The event loop is the
// one main chooses.
inline void BenchUseOffscreenPlatform()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    KvUseOwnEventLoop();
    static QtMessageHandler previous = nullptr;
    previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (type == QtWarningMsg && text == QLatin1String("This plugin does not support propagateSizeHints()"))
            return;
        previous(type, context, text);
    });
}
