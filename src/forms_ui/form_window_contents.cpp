#include "forms_ui/form_window_contents.h"

#include "core/session/command_ids.h"
#include "forms_ui/forth_view.h"
#include "forms_ui/view_tool_buttons.h"

#include <QLabel>
#include <QMdiArea>
#include <QPointer>
#include <QStatusBar>
#include <QToolBar>

namespace {
const char* const kKeeperName = "kvKeptFormContents";

// Holds the set an area keeps; a child of the area, so the set goes with it.
class CKeeper : public QObject
{
public:
    explicit CKeeper(QMdiArea* area) : QObject(area) { setObjectName(QString::fromLatin1(kKeeperName)); }
    ~CKeeper() override { delete kept.data(); }
    QPointer<CFormWindowContents> kept;
};

CKeeper* KeeperOf(QMdiArea* area)
{
    return area ? area->findChild<CKeeper*>(QString::fromLatin1(kKeeperName), Qt::FindDirectChildrenOnly) : nullptr;
}
} // namespace

CFormWindowContents::CFormWindowContents()
{
    setWindowFlags(Qt::Widget);
    m_toolBar = new QToolBar(QStringLiteral("工具栏"), this);
    m_toolBar->setObjectName(QStringLiteral("formToolBar"));
    addToolBar(Qt::TopToolBarArea, m_toolBar);
    m_statusBar = new QStatusBar(this);
    setStatusBar(m_statusBar);
    auto* stretch = new QLabel(m_statusBar);
    m_operatorPane = new QLabel(m_statusBar);
    m_statusBar->addWidget(stretch, 1);
    // Five times the width of a lock-key pane, as the main window's.
    m_operatorPane->setMinimumWidth(5 * m_operatorPane->fontMetrics().horizontalAdvance(QStringLiteral(" NUM ")));
    m_statusBar->addPermanentWidget(m_operatorPane);
    m_buttons = new CViewToolButtons(m_toolBar, {CommandId::FileSave, CommandId::FilePrint, CommandId::FilePrintPreview,
                                                 0, CommandId::EditCut, CommandId::EditCopy, CommandId::EditPaste,
                                                 CommandId::EditUndo, 0, CommandId::EditFind});
}

CFormWindowContents* CFormWindowContents::TakeKept(QMdiArea* area)
{
    CKeeper* keeper = KeeperOf(area);
    CFormWindowContents* kept = keeper ? keeper->kept.data() : nullptr;
    if (keeper)
        keeper->kept = nullptr;
    return kept;
}

void CFormWindowContents::Show(CForthView* view, const QString& operatorText)
{
    m_operatorPane->setText(operatorText);
    m_buttons->Follow(view->Commands());
    setCentralWidget(view);
}

void CFormWindowContents::Close(QMdiArea* area)
{
    m_buttons->Release();
    if (QWidget* view = takeCentralWidget()) {
        view->hide();
        view->deleteLater();
    }
    // A bar the user moved or a message shown would come back with the set.
    CKeeper* keeper = KeeperOf(area);
    const bool asMade = toolBarArea(m_toolBar) == Qt::TopToolBarArea && !m_toolBar->isFloating() &&
                        !toolBarBreak(m_toolBar) && m_statusBar->currentMessage().isEmpty();
    if (!area || !asMade || (keeper && keeper->kept)) {
        deleteLater();
        return;
    }
    if (!keeper)
        keeper = new CKeeper(area);
    m_toolBar->show();
    m_statusBar->show();
    // Out of the closed window, which is deleted without it.
    setParent(nullptr);
    keeper->kept = this;
}
