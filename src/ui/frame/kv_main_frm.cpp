#include "ui/frame/kv_main_frm.h"

#include "core/app/kv_app.h"
#include "core/app/kv_data_type.h"
#include "core/app/message_sink.h"
#include "core/app/template_box_settings.h"
#include "core/path/file_copy.h"
#include "core/session/command_ids.h"
#include "core/session/command_rules.h"
#include "ui/dialog/calculator_runner.h"
#include "ui/frame/cancel_watch.h"
#include "ui/frame/kv_child_frm.h"
#include "ui/frame/kv_command_table.h"
#include "ui/frame/kv_template_box.h"
#include "ui/frame/main_window_ref.h"
#include "ui/frame/mdi_client.h"
#include "ui/frame/out_box.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>

CKvMainFrm::CKvMainFrm(CKvApp& app, QWidget* parent)
    : QMainWindow(parent)
    , m_app(app)
    , m_commands(new CKvCommandTable(this))
    , m_mdiClient(new CMdiClient(this))
{
    setCentralWidget(m_mdiClient);
    SetKvMainWindow(this);
    SetActiveChildFrameProbe([this] { return HasDocumentWindows(); });
    m_sessionInfo = [this] {
        CKvEnv& env = m_app.GetEnv();
        return KvFrameSessionInfo{env.GetUnitName(), env.GetFilePath(), env.GetOperatorNo(), env.GetOperatorName()};
    };
}

CKvMainFrm::~CKvMainFrm()
{
    // The docks, document windows and menus go after this body (in
    // ~QWidget) and signal as they go: nothing they reach may run a handler
    // or rule, which capture this frame.
    m_commands->Clear();
    disconnect(m_childCommandsRefresh);
    m_mdiClient->disconnect(this);
    if (KvMainWindow() == this) {
        SetKvMainWindow(nullptr);
        SetActiveChildFrameProbe({});
    }
}

bool CKvMainFrm::Create()
{
    CreateStatusBar();
    if (!CreateToolBar())
        return false;

    m_templateBox = new CKvTemplateBox(m_app, this);
    if (!m_templateBox->Create(CommandId::TemplateBox, QStringLiteral("文档模板目录"), 250, 200))
        return false;

    m_outBox = new COutBox(this);
    if (!m_outBox->Create(CommandId::OutBox, QStringLiteral("信息框"), 150, 100))
        return false;
    addDockWidget(Qt::BottomDockWidgetArea, m_outBox);
    m_outBox->hide();

    CreateCommands();
    CreateMenus();
    if (QFileInfo::exists(FramePicturePath()))
        m_mdiClient->SetPicture(FramePicturePath());

    connect(m_mdiClient, &QMdiArea::subWindowActivated, this, [this] { OnSubWindowActivated(); });
    connect(m_mdiClient, &CMdiClient::contextMenuRequested, this, [this](const QPoint& pos) {
        m_commands->Refresh();
        m_contextMenu->exec(pos);
    });
    connect(m_templateBox, &QDockWidget::visibilityChanged, m_commands, &CKvCommandTable::RefreshOutsideCommand);
    connect(m_outBox, &QDockWidget::visibilityChanged, m_commands, &CKvCommandTable::RefreshOutsideCommand);

    m_commands->Refresh();
    OnUpdateFrameTitle();
    return true;
}

void CKvMainFrm::CreateStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QString::number(CommandId::StatusBar));
    m_operatorPane = new QLabel(bar);
    // Five times the width of a lock-key indicator pane.
    m_operatorPane->setMinimumWidth(5 * fontMetrics().horizontalAdvance(QStringLiteral(" NUM ")));
    bar->addPermanentWidget(m_operatorPane);
}

bool CKvMainFrm::CreateToolBar()
{
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QString::number(CommandId::ToolBar));
    m_toolBar->setAllowedAreas(Qt::AllToolBarAreas);
    addToolBar(Qt::TopToolBarArea, m_toolBar);
    return true;
}

