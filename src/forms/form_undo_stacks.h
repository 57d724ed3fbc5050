#pragma once

#include "forms/form_undo_record.h"

#include <QList>

#include <optional>

// The undo and redo stacks of a grid view (last element on top, no limit).
class CFormUndoStacks
{
public:
    // Records a change: `before` is the cell as it was, `now` the same cell
    // after the change. Nothing when the cell did not change or the undo
    // stack's top already is `before`; otherwise `before` goes on top and
    // the redo stack empties. True when it was recorded.
    bool Push(const CFormUndoRecord& before, const CFormUndoRecord& now);

    bool CanUndo() const { return !m_undo.isEmpty(); }
    bool CanRedo() const { return !m_redo.isEmpty(); }
    // Removes and returns the top of a stack.
    std::optional<CFormUndoRecord> TakeUndo();
    std::optional<CFormUndoRecord> TakeRedo();
    // Puts a record on a stack without touching the other one.
    void AddUndo(const CFormUndoRecord& r) { m_undo.append(r); }
    void AddRedo(const CFormUndoRecord& r) { m_redo.append(r); }
    // Empties both stacks. A grid's editor does it after every edit that
    // changes cells without a record of its own
    // (CFormGridEditor::CellsChangedWithoutUndo says when and why).
    void Clear();

    const QList<CFormUndoRecord>& UndoStack() const { return m_undo; }
    const QList<CFormUndoRecord>& RedoStack() const { return m_redo; }

private:
    QList<CFormUndoRecord> m_undo;
    QList<CFormUndoRecord> m_redo;
};
