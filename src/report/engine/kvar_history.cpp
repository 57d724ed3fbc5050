/*
 * Keeps undo and redo records as stacks with the newest last, beside two stacks of whole-sheet
 * snapshots. Nothing but order ties a snapshot to its rows-and-columns record, so adding or
 * popping such a record must go with AddSnapshot or SwapSnapshot.
 */
#include "report/engine/kvar_history.h"

void CKvarHistory::Add(const CKvarUndoEntry& entry, bool toUndo, bool clearRedo)
{
    if (toUndo && clearRedo) {
        m_redo.clear();
        m_redoSnapshots.clear();
    }
    if (!toUndo) {
        m_redo.append(entry);
        return;
    }
    // Room is made before the append, so the list never passes 20 entries. The oldest record's
    // snapshot is the first one, and leaving it behind would shift the pairing of all later ones.
    while (m_undo.size() >= kUndoLimit) {
        const CKvarUndoEntry oldest = m_undo.takeFirst();
        if (oldest.nKind == KvarUndoRowsColumns && !m_undoSnapshots.isEmpty())
            m_undoSnapshots.removeFirst();
    }
    m_undo.append(entry);
}

bool CKvarHistory::Pop(CKvarUndoEntry* out, bool fromUndo)
{
    QList<CKvarUndoEntry>& list = fromUndo ? m_undo : m_redo;
    if (list.isEmpty())
        return false;
    *out = list.takeLast();
    return true;
}

void CKvarHistory::CloseTyping()
{
    // With the kind changed, IsTypingAt answers false even for the same cell.
    if (!m_undo.isEmpty() && m_undo.last().nKind == KvarUndoTyping)
        m_undo.last().nKind = KvarUndoTypingClosed;
}

bool CKvarHistory::IsTypingAt(int column, int row, int editState) const
{
    if (m_undo.isEmpty())
        return false;
    const CKvarUndoEntry& last = m_undo.last();
    return last.nKind == KvarUndoTyping && last.nColumn == column && last.nRow == row && last.nEditState == editState;
}

void CKvarHistory::AddSnapshot(CKvarData sheet)
{
    m_undoSnapshots.append(std::move(sheet));
}

bool CKvarHistory::SwapSnapshot(bool fromUndo, const CKvarData& present, CKvarData* out)
{
    QList<CKvarData>& from = fromUndo ? m_undoSnapshots : m_redoSnapshots;
    QList<CKvarData>& to = fromUndo ? m_redoSnapshots : m_undoSnapshots;
    if (from.isEmpty())
        return false;
    *out = from.takeLast();
    to.append(present);
    return true;
}

void CKvarHistory::Clear()
{
    m_undo.clear();
    m_redo.clear();
    m_undoSnapshots.clear();
    m_redoSnapshots.clear();
}