void CKvMainFrm::CreateCommands()
{
    CKvCommandTable& c = *m_commands;
    const auto always = [] { return true; };
    // New and open bring back a hidden template box, or open the form
    // selected in the current module's form list.
    c.Add(CommandId::FileNew, QStringLiteral("新建(&N)\tCtrl+N"), [this] { OnFileNew(); },
          [this] { return CanOpenForm(true); });
    c.Add(CommandId::FileOpen, QStringLiteral("打开(&O)...\tCtrl+O"), [this] { OnFileOpen(); },
          [this] { return CanOpenForm(false); });
    // Copy and paste belong to the document views: disabled until a view
    // installs its handlers.
    c.Add(CommandId::EditCopy, QStringLiteral("复制(&C)\tCtrl+C"));
    c.Add(CommandId::EditPaste, QStringLiteral("粘贴(&P)\tCtrl+V"));
    c.Add(CommandId::Calculator, QStringLiteral("计算器\tF12"), [] { RunCalculator(false, QString(), nullptr); });

    const auto barCommand = [&c](int id, const QString& text, QWidget* bar) {
        // Hidden means hidden by the user: a bar of a window not yet shown
        // counts as shown.
        c.Add(
            id, text, [bar] { bar->setVisible(bar->isHidden()); }, [] { return true; },
            [bar] { return !bar->isHidden(); });
    };
    barCommand(CommandId::ToolBar, QStringLiteral("工具栏(&T)"), m_toolBar);
    barCommand(CommandId::StatusBar, QStringLiteral("状态栏(&S)"), statusBar());
    // A document window with bars of its own switches those instead.
    for (int id : {CommandId::ToolBar, CommandId::StatusBar})
        c.Route(id, [this] { return ActiveChildCommands(); });
    barCommand(CommandId::TemplateBox, QStringLiteral("模板框(&G)\tAlt+2"), m_templateBox);
    barCommand(CommandId::OutBox, QStringLiteral("信息框(&I)\tAlt+3"), m_outBox);
    c.Add(CommandId::BackgroundPicture, QStringLiteral("改变框架背景图案..."), [this] { OnChooseFramePicture(); }, always);
    c.Add(CommandId::RenameModule, QStringLiteral("修改模块标签标题 ..."), [this] { m_templateBox->OnRenameModule(); },
          [this] { return m_app.GetCurrentDataType() != nullptr; });
    for (int id : {CommandId::FileNew, CommandId::FileOpen, CommandId::EditCopy, CommandId::EditPaste,
                   CommandId::Calculator, CommandId::ToolBar, CommandId::StatusBar, CommandId::TemplateBox,
                   CommandId::OutBox, CommandId::BackgroundPicture, CommandId::RenameModule})
        addAction(c.Action(id));

    for (int id : {CommandId::FileNew, CommandId::FileOpen, 0, CommandId::EditCopy, CommandId::EditPaste, 0,
                   CommandId::Calculator}) {
        if (id == 0)
            m_toolBar->addSeparator();
        else
            m_toolBar->addAction(c.Action(id));
    }
}

void CKvMainFrm::CreateMenus()
{
    CKvCommandTable& c = *m_commands;
    QMenuBar* bar = menuBar();
    c.FillMenu(bar->addMenu(QStringLiteral("文件(&F)")), {CommandId::FileNew, CommandId::FileOpen});
    c.FillMenu(bar->addMenu(QStringLiteral("编辑(&E)")), {CommandId::EditCopy, CommandId::EditPaste});
    c.FillMenu(bar->addMenu(QStringLiteral("查看(&V)")),
               {CommandId::ToolBar, CommandId::StatusBar, CommandId::TemplateBox, CommandId::OutBox, 0, CommandId::BackgroundPicture});
    c.FillMenu(bar->addMenu(QStringLiteral("帮助(&H)")), {CommandId::Calculator});

    m_contextMenu = new QMenu(this);
    c.FillMenu(m_contextMenu, {CommandId::ToolBar, CommandId::StatusBar, CommandId::TemplateBox, CommandId::OutBox, 0,
                               CommandId::Calculator, 0, CommandId::BackgroundPicture});
}

bool CKvMainFrm::HasDocumentWindows() const
{
    return !m_mdiClient->subWindowList().isEmpty();
}

