/*
 * Keeps the history of cell edits as two lists worked from their ends.
 */
#include "forms/form_undo_stacks.h"

bool CFormUndoStacks::Push(const CFormUndoRecord& before, const CFormUndoRecord& now)
{
    if (now == before)
        return false;
    // Repeated edits from the same starting state share one undo step.
    if (!m_undo.isEmpty() && m_undo.last() == before)
        return false;
    m_undo.append(before);
    // The redo steps led on from a state this edit has replaced.
    m_redo.clear();
    return true;
}

std::optional<CFormUndoRecord> CFormUndoStacks::TakeUndo()
{
    if (m_undo.isEmpty())
        return std::nullopt;
    return m_undo.takeLast();
}

std::optional<CFormUndoRecord> CFormUndoStacks::TakeRedo()
{
    if (m_redo.isEmpty())
        return std::nullopt;
    return m_redo.takeLast();
}

void CFormUndoStacks::Clear()
{
    m_undo.clear();
    m_redo.clear();
}
