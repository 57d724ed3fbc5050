#pragma once

#include <QList>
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

// A cell of a paste of several cells that did not take its text as pasted:
// its row and column (counted from 0), the text and how it fitted.
struct CellFit
{
    int row = 0;
    int column = 0;
    QString pasted;
    Fit fit;
};

// The one message after a paste of several cells: the first few cells cut
// or refused, each with the message its paste alone would give, and how
// many more there were (empty: every cell took its text whole).
QString CellsMessage(const QList<CellFit>& cells);
// Whether a character of any of the cells was refused (not only cut).
bool AnyRefused(const QList<CellFit>& cells);

// The note that names a typed text the field refused: its characters, or
// the field being full.
QString RefusedKeyNote(const QString& typed, const QString& current, int caret, const QString& mask, int limit2);

} // namespace MaskedPaste
