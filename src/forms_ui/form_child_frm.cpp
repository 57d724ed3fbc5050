#include "forms_ui/form_child_frm.h"

#include "core/session/command_ids.h"
#include "forms/kv_doc.h"
#include "forms_ui/form_view_commands.h"
#include "forms_ui/form_window_contents.h"
#include "forms_ui/forth_view.h"
#include "forms_ui/view_tool_buttons.h"
#include "ui/frame/kv_command_table.h"
#include "ui/frame/kv_main_frm.h"
#include "ui/frame/main_window_ref.h"
#include "ui/frame/window_menu.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

namespace {
const char* const kMergedMark = "kvFormMenusMerged";
} // namespace

CFormChildFrm::CFormChildFrm(CKvDoc* doc, CForthView* view, unsigned resourceId, QWidget* parent,
                             CFormWindowContents* contents)
    : CKvChildFrm(parent), m_nResourceId(resourceId), m_doc(doc), m_view(view),
      m_contents(contents ? contents : new CFormWindowContents)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    // While this window is active the view menu's tool-bar and status-bar
    // commands switch its own bars (the main window routes them here).
    const auto barCommand = [this](int id, const QString& text, QWidget* bar) {
        m_view->Commands().Define(
            id, text, Qt::WindowShortcut, [bar] { bar->setVisible(bar->isHidden()); }, [] { return true; },
            [bar] { return !bar->isHidden(); });
    };
    barCommand(CommandId::ToolBar, QStringLiteral("工具栏(&G)"), m_contents->ToolBar());
    barCommand(CommandId::StatusBar, QStringLiteral("状态栏(&S)"), m_contents->StatusBar());
    m_contents->Show(m_view, OperatorText());
    setWidget(m_contents);
    if (m_doc)
        setWindowTitle(m_doc->GetTitle());
}

CFormChildFrm* CFormChildFrm::Make(QMdiArea* area, CKvDoc* doc, CForthView* view, unsigned resourceId)
{
    // Made inside the area's viewport, the window is a sub-window from the
    // start: adding it to the area then leaves its window flags as they are
    // instead of setting them, and its size limits, a second time.
    auto* frame = new CFormChildFrm(doc, view, resourceId, area ? area->viewport() : nullptr,
                                    CFormWindowContents::TakeKept(area));
    if (area)
        area->addSubWindow(frame);
    return frame;
}

CFormChildFrm::~CFormChildFrm()
{
    if (m_doc)
        m_doc->RemoveFrame(this);
}

QString CFormChildFrm::OperatorText() const
{
    // The operator of the session when the window opened, as the main
    // window's status bar shows it.
    if (auto* main = qobject_cast<CKvMainFrm*>(KvMainWindow()))
        if (main->OperatorPane())
            return main->OperatorPane()->text();
    return QStringLiteral("操作：");
}

void CFormChildFrm::InitialUpdate(bool makeVisible)
{
    // The document has its title now: the window and the window menu show it.
    if (m_doc)
        setWindowTitle(m_doc->GetTitle());
    m_view->InitView();
    if (makeVisible)
        ActivateFrame(m_view);
    else
        m_view->setFocus();
}

void CFormChildFrm::MergeMenu()
{
    auto* main = qobject_cast<QMainWindow*>(KvMainWindow());
    if (!main || main->property(kMergedMark).toBool())
        return;
    KvMergeWindowMenu(main);
    main->setProperty(kMergedMark, true);
}

void CFormChildFrm::Destroy()
{
    if (m_doc)
        m_doc->RemoveFrame(this);
    m_doc = nullptr;
    m_view->SetDocument(nullptr);
    // The command that closed the document refreshes the view's commands
    // after it: their rules must not reach the document any more.
    m_view->Commands().Clear();
    hide();
    QMdiArea* area = mdiArea();
    if (area)
        area->removeSubWindow(this);
    // The window's bars and buttons may serve the area's next form.
    setWidget(nullptr);
    m_contents->Close(area);
    deleteLater();
}

void CFormChildFrm::closeEvent(QCloseEvent* event)
{
    // The document's close destroys this window (Destroy) and leaves it
    // without a document; a document that stays keeps it shown.
    if (m_doc)
        m_doc->OnCommand(CommandId::FileClose);
    event->setAccepted(m_doc == nullptr);
}

QToolBar* CFormChildFrm::ToolBar() const
{
    return m_contents->ToolBar();
}

QStatusBar* CFormChildFrm::StatusBar() const
{
    return m_contents->StatusBar();
}

QAction* CFormChildFrm::ToolButton(int id) const
{
    return m_contents->Buttons()->Button(id);
}

bool CFormChildFrm::IsViewModified() const
{
    return m_view->IsModified();
}

void CFormChildFrm::SetViewModified(bool modified)
{
    m_view->SetModified(modified);
}

void CFormChildFrm::MoveToCurrentCell()
{
    m_view->MoveToCell(m_view->CurrentRow(), m_view->CurrentColumn(), m_view->CurrentCaret(), m_view->CurrentArea(),
                       0, 0, false);
}

void CFormChildFrm::RedrawView()
{
    m_view->viewport()->update();
}

CKvCommandTable* CFormChildFrm::ChildCommands() const
{
    return &m_view->Commands();
}
