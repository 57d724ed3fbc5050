#include "ui/frame/kv_child_frm.h"

#include <QMdiArea>

CKvChildFrm::CKvChildFrm(QWidget* parent)
    : QMdiSubWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    connect(this, &QMdiSubWindow::aboutToActivate, this, [this] {
        if (!m_opening && !isMaximized())
            showMaximized();
    });
}

void CKvChildFrm::ActivateFrame(QWidget* focus)
{
    // Maximised from its activation, a hidden window would be maximised
    // while it is being activated and place its buttons in the menu bar
    // twice: a new window that takes the focus is activated, then maximised.
    m_opening = focus && !isVisible() && mdiArea();
    // Its contents are shown once, at their final size.
    QWidget* contents = m_opening && widget() && !widget()->isHidden() ? widget() : nullptr;
    if (contents)
        contents->hide();
    if (focus)
        focus->setFocus();
    showMaximized();
    if (contents)
        contents->show();
    // Maximising an active window activates its main window (which gives
    // the focus to the widget): so here too.
    if (m_opening)
        activateWindow();
    m_opening = false;
    if (QMdiArea* area = mdiArea())
        area->setActiveSubWindow(this);
}
