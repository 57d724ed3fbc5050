#pragma once

#include "report/editor/kvar_hit_test.h"
#include "report/editor/kvar_pane_geometry.h"
#include "report/engine/kvar_pair.h"

#include <QPoint>
#include <QSize>

class CKvarEditor;

// The mouse in one report pane: selecting cells, rows, columns and several
// areas, text inside the current cell, dragging row and column borders and
// scrolling while the button is held outside the cells. The pane passes its
// place and client size with every event (the geometry is taken anew, as
// the panes scroll) and logical (scrolled) points; it runs the auto-scroll
// timer while IsCaptured() and calls Tick on it.
class CKvarPaneMouse
{
public:
    explicit CKvarPaneMouse(CKvarEditor& editor) : m_editor(editor) {}

    // Without the button: the hit kind under the point, for the cursor.
    int Hover(KvarPanePlace place, QSize client, QPoint point);
    // A left-button press; true when the pane captures the mouse (and runs
    // the timer) until Release.
    bool Press(KvarPanePlace place, QSize client, QPoint point, bool shift, bool ctrl);
    // The pointer moved with the button held.
    void Move(KvarPanePlace place, QSize client, QPoint point);
    // The auto-scroll timer: the drag again at the last point.
    void Tick(KvarPanePlace place, QSize client);
    void Release(KvarPanePlace place, QSize client);
    // The drag ends without its result (the grab or the focus was lost, a
    // dialog opened): a dragged border keeps its size.
    void Cancel();

    bool IsCaptured() const { return m_captured; }
    int HitKind() const { return m_kind; }
    KvarPair Hit() const { return m_hit; }
    QPoint LastPoint() const { return m_last; }

private:
    void SelectByClick(const CKvarPaneGeometry& pane, QPoint point, bool shift, bool ctrl);
    void DragSelect(KvarPanePlace place, QSize client, QPoint point);
    void AutoScroll(KvarPanePlace place, QSize client, KvarPair at);
    void MoveBorder(const CKvarPaneGeometry& pane, QPoint point);
    bool IsBorderDrag() const { return m_kind == kHitBorder || m_kind == kHitHiddenBorder; }

    CKvarEditor& m_editor;
    bool m_captured = false;
    int m_kind = kHitNone;
    KvarPair m_hit{0, 0};
    int m_grabOffset = 0;
    QPoint m_last;
};
