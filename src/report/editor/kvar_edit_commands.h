#pragma once

#include <QString>

class CKvarEditor;
class CKvarPaneGeometry;
class CKvarUndoEntry;

// The report window's clipboard and undo commands over its editor, without
// the clipboard itself: what copying the selection gives, what a paste
// writes, undo and redo of every kind of record. Each leaves the selection
// collapsed to the current cell and asks the window to repaint.
class CKvarEditCommands
{
public:
    explicit CKvarEditCommands(CKvarEditor& editor);

    // What a copy gives: the visible texts for the clipboard and, for a
    // range, the same texts with their format codes.
    struct Copied
    {
        QString text;
        QString withCodes;
        bool range = false;
    };
    // The selection's copy: a range row by row (TAB between cells, a line
    // feed after every row) or the text selected in the current cell.
    // False without a selection, over several areas or for an empty text.
    bool Copy(Copied* out);
    // Removes what a copy took: the selected text (kind-0 record) or the
    // edited part of the range's cells (kind-2 record).
    void DeleteSelection(const CKvarPaneGeometry& pane);
    // Pastes clipboard text at the current cell. When it is the copy
    // buffer's text without codes the buffer (with its codes) is pasted;
    // otherwise the buffer is emptied and the text, cleaned as text from
    // another program, is pasted. False when nothing changed (a range
    // selected only collapses; a cell that would grow past the limit
    // refuses the whole paste with a message). A block writes what fits;
    // one message after it names what it left out: its rows and columns
    // beyond the sheet's edge and, for child-table values, the cells whose
    // mother text shows (their values stay).
    bool Paste(const CKvarPaneGeometry& pane, const QString& clipboardText, QString& copyBuffer);
    // Undoes (or redoes) the newest record; false when there was none.
    bool UndoRedo(const CKvarPaneGeometry& pane, bool undo);

    // Text from another program as a paste takes it: CR LF and a lone CR end
    // a row; every other character below 0x20 but TAB and LF is dropped.
    static QString CleanForeignText(const QString& text);

private:
    // Collapses the selection to the current cell and keeps it in view.
    void Collapse(const CKvarPaneGeometry& pane);
    void UndoCellText(const CKvarPaneGeometry& pane, const CKvarUndoEntry& entry, bool undo, bool stateChanged);
    void UndoTextBlock(const CKvarUndoEntry& entry, bool undo);
    void UndoLayout(const CKvarUndoEntry& entry, bool undo);
    void UndoNumberFormats(const CKvarUndoEntry& entry, bool undo);
    bool UndoSnapshot(const CKvarUndoEntry& entry, bool undo);
    bool PasteCell(const CKvarPaneGeometry& pane, const QString& text);
    // *leftOutNote: the message naming what was left out, empty for none.
    bool PasteBlock(const QString& text, QString* leftOutNote);

    CKvarEditor& m_editor;
};
