/*
 * Hides the surrounding bars for the print preview and shows them again when it ends. The hidden
 * ones are remembered between the two calls.
 */
#include "forms_ui/forth_view.h"

#include "forms_ui/form_child_frm.h"
#include "ui/frame/kv_main_frm.h"
#include "ui/frame/main_window_ref.h"
#include "ui/frame/out_box.h"

#include <QStatusBar>
#include <QToolBar>

void CForthView::FilePrintPreview(bool overprint)
{
    m_previewHiddenBars.clear();
    QList<QWidget*> bars;
    if (auto* frame = dynamic_cast<CKvMainFrm*>(KvMainWindow()))
        bars << frame->ToolBar() << frame->OutBox();
    // Climbs the parents to the nearest form window; a view placed elsewhere has no such bars.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* child = dynamic_cast<CFormChildFrm*>(w)) {
            bars << child->ToolBar() << child->StatusBar();
            break;
        }
    for (QWidget* bar : bars)
        if (bar && !bar->isHidden()) {
            m_previewHiddenBars.append(bar);
            bar->hide();
        }
    CThirdView::FilePrintPreview(overprint);
}

void CForthView::OnEndPrintPreview()
{
    // A bar destroyed during the preview has become null in its QPointer.
    for (const QPointer<QWidget>& bar : m_previewHiddenBars)
        if (bar)
            bar->show();
    m_previewHiddenBars.clear();
    CThirdView::OnEndPrintPreview();
}
