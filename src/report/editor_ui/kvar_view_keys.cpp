// The keys of a report pane and the text typed or committed by an input
// method into the current cell.
#include "report/editor/kvar_editor.h"
#include "report/editor/kvar_keyboard.h"
#include "report/editor_ui/kvar_child_frm.h"
#include "report/editor_ui/kvar_view.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>

namespace {

void Report(KvarTypeResult result)
{
    // Past the part limit the text stays as it was.
    if (result == KvarTypeResult::TooLong)
        QApplication::beep();
}

} // namespace

bool CKvarView::event(QEvent* event)
{
    // Tab and Shift+Tab (Backtab) move in the sheet, not the focus.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            // Called directly because QWidget's own event handling would use these keys to move
            // the focus. Returning true ends the handling, whatever the key did in the sheet.
            keyPressEvent(key);
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void CKvarView::keyPressEvent(QKeyEvent* event)
{
    if (m_editor.IsEmpty()) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    CKvarKeyboard keyboard(m_editor);
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool ctrl = mods & Qt::ControlModifier;
    // Command and movement keys get the first chance; only what KeyDown declines can become typed
    // text. It is also told whether a mouse drag is under way.
    if (keyboard.KeyDown(Geometry(), event->key(), mods & Qt::ShiftModifier, ctrl, m_mouse.IsCaptured())) {
        m_caretOn = true;
        event->accept();
        return;
    }
    // Ctrl and Alt combinations can carry text too, and must not end up in the cell. Shift+A
    // passes with the text "A".
    if (!ctrl && !(mods & Qt::AltModifier) && !event->text().isEmpty()) {
        Report(keyboard.Type(Geometry(), event->text()));
        m_caretOn = true;
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void CKvarView::keyReleaseEvent(QKeyEvent* event)
{
    CKvarKeyboard(m_editor).KeyUp();
    QAbstractScrollArea::keyReleaseEvent(event);
}

void CKvarView::inputMethodEvent(QInputMethodEvent* event)
{
    // While text is still being composed the commit string is empty, and the cell is left alone.
    if (!event->commitString().isEmpty())
        Report(CKvarKeyboard(m_editor).Type(Geometry(), event->commitString()));
    event->accept();
}

QVariant CKvarView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    // Input methods are switched off where typing could not change a cell.
    case Qt::ImEnabled: return !m_editor.IsReadOnly() && !m_editor.IsEmpty();
    case Qt::ImCursorRectangle: {
        const CKvarPaneGeometry pane = Geometry();
        const QRect caret = m_editor.CaretInPane(pane);
        // Qt expects widget coordinates here, so that the input method can place its window beside
        // the caret.
        return caret.isEmpty() ? QRect() : pane.ToClient(caret);
    }
    default: return QAbstractScrollArea::inputMethodQuery(query);
    }
}