CKvCommandTable* CKvMainFrm::ActiveChildCommands() const
{
    auto* child = qobject_cast<CKvChildFrm*>(m_mdiClient->activeSubWindow());
    return child ? child->ChildCommands() : nullptr;
}

void CKvMainFrm::AddChildCommands(const QString& menuTitle, const QList<int>& ids,
                                  const std::function<QString(int)>& text, const QString& windowClass)
{
    if (!windowClass.isEmpty())
        m_namedWindowClasses.insert(windowClass);
    for (int id : ids)
        if (id != 0 && m_mergedIds.contains(id))
            m_mergedIds[id].insert(windowClass);
    QMenu* menu = nullptr;
    for (QAction* a : menuBar()->actions())
        if (a->menu() && a->text() == menuTitle)
            menu = a->menu();
    CKvCommandTable& c = *m_commands;
    if (!menu) {
        // A menu of the document windows alone: before the window and help
        // menus, shown while the active window has commands in it.
        QAction* before = nullptr;
        for (QAction* a : menuBar()->actions())
            if (!before && a->menu()
                && (a->text() == QStringLiteral("窗口(&W)") || a->text() == QStringLiteral("帮助(&H)")))
                before = a;
        menu = new QMenu(menuTitle, menuBar());
        menuBar()->insertMenu(before, menu);
        c.Watch(menu);
        m_childMenus.append(ChildMenu{menu, {}, {}});
    }
    for (ChildMenu& m : m_childMenus)
        if (m.menu == menu)
            m.windowClasses.insert(windowClass);
    // Only the commands no window has put into the menu yet: a second
    // window of the same kind adds nothing, a window of another kind that
    // shares a few commands (undo, copy, save) adds its own ones with their
    // separators.
    QList<int> adding;
    for (int id : ids) {
        if (id != 0 && m_mergedIds.contains(id) && menu->actions().contains(c.Action(id)))
            continue;
        if (id == 0 && (adding.isEmpty() || adding.last() == 0))
            continue;
        adding.append(id);
    }
    if (!adding.isEmpty() && adding.last() == 0)
        adding.removeLast();
    if (adding.isEmpty())
        return;
    if (!menu->isEmpty())
        menu->addSeparator();
    for (int id : adding) {
        if (id == 0) {
            menu->addSeparator();
            continue;
        }
        if (!c.Contains(id)) {
            QAction* action = c.Add(id, text(id));
            // The document view handles its keys itself; here the keys are
            // only shown.
            action->setShortcutContext(Qt::WidgetShortcut);
        }
        c.Route(id, [this] { return ActiveChildCommands(); });
        QAction* action = c.Action(id);
        menu->removeAction(action);
        menu->addAction(action);
        m_mergedIds[id].insert(windowClass);
    }
    for (ChildMenu& m : m_childMenus)
        if (m.menu == menu)
            m.ids.append(ids);
    ShowChildMenus();
}

void CKvMainFrm::ShowChildMenus()
{
    CKvCommandTable* child = ActiveChildCommands();
    // The merged commands of the active window's class only.
    QString activeClass;
    if (QMdiSubWindow* active = child ? m_mdiClient->activeSubWindow() : nullptr)
        activeClass = QString::fromLatin1(active->metaObject()->className());
    if (!m_namedWindowClasses.contains(activeClass))
        activeClass.clear();
    // Without a window, those of the unnamed classes, as before any window
    // of a named class came.
    for (auto it = m_mergedIds.cbegin(); it != m_mergedIds.cend(); ++it)
        if (QAction* action = m_commands->Action(it.key()))
            action->setVisible(it.value().contains(activeClass));
    // A menu of the document windows alone shows for the classes that made
    // it, not for another window that shares a command of it.
    for (const ChildMenu& m : m_childMenus) {
        const bool any =
            child && m.windowClasses.contains(activeClass)
            && std::any_of(m.ids.begin(), m.ids.end(), [child](int id) { return id != 0 && child->Contains(id); });
        m.menu->menuAction()->setVisible(any);
    }
}

