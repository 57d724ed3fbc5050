#pragma once

#include "ui/dialog/calculator_runner.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QString>
#include <QWidget>

namespace UiTest {

// Sends a key press (and its release) to a widget the way the keyboard does;
// unhandled presses travel up to the parents.
inline bool Key(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
    return press.isAccepted();
}

// Types the characters of a text, one key press each.
inline void Type(QWidget* w, const QString& text)
{
    for (QChar c : text) {
        const int key = c.isLetter() ? int(c.toUpper().unicode()) : int(c.unicode());
        Key(w, key, Qt::NoModifier, QString(c));
    }
}

// A click of the left button at a point of the widget: its press and its
// release.
inline void Click(QWidget* w, const QPoint& at)
{
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
}

// Replaces the calculator while it lives and records the calls.
struct CalculatorSpy
{
    explicit CalculatorSpy(bool send = false, QString sendResult = QString())
    {
        previous = SetCalculatorRunner([this, send, sendResult](bool canSend, const QString& expr, QString* result) {
            ++calls;
            lastCanSend = canSend;
            lastExpression = expr;
            if (send && result)
                *result = sendResult;
            return send;
        });
    }
    ~CalculatorSpy() { SetCalculatorRunner(previous); }

    CalculatorRunner previous;
    int calls = 0;
    bool lastCanSend = false;
    QString lastExpression;
};

} // namespace UiTest
