/*
 * Keeps the main window in a QPointer, which becomes null when the window is destroyed.
 */
#include "ui/frame/main_window_ref.h"

#include <QPointer>
#include <QWidget>

namespace {
QPointer<QWidget> g_mainWindow;
} // namespace

QWidget* KvMainWindow()
{
    return g_mainWindow.data();
}

void SetKvMainWindow(QWidget* window)
{
    g_mainWindow = window;
}
