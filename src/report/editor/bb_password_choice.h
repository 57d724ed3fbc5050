#pragma once

#include <QString>

// The report password dialogs apart from their widgets. A stored password
// is shown by a placeholder the edits' validator refuses, so it is kept or
// replaced whole and never typed. The stored forms are digests
// (COperator::MakePasswordText); a password stored as typed is never kept
// as such: whenever the forms are written it becomes a digest of itself
// (one the digest cannot take is kept as it stands).
class CBbPasswordChoice
{
public:
    static constexpr int kMaxLength = 20;
    // Eight characters outside [0-9A-Za-z].
    static QString Placeholder();
    // The edits' validator pattern.
    static QString Pattern();

    enum class Step {
        Cancel,      // nothing changed: end as cancelled
        RemoveBoth,  // end at once, both passwords removed
        AskTakeOver, // ask the 黄牌警告 question first
        Confirm,     // confirm the new values
    };

    CBbPasswordChoice(const QString& storedRead, const QString& storedWrite);

    // The edits' starting texts.
    QString StartWrite() const;
    QString StartRead() const;

    // What 确认 does with the edits' texts (the question answered yes
    // passes tookOver).
    Step OnConfirm(const QString& writeText, const QString& readText, bool tookOver = false) const;
    // The newly typed values to confirm (empty for an edit not typed anew).
    QString NewValue(const QString& text, bool write) const;

    // The stored forms after the dialog ended with OK on these texts; false
    // when they equal the stored ones (nothing to do).
    bool NewStoredForms(const QString& writeText, const QString& readText, QString* write, QString* read) const;

    // The confirmation check: empty when both match, else the message and
    // the edit for the focus (1045 modify, 1057 read-only).
    static QString ConfirmRefusal(const QString& newWrite, const QString& newRead, const QString& confirmWrite,
                                  const QString& confirmRead, int* focus);

    static QString TakeOverQuestion();
    static QString RememberMessage();

private:
    QString m_read;
    QString m_write;
};
