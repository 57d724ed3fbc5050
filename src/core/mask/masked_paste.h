#pragma once

#include <QString>

// A paste into a field with an input mask, and a refused keystroke, as the
// user is told of them. A text field takes the head of a paste that fits
// its length; any other field takes a paste whole or not at all, so no
// character of it is silently dropped.
namespace MaskedPaste {

enum class Outcome {
    Whole,   // the paste goes in as it is
    Cut,     // a text field takes the head that fits (possibly empty)
    Refused, // the mask refuses a character of it: nothing goes in
};

struct Fit
{
    Outcome outcome = Outcome::Whole;
    QString text;       // what goes in
    int refusedAt = -1; // Refused: the first character of the paste the mask refuses (-1: not found)
};

// The paste put into current at caret (current is the text with any
// selection already taken out). maxChars is the field's own length in
// characters, beside the mask's limit (<= 0: none).
Fit FitText(const QString& pasted, const QString& current, int caret, const QString& mask, int limit, int limit2,
            int maxChars = -1);

// The message of a paste that was cut or refused.
QString CutMessage(const QString& pasted, const Fit& fit);
QString RefusedMessage(const QString& pasted, const Fit& fit);

// The note that names a typed text the field refused: its characters, or
// the field being full.
QString RefusedKeyNote(const QString& typed, const QString& current, int caret, const QString& mask, int limit2);

} // namespace MaskedPaste
