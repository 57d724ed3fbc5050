#include "forms_ui/form_child_frm.h"

#include "core/session/command_ids.h"
#include "forms/kv_doc.h"
#include "forms_ui/form_view_commands.h"
#include "forms_ui/forth_view.h"
#include "ui/frame/kv_command_table.h"
#include "ui/frame/kv_main_frm.h"
#include "ui/frame/main_window_ref.h"
#include "ui/frame/window_menu.h"

#include <QAction>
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

CFormChildFrm::CFormChildFrm(CKvDoc* doc, CForthView* view, unsigned resourceId, QWidget* parent)
    : CKvChildFrm(parent), m_nResourceId(resourceId), m_doc(doc), m_view(view)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_inner = new QMainWindow;
    m_inner->setWindowFlags(Qt::Widget);
    m_toolBar = new QToolBar(QStringLiteral("工具栏"), m_inner);
    m_toolBar->setObjectName(QStringLiteral("formToolBar"));
    m_inner->addToolBar(Qt::TopToolBarArea, m_toolBar);
    m_statusBar = new QStatusBar(m_inner);
    m_inner->setStatusBar(m_statusBar);
    auto* stretch = new QLabel(m_statusBar);
    m_operatorPane = new QLabel(m_statusBar);
    m_statusBar->addWidget(stretch, 1);
    // Five times the width of a lock-key pane, as the main window's.
    m_operatorPane->setMinimumWidth(5 * m_operatorPane->fontMetrics().horizontalAdvance(QStringLiteral(" NUM ")));
    m_statusBar->addPermanentWidget(m_operatorPane);
    m_operatorPane->setText(OperatorText());
    // While this window is active the view menu's tool-bar and status-bar
    // commands switch its own bars (the main window routes them here).
    const auto barCommand = [this](int id, const QString& text, QWidget* bar) {
        m_view->Commands().Add(
            id, text, [bar] { bar->setVisible(bar->isHidden()); }, [] { return true; },
            [bar] { return !bar->isHidden(); });
    };
    barCommand(CommandId::ToolBar, QStringLiteral("工具栏(&G)"), m_toolBar);
    barCommand(CommandId::StatusBar, QStringLiteral("状态栏(&S)"), m_statusBar);
    // The form window's own buttons: the view's file and edit commands.
    for (int id : {CommandId::FileSave, CommandId::FilePrint, CommandId::FilePrintPreview, 0, CommandId::EditCut,
                   CommandId::EditCopy, CommandId::EditPaste, CommandId::EditUndo, 0, CommandId::EditFind}) {
        if (id == 0)
            m_toolBar->addSeparator();
        else if (QAction* a = m_view->Commands().Action(id))
            m_toolBar->addAction(a);
    }
    m_view->setParent(m_inner);
    m_inner->setCentralWidget(m_view);
    setWidget(m_inner);
    if (m_doc)
        setWindowTitle(m_doc->GetTitle());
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
    if (QMdiArea* area = mdiArea())
        area->removeSubWindow(this);
    deleteLater();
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

CKvCommandTable* CFormChildFrm::ChildCommands() const
{
    return &m_view->Commands();
}
