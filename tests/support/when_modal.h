#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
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

// While it lives, a modal dialog or question that stays up unanswered for
// about eight seconds fails the test (naming it and its texts) and is
// closed, so a step that meets a dialog it did not expect fails instead of
// hanging the run.
class CModalWatchdog
{
public:
    CModalWatchdog()
    {
        m_timer.setInterval(1000);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            m_seen = modal && modal == m_last ? m_seen + 1 : 0;
            m_last = modal;
            if (m_seen < 8)
                return;
            QStringList texts;
            for (QLabel* label : modal->findChildren<QLabel*>())
                texts << label->text();
            ADD_FAILURE() << "unanswered " << modal->metaObject()->className() << " "
                          << qPrintable(modal->windowTitle()) << ": " << qPrintable(texts.join(QLatin1Char('|')));
            modal->close();
        });
        m_timer.start();
    }

private:
    QTimer m_timer;
    QWidget* m_last = nullptr;
    int m_seen = 0;
};
