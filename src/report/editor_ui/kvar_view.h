#pragma once

#include "report/editor/kvar_pane_geometry.h"
#include "report/editor/kvar_pane_mouse.h"

#include <QAbstractScrollArea>
#include <QTimer>

class CKvarChildFrm;
class CKvarEditor;
class QMenu;

// One pane of a report window: the sheet drawn from its first shown row
// and column, with the column header in the first split row and the row
// header in the first split column. Its scroll bars count columns and
// rows; it paints only in paintEvent and draws the caret and the border
// tracking line itself.
class CKvarView final : public QAbstractScrollArea
{
    Q_OBJECT
public:
    CKvarView(CKvarChildFrm& frame, CKvarEditor& editor, int splitRow, int splitColumn, QWidget* parent = nullptr);

    KvarPanePlace Place() const;
    CKvarPaneGeometry Geometry() const;
    // The scroll bars follow the counts and the split's first row and column.
    void SyncScrollBars();
    // Marks a cell (its whole span) and the lines around it for repainting.
    void RedrawCell(int column, int row);
    void RedrawCaret();
    bool IsAutoScrolling() const { return m_autoScroll.isActive(); }
    const CKvarPaneMouse& Mouse() const { return m_mouse; }
    // The right-button menu, its items greyed as they apply now.
    QMenu* MakeContextMenu();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // The keys and typing (kvar_view_keys.cpp).
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

public:
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

private:
    void OnScrollAction(bool vertical, int action);
    void StopDrag();
    QPoint Logical(QPoint client) const;

    CKvarChildFrm& m_frame;
    CKvarEditor& m_editor;
    int m_splitRow;
    int m_splitColumn;
    CKvarPaneMouse m_mouse;
    QTimer m_autoScroll;
    QTimer m_caretBlink;
    bool m_caretOn = true;
    bool m_syncing = false;
};
