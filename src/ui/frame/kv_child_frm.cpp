#include "ui/frame/kv_child_frm.h"

#include <QEvent>
#include <QLayout>
#include <QMdiArea>

#include <algorithm>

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
    // The main window's bars that leave for the new window leave its area
    // bigger: the area takes that size now, not after the window is
    // maximised in it, which would lay the window out a second time.
    if (m_opening)
        if (QLayout* layout = window()->layout())
            layout->activate();
    // Its contents are shown once, at their final size.
    QWidget* contents = m_opening && widget() && !widget()->isHidden() ? widget() : nullptr;
    if (contents)
        contents->hide();
    if (focus)
        focus->setFocus();
    // Beside a maximised window the area maximises a new one as it
    // activates it: shown, it is maximised once.
    if (m_opening && AreaMaximisesNewWindows())
        show();
    if (!isMaximized() || !isVisible())
        showMaximized();
    if (contents)
        contents->show();
    if (m_opening) {
        // Shown in its final state: from here on its title bar has the title.
        ReleaseTitleBar();
        // Maximising an active window activates its main window (which
        // gives the focus to the widget): so here too.
        activateWindow();
    }
    m_opening = false;
    if (QMdiArea* area = mdiArea())
        area->setActiveSubWindow(this);
}

bool CKvChildFrm::event(QEvent* e)
{
    // The title itself is set (the main window and the window menu show
    // it); only the hidden title bar's copy waits.
    if (m_titleBarHeld && e->type() == QEvent::WindowTitleChange)
        return QWidget::event(e);
    return QMdiSubWindow::event(e);
}

void CKvChildFrm::showEvent(QShowEvent* e)
{
    // A new window maximised on its opening shows first at its normal size
    // for a moment (Qt's way), never painted: its title bar waits for the
    // end of it. Any other first show gives it the title at once.
    if (!m_opening)
        ReleaseTitleBar();
    QMdiSubWindow::showEvent(e);
}

void CKvChildFrm::ReleaseTitleBar()
{
    if (!m_titleBarHeld)
        return;
    m_titleBarHeld = false;
    QEvent change(QEvent::WindowTitleChange);
    QMdiSubWindow::event(&change);
}

bool CKvChildFrm::AreaMaximisesNewWindows() const
{
    QMdiArea* area = mdiArea();
    if (!area || area->testOption(QMdiArea::DontMaximizeSubWindowOnActivation))
        return false;
    const QList<QMdiSubWindow*> windows = area->subWindowList();
    return std::any_of(windows.begin(), windows.end(),
                       [this](QMdiSubWindow* w) { return w != this && w->isVisible() && w->isMaximized(); });
}