void CKvMainFrm::OnSubWindowActivated()
{
    const int count = int(m_mdiClient->subWindowList().size());
    // The last document window gone: the module's settings menu comes back.
    if (count == 0 && m_documentCount > 0 && m_templateBox)
        m_templateBox->SelectModule(m_templateBox->CurrentIndex());
    // The application's rules ask whether a document window is open; one
    // window taking over from another moves only the routed commands.
    const bool windowsCame = (count == 0) != (m_documentCount == 0);
    m_documentCount = count;
    disconnect(m_childCommandsRefresh);
    if (CKvCommandTable* child = ActiveChildCommands())
        m_childCommandsRefresh =
            connect(child, &CKvCommandTable::Refreshed, m_commands, &CKvCommandTable::RefreshRoutedOutsideCommand);
    // The title names the active window only while it is not maximised.
    disconnect(m_activeStateTitle);
    if (QMdiSubWindow* active = m_mdiClient->activeSubWindow())
        m_activeStateTitle = connect(active, &QMdiSubWindow::windowStateChanged, this, [this] { OnUpdateFrameTitle(); });
    ShowChildMenus();
    // Within a command (a window opened or closed by it) the refresh that
    // ends the command does this.
    if (windowsCame)
        m_commands->RefreshOutsideCommand();
    else
        m_commands->RefreshRoutedOutsideCommand();
    OnUpdateFrameTitle();
}

void CKvMainFrm::OnSessionChanged()
{
    m_commands->Refresh();
    OnUpdateFrameTitle();
}

void CKvMainFrm::SetSessionInfoSource(std::function<KvFrameSessionInfo()> source)
{
    m_sessionInfo = std::move(source);
    OnUpdateFrameTitle();
}

QString CKvMainFrm::FrameTitleText(const QString& product, const QString& version, const QString& unit,
                                   const QString& path)
{
    return QStringLiteral("%1(%2)：%3(%4)").arg(product, version, unit, path);
}

void CKvMainFrm::OnUpdateFrameTitle()
{
    const KvFrameSessionInfo info = m_sessionInfo ? m_sessionInfo() : KvFrameSessionInfo();
    QString title = FrameTitleText(m_app.m_sProductName, m_app.m_sVersion, info.unitName, info.filePath);
    // A maximised window's title the area adds itself, as " - [title]".
    if (QMdiSubWindow* active = m_mdiClient->activeSubWindow(); active && !active->isMaximized())
        title += QStringLiteral(" - ") + active->windowTitle();
    setWindowTitle(title);
    if (m_operatorPane)
        m_operatorPane->setText(QStringLiteral("操作：") + info.operatorNo + QLatin1Char(',') + info.operatorName);
}

void CKvMainFrm::RestoreLayout()
{
    if (!m_templateBox)
        return;
    const std::optional<KvBarLayout> stored = KvTemplateBoxSettings::LoadLayout(m_app.GetSettingsDatabase());
    if (!stored) {
        // The size the box was made with, docked where it is.
        const QSize made = m_templateBox->CreatedSize();
        m_templateBox->ApplyLayout({made.width(), made.height(), m_templateBox->DockSide()});
        return;
    }
    // A maximised window may not have its final size yet: use the screen's.
    QSize client = size();
    if (isMaximized() && screen())
        client = client.expandedTo(screen()->availableGeometry().size());
    m_templateBox->ApplyLayout(stored->FittedTo(client.width(), client.height()));
}

void CKvMainFrm::StoreLayout()
{
    CDaoDatabase* settings = m_app.GetSettingsDatabase();
    if (m_templateBox && settings) {
        KvTemplateBoxSettings::SaveLayout(settings, m_templateBox->CurrentLayout());
        int tab = m_templateBox->CurrentIndex();
        if (tab < 0 || tab >= m_templateBox->TabCount())
            tab = 0;
        KvTemplateBoxSettings::SaveTabIndex(settings, tab);
    }
    for (const auto& type : m_app.DataTypes())
        type->SaveListStyle();
}

