#pragma once

#include "report/editor/kvar_pane_geometry.h"

#include <QString>

class CKvarEditor;

// What became of typed text.
enum class KvarTypeResult {
    Inserted,
    Ignored, // read-only, no cells, nothing printable, or dropped over a range
    TooLong, // the part would pass the stores' limit: nothing changed (the view beeps)
    Refused, // the cell takes no such value (KvarTyping::RefusesValue): nothing changed, the refusal shown
};

// The keys of a report pane and typing into the edited part of the
// current cell: moves of the current cell and of a range's end (hidden
// rows and columns skipped), caret moves inside the cell, deleting, and
// the undo records of typing (one record while typing goes on in one
// cell). Keys are Qt key codes. It holds no state of its own: any pane
// makes one over the window's editor when it needs it.
class CKvarKeyboard
{
public:
    explicit CKvarKeyboard(CKvarEditor& editor) : m_editor(editor) {}

    // A key pressed; false when it is not one of the pane's keys (it goes
    // on to the window's commands). buttonDown: the mouse button is held.
    bool KeyDown(const CKvarPaneGeometry& pane, int key, bool shift, bool ctrl, bool buttonDown = false);
    // A key released: a selection's format goes to the format bar.
    void KeyUp();
    // Typed text or an input method's commit, inserted at the caret as one
    // step of the typing record.
    KvarTypeResult Type(const CKvarPaneGeometry& pane, const QString& text);

    // Before a key acts: stored areas are dropped and, unless Shift extends
    // a selection, the selection collapses to the current cell.
    void PrepareForKey(const CKvarPaneGeometry& pane, int key, bool shift, bool buttonDown = false);
    // Backspace (backwards) or Delete: a selection is emptied, else one
    // character goes.
    void DeleteKey(const CKvarPaneGeometry& pane, bool forward);
    // Cuts the text selected in the current cell, or empties the edited
    // part of every cell of the current range (stored areas untouched) and
    // leaves the current cell at its top-left; one undo record.
    void DeleteSelection(const CKvarPaneGeometry& pane);
    // The caret one character right (left) in the current cell; false at
    // the end (start), read-only, with Ctrl or over a range.
    bool CaretRight(const CKvarPaneGeometry& pane, bool shift, bool ctrl);
    bool CaretLeft(const CKvarPaneGeometry& pane, bool shift, bool ctrl);
    void HomeEnd(const CKvarPaneGeometry& pane, bool end, bool shift, bool ctrl);
    // PageDown (PageUp): the current row, or with Shift the range's end
    // row, goes a page on and the panes scroll a page; false without target.
    bool MoveByPage(const CKvarPaneGeometry& pane, bool down, bool shift);
    // The row a page move from start reaches; -1 when none.
    int FindPageRow(const CKvarPaneGeometry& pane, bool down, int start) const;

private:
    bool CaretStep(const CKvarPaneGeometry& pane, bool right, bool shift, bool ctrl);
    void RedrawCurrent(const CKvarPaneGeometry& pane);

    CKvarEditor& m_editor;
};
