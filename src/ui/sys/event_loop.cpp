#include "event_loop.h"

#include <QCoreApplication>

void KvUseOwnEventLoop()
{
    // GLib's loop is woken by a write to its wake-up file for every event
    // posted; Qt's own loop writes once until it has run what was posted.
    // Opening a form window posts some sixty events (the layouts, polishes
    // and updates of its new widgets), each a system call on GLib's loop.
    qputenv("QT_NO_GLIB", "1");
    // The desktop's own dialogs (GTK's, under a GTK theme) are run by GLib's
    // loop, which no longer runs: Qt's own dialogs stand in, in Chinese
    // through Qt's translations as the program's other dialogs.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
}
