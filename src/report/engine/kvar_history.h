#pragma once

#include "report/engine/kvar_data.h"
#include "report/engine/kvar_undo_entry.h"

#include <QList>

// A report document's undo and redo records, oldest first, with the
// whole-sheet snapshots of the records that insert or delete rows and
// columns (one per such record of a list, in order).
class CKvarHistory
{
public:
    static constexpr int kUndoLimit = 20;

    const QList<CKvarUndoEntry>& UndoList() const { return m_undo; }
    const QList<CKvarUndoEntry>& RedoList() const { return m_redo; }
    const QList<CKvarData>& UndoSnapshots() const { return m_undoSnapshots; }
    const QList<CKvarData>& RedoSnapshots() const { return m_redoSnapshots; }

    // Stores a record on the undo list (toUndo; at most kUndoLimit, the
    // oldest going with its snapshot) or the redo list; clearRedo with toUndo
    // empties the redo side first.
    void Add(const CKvarUndoEntry& entry, bool toUndo, bool clearRedo);
    // Takes the newest record of a list; false when it is empty.
    bool Pop(CKvarUndoEntry* out, bool fromUndo);
    // The newest record stops being typing in progress.
    void CloseTyping();
    // Whether the newest undo record is typing in progress in the cell and
    // edit state.
    bool IsTypingAt(int column, int row, int editState) const;
    // The snapshot of a rows-and-columns record about to join the undo list.
    void AddSnapshot(CKvarData sheet);
    // Takes the newest snapshot of one side and keeps present on the other;
    // false, nothing changed, when that side has none.
    bool SwapSnapshot(bool fromUndo, const CKvarData& present, CKvarData* out);
    // Forgets every record and snapshot.
    void Clear();

private:
    QList<CKvarUndoEntry> m_undo;
    QList<CKvarUndoEntry> m_redo;
    QList<CKvarData> m_undoSnapshots;
    QList<CKvarData> m_redoSnapshots;
};