void CKvMainFrm::closeEvent(QCloseEvent* event)
{
    try {
        StoreLayout();
    } catch (const std::exception& e) {
        KvMessageBox(QString::fromLocal8Bit(e.what()), MsgIcon::Error);
    }
    if (!CloseDocumentWindows()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

bool CKvMainFrm::CloseDocumentWindows()
{
    CCancelWatch watch;
    // A quit the user cancels gives the front back to the window that had it.
    const QPointer<QMdiSubWindow> active = m_mdiClient->activeSubWindow();
    QList<QPointer<QMdiSubWindow>> windows;
    for (QMdiSubWindow* window : m_mdiClient->subWindowList())
        windows.append(window);
    QMdiSubWindow* kept = nullptr;
    for (const QPointer<QMdiSubWindow>& window : windows) {
        // A window a document closed with another one may already be gone.
        if (window && m_mdiClient->subWindowList().contains(window) && !window->close()) {
            kept = window;
            break;
        }
    }
    // A window that took its close but stayed in the area (hidden, not
    // closed) keeps the program open as well, and comes back.
    if (!kept && !m_mdiClient->subWindowList().isEmpty())
        kept = m_mdiClient->subWindowList().first();
    if (!kept)
        return true;
    // The window that stays comes to the front, shown; unless the user
    // chose to keep it, the program says why it goes on. A cancel brings
    // back the window that was active, when it is still open.
    if (watch.Cancelled() && active && m_mdiClient->subWindowList().contains(active))
        kept = active;
    if (auto* child = qobject_cast<CKvChildFrm*>(kept))
        child->ActivateFrame();
    else
        m_mdiClient->setActiveSubWindow(kept);
    if (!watch.Cancelled())
        KvMessageBox(QStringLiteral("文档“%1”没有关闭，程序不能退出！").arg(kept->windowTitle()), MsgIcon::Warning);
    return false;
}

bool CKvMainFrm::IsTemplateBarVisible() const
{
    return m_templateBox && m_templateBox->isVisible();
}

void CKvMainFrm::ShowTemplateBar(bool show)
{
    if (m_templateBox)
        m_templateBox->setVisible(show);
}

bool CKvMainFrm::CanOpenForm(bool create) const
{
    if (!IsTemplateBarVisible())
        return true;
    const CKvDataType* type = m_app.GetCurrentDataType();
    return type && type->CanOpenForm(create);
}

void CKvMainFrm::OnFileNew()
{
    if (!CanOpenForm(true))
        return;
    if (!IsTemplateBarVisible()) {
        ShowTemplateBar(true);
        return;
    }
    if (CKvDataType* type = m_app.GetCurrentDataType())
        type->NewForm();
}

void CKvMainFrm::OnFileOpen()
{
    if (!CanOpenForm(false))
        return;
    if (!IsTemplateBarVisible()) {
        ShowTemplateBar(true);
        return;
    }
    if (CKvDataType* type = m_app.GetCurrentDataType())
        type->OpenForm();
}

QString CKvMainFrm::FramePicturePath()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QDir(dir).filePath(QStringLiteral("Kvon_MainFrm.bmp"));
}

void CKvMainFrm::OnChooseFramePicture()
{
    QFileDialog dlg(this, QStringLiteral("选择框架背景图案"));
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setDefaultSuffix(QStringLiteral("bmp"));
    dlg.setNameFilter(QStringLiteral("位图文件(*.bmp)"));
    dlg.setLabelText(QFileDialog::Accept, QStringLiteral("&S.选定"));
    dlg.selectFile(FramePicturePath());
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return;
    ApplyFramePicture(dlg.selectedFiles().first());
}

bool CKvMainFrm::ApplyFramePicture(const QString& chosen)
{
    const QString target = FramePicturePath();
    if (QFileInfo(chosen).absoluteFilePath().compare(QFileInfo(target).absoluteFilePath(), Qt::CaseInsensitive) == 0)
        return true;
    QDir().mkpath(QFileInfo(target).absolutePath());
    // A failed copy keeps the old picture.
    if (!CopyFileReplacing(chosen, target)) {
        KvMessageBox(QStringLiteral("拷贝文件失败！"), MsgIcon::Error);
        return false;
    }
    m_mdiClient->SetPicture(target);
    return true;
}
