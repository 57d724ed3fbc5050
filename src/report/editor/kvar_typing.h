#pragma once

#include "report/engine/kvar_pair.h"

#include <QString>

class CKvarDoc;

// Where text typed at the caret goes once a character format was put in
// there: the edited part it was made for, its cell, edit state and caret,
// and the index behind the new codes. Any other text or place ignores it.
struct KvarCaretCodes
{
    QString text;
    KvarPair cell{-1, -1};
    int state = -1;
    int caret = -1;
    qsizetype index = -1;
};

// Text edits inside one cell part, at positions that count visible GBK
// widths (a character outside ASCII is two and is never split; format
// codes count nothing), and the limit every stored part keeps.
namespace KvarTyping {

// Puts inserted in at the caret: at 0 behind the leading codes (new text
// takes the first format), above 0 right after the caret's character and
// before the codes that follow it (new text takes the format of the
// character before). The caret is first brought within the text, then
// advanced by the visible width inserted.
void InsertAtCaret(QString& text, const QString& inserted, int& caret);
// Removes one character before (count < 0) or after (count > 0) the
// caret, never a code; nothing at the start (end). The caret goes before
// the removed character; the codes are normalised after. False when
// nothing was removed.
bool DeleteAtCaret(QString& text, int& caret, int count);
// Cuts the visible positions from .. to (either order) out of the text;
// the characters after keep their format. Returns the visible text cut.
QString CutTextRange(QString& text, int from, int to);

// Whether the part text (in the edit state's form: part 0 with its codes,
// later parts behind the leading codes of part 0) keeps the stores' limit
// once written into the cell (ReportCellText::TooLongPart gives the
// limit and ReportCellText::TooLongMessage the refusal). *cell (when
// given) is the whole cell text with the part written, as SetCellText
// would leave it.
bool PartFits(const CKvarDoc& doc, int column, int row, const QString& text, QString* cell = nullptr);

// Whether the part text, typed or put into the cell as its child-table
// value (edit state 3), is refused: a value that is not empty in a cell
// whose mother text shows (ReportCellText::TakesChildValue). The refusal
// is shown; the caller changes nothing, so a value kept there stays.
bool RefusesValue(const CKvarDoc& doc, int column, int row, const QString& part);

// The numbers of the selected cells' edited parts (codes and blanks
// removed; texts that are not numbers and blank cells skipped) joined by
// "+"; empty without a selection.
QString GetCalculatorExpression(const CKvarDoc& doc);

} // namespace KvarTyping
