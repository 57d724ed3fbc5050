#pragma once

#include "report/editor/kvar_char_format.h"
#include "report/engine/kvar_pair.h"
#include "report/engine/kvar_rect.h"

#include <QList>
#include <QString>

#include <functional>

class CKvarDoc;

// Character and number formats over the selection of a document's current
// sheet: the character commands rewrite the inline codes of the edited
// part of each cell, the number format command the cells' pairs. A walk
// over a cell range clips every area to the sheet and visits a cell once
// where areas overlap.
namespace KvarSelectionFormat {

// Calls visit for every cell of the selection's areas (stored ones first,
// the current range last), row by row within an area, each cell once.
void ForEachSelectedCell(const CKvarDoc& doc, const std::function<void(int column, int row)>& visit);

// The undo record of a character-format change, added before it: a range
// keeps every cell text of the block that holds all areas (kind 2), a
// cell its whole text (kind 0).
void RecordFormatUndo(CKvarDoc& doc);

// What applying character attributes did.
enum class ApplyResult {
    Cell,    // the current cell (its text selection or caret) was rewritten
    Range,   // every cell of the selection was rewritten
    Refused, // a part would pass the stores' limit: nothing changed, told
};

// Applies the attributes of the code list (values from state) to the
// edited part: in a range to every cell's whole text, else to the text
// selection or at the caret. A change that would make a part too long for
// the stores is refused for the whole command with a message naming the
// first such cell. The undo record is added first. At the caret,
// *typingAt (when given) is the index typed text goes to.
ApplyResult ApplyFont(CKvarDoc& doc, const KvarCharFormat::State& state, const QString& codes,
                      qsizetype* typingAt = nullptr);

// The current cell's number format and whether every selected cell shares it.
KvarPair GetSelectionNumberFormat(const CKvarDoc& doc, bool* uniform);
// With apply, gives every selected cell the pair and returns the lines
// "column row first second\n" of the old pairs that changed (the text of
// a kind-6 record); without apply, or when nothing changed, "".
QString SetSelectionNumberFormat(CKvarDoc& doc, int first, int second, bool apply);

} // namespace KvarSelectionFormat
