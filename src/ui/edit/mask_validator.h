#pragma once

#include <QString>
#include <QValidator>

// Validator of a masked edit: a text is acceptable while the input mask
// allows it as it is being typed (IsValidInput on the whole text), and
// intermediate when it is an allowed text with one more character typed at
// its end that only the next keystrokes complete (a hierarchical code
// ending in its separator); anything else is refused, so a keystroke or a
// paste that would break the mask leaves the text as it was.
class CMaskValidator : public QValidator
{
public:
    explicit CMaskValidator(QObject* parent = nullptr) : QValidator(parent) {}

    void SetMask(const QString& mask, int limit, int limit2);
    // Whether the mask allows the whole text.
    bool IsAllowed(const QString& text) const;
    // Whether the text is an allowed one with a last character the mask
    // accepts while it is typed at the end.
    bool IsBeingTyped(const QString& text) const;

    State validate(QString& input, int& pos) const override;

private:
    QString m_sMask;
    int m_nLimit = -1;
    int m_nLimit2 = -1;
};
