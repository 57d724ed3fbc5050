/*
 * Puts a report window into the main window's document area and gives that area back once the last
 * window has gone. ShowTemplateDocument wraps the document in a frame and hands it to Show, which
 * hides the surrounding bars, adds the frame and ties the frame's destruction to
 * RestoreMainWindow. The restore runs from the event loop after the frame is destroyed, and does
 * nothing while another sub-window remains.
 */
#include "report/editor_ui/kvar_window_maker.h"

#include "report/editor_ui/kvar_child_frm.h"
#include "report/editor_ui/kvar_view.h"
#include "report/engine/kvar_doc_template.h"
#include "ui/frame/kv_main_frm.h"
#include "ui/frame/kv_template_box.h"
#include "ui/frame/main_window_ref.h"
#include "ui/frame/mdi_client.h"
#include "ui/frame/out_box.h"

#include <QPointer>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>

bool CKvarWindowMaker::ShowTemplateDocument(CKvarDoc& doc, bool visible)
{
    // The frame gets a callback that closes the document in the report template, which is how the
    // template learns that the window has gone.
    auto* frame = new CKvarChildFrm(doc, [](CKvarDoc* closed) { KvarDocTemplate().CloseDocument(closed); });
    Show(frame, visible);
    return true;
}

void CKvarWindowMaker::Show(CKvarChildFrm* frame, bool visible)
{
    // Without a CKvMainFrm the cast gives null; the frame then stays outside an MDI area and is
    // shown on its own below.
    if (auto* main = qobject_cast<CKvMainFrm*>(KvMainWindow())) {
        main->ShowTemplateBar(false);
        if (main->OutBox())
            main->OutBox()->hide();
        if (main->ToolBar())
            main->ToolBar()->hide();
        main->statusBar()->hide();
        main->MdiClient()->addSubWindow(frame);
        frame->MergeMenu();
        // The window leaves the document area only after it is destroyed.
        QObject::connect(frame, &QObject::destroyed, main, [main] {
            QTimer::singleShot(0, main, [guard = QPointer<CKvMainFrm>(main)] {
                if (guard)
                    RestoreMainWindow(guard);
            });
        });
    }
    if (visible) {
        CKvarView* pane = frame->ActivePane();
        // Opened with a widget to focus, the window is laid out and painted
        // once, at its maximised size; its activation leaves the focus on
        // the window, and the pane takes it back for the keys.
        if (frame->mdiArea())
            frame->ActivateFrame(pane);
        else
            frame->show();
        if (pane)
            pane->setFocus();
    }
}

void CKvarWindowMaker::RestoreMainWindow(CKvMainFrm* main)
{
    if (!main || !main->MdiClient()->subWindowList().isEmpty())
        return;
    if (main->ToolBar())
        main->ToolBar()->show();
    main->statusBar()->show();
    main->ShowTemplateBar(true);
    CKvTemplateBox* box = main->TemplateBox();
    if (!box)
        return;
    box->SelectModule(box->CurrentIndex());
    box->update();
    QWidget* module = box->Tabs() ? box->Tabs()->currentWidget() : nullptr;
    // A page that takes no focus itself passes it to its first descendant that does; when there is
    // none, module stays the page.
    if (module && module->focusPolicy() == Qt::NoFocus)
        for (QWidget* child : module->findChildren<QWidget*>())
            if (child->focusPolicy() != Qt::NoFocus) {
                module = child;
                break;
            }
    if (module)
        module->setFocus();
}
