#include "ui/frame/kv_child_frm.h"

#include <QMdiArea>

CKvChildFrm::CKvChildFrm(QWidget* parent)
    : QMdiSubWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    connect(this, &QMdiSubWindow::aboutToActivate, this, [this] {
        // While ActivateFrame maximises the window it is shown and activated
        // on the way: maximising it again from here would place the corner
        // controls in the menu bar twice.
        if (!m_maximising && !isMaximized())
            showMaximized();
    });
}

void CKvChildFrm::ActivateFrame()
{
    if (!isMaximized()) {
        m_maximising = true;
        showMaximized();
        m_maximising = false;
    }
    if (QMdiArea* area = mdiArea())
        area->setActiveSubWindow(this);
}
