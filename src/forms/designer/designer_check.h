#pragma once

#include <QString>

// The outcome of a designer dialog's input check: empty text when it
// passed, else the message and the id of the control to focus (0: none).
struct CDesignerCheck
{
    QString text;
    int control = 0;
    bool Passed() const { return text.isEmpty(); }
    static CDesignerCheck Fail(const QString& text, int control = 0) { return {text, control}; }
};
