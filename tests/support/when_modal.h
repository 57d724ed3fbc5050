#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

// Runs the step once a modal dialog of type T is up and active, as a user
// meets it (each step is queued before the call that opens its dialog). A
// dialog closed before its activation arrives would take that activation
// with it, and the window below would be left inactive. A busy machine can
// take seconds to build a dialog, so the wait is long; when it runs out the
// test fails and whatever modal dialog is up is closed, so a missed dialog
// never hangs.
template <typename T>
void WhenModal(std::function<void(T*)> step, QDeadlineTimer deadline = QDeadlineTimer(30000))
{
    QTimer::singleShot(10, [step, deadline] {
        QWidget* modal = QApplication::activeModalWidget();
        if (T* dlg = qobject_cast<T*>(modal); dlg && dlg->isActiveWindow()) {
            step(dlg);
            return;
        }
        if (!deadline.hasExpired()) {
            WhenModal<T>(step, deadline);
            return;
        }
        ADD_FAILURE() << "no modal " << T::staticMetaObject.className() << " came up and became active";
        if (auto* other = qobject_cast<QDialog*>(modal))
            other->reject();
    });
}

// Answers the next file dialog with the path. The name goes straight into the
// dialog's name field: selecting it would be ignored while that field has focus.
inline void ChooseFileWhenAsked(const QString& path)
{
    WhenModal<QFileDialog>([path](QFileDialog* files) {
        if (auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->setText(path);
        else
            files->selectFile(path);
        static_cast<QDialog*>(files)->accept();
    });
}
