#include "ui/frame/kv_child_frm.h"

#include <QMdiArea>

CKvChildFrm::CKvChildFrm(QWidget* parent)
    : QMdiSubWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    connect(this, &QMdiSubWindow::aboutToActivate, this, [this] {
        if (!isMaximized())
            showMaximized();
    });
}

void CKvChildFrm::ActivateFrame()
{
    showMaximized();
    if (QMdiArea* area = mdiArea())
        area->setActiveSubWindow(this);
}
