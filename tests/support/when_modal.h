#pragma once

#include <QApplication>
#include <QTimer>

#include <functional>

// Runs the step once a modal dialog of type T is up (each step is queued
// before the call that opens its dialog).
template <typename T>
void WhenModal(std::function<void(T*)> step, int tries = 200)
{
    QTimer::singleShot(10, [step, tries] {
        if (T* dlg = qobject_cast<T*>(QApplication::activeModalWidget())) {
            step(dlg);
            return;
        }
        if (tries > 0)
            WhenModal<T>(step, tries - 1);
    });
}
