#pragma once

#include <QString>

// The kinds of change a report undo record stands for, and what its text
// holds.
enum KvarUndoKind {
    KvarUndoTypingClosed = 0,  // typing, closed: further typing starts a new record
    KvarUndoTyping = 1,        // typing still going on in one cell
    KvarUndoTexts = 2,         // a block of cell texts (delete, cut, paste, ...): a text block
    KvarUndoSizes = 3,         // column widths and row heights: size lines
    KvarUndoAlign = 4,         // alignments and spans: alignment lines
    KvarUndoLines = 5,         // lines and backgrounds: line lines
    KvarUndoNumFormats = 6,    // number formats
    KvarUndoRowsColumns = 10,  // rows or columns inserted or deleted: the sheet is a snapshot
    KvarUndoCalculation = 102, // cell values written by a calculation: a text block
    KvarUndoAudit = 103,       // cell texts written by an audit: a text block
};

// One undo or redo record of a report document: where the caret was, the
// edit state it was made in, its kind and what the kind needs to undo it.
class CKvarUndoEntry
{
public:
    int nCaret = 0;
    int nColumn = 0;
    int nRow = 0;
    int nEditState = 0;
    int nKind = KvarUndoTypingClosed;
    QString sText;
};
