/*
 * Fills a tab widget with one page per module and keeps the chosen tab, the enabled page, the
 * application's current module and the settings menu in step. Create takes the windows from the
 * factory and hands them to AddModuleTab; a module that gave a maker starts with an empty page,
 * which MakeWindow fills on first need. A click on a tab and a call from outside both end in
 * SelectModule. m_types, m_windows and the tabs share one index, so the three must be appended to
 * together and keep their order.
 */
#include "ui/frame/kv_template_box.h"

#include "core/app/kv_app.h"
#include "core/session/kv_env.h"
#include "ui/frame/kv_command_table.h"
#include "ui/frame/kv_main_frm.h"
#include "ui/frame/module_name_dlg.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

CKvTemplateBox::CKvTemplateBox(CKvApp& app, CKvMainFrm* frame)
    : CKvBar(frame)
    , m_app(app)
    , m_mainFrm(frame)
{
}

bool CKvTemplateBox::Create(int id, const QString& title, int cx, int cy)
{
    if (!CKvBar::Create(m_mainFrm, id, title, cx, cy))
        return false;
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("1300"));
    m_tabs->setTabPosition(QTabWidget::South);
    setWidget(m_tabs);
    for (const auto& type : m_app.DataTypes()) {
        KvModuleWindow windows;
        if (!KvModuleWindowFactory().Create(*type, m_tabs, windows))
            return false;
        AddModuleTab(type.get(), windows);
    }
    // Connected after the tabs are in, because adding the first one already emits currentChanged.
    // SelectModule sets m_nCurIndex before it switches the tab, so the signal from that switch
    // finds equal indexes and does not call it again.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (index >= 0 && index != m_nCurIndex)
            SelectModule(index);
    });
    // With no modules this is -1, which MakeWindow ignores.
    m_nCurIndex = m_tabs->currentIndex();
    MakeWindow(m_nCurIndex);
    m_app.SetCurrentTab(m_nCurIndex);
    return true;
}

CKvTemplateBox::~CKvTemplateBox()
{
    // The makers AddModuleTab gave the types capture this box, so they are withdrawn before it
    // goes; the types must still exist here.
    for (CKvDataType* type : std::as_const(m_types))
        type->SetWindowMaker({});
}

void CKvTemplateBox::AddModuleTab(CKvDataType* type, const KvModuleWindow& windows)
{
    QWidget* page = windows.window;
    if (!page) {
        page = new QWidget;
        if (windows.make) {
            // MakeWindow later puts the window into this layout.
            auto* layout = new QVBoxLayout(page);
            layout->setContentsMargins(0, 0, 0, 0);
        }
    }
    const bool first = m_types.isEmpty();
    const int index = int(m_types.size());
    m_types << type;
    m_windows << windows;
    m_tabs->addTab(page, type->m_sTabLabel);
    if (windows.make)
        type->SetWindowMaker([this, index] { MakeWindow(index); });
    else
        FollowSelections(page);
    // Disables the page only; its tab can still be clicked.
    if (!first)
        page->setEnabled(false);
}

// The views need their models by now: a selection model a view gets later is not followed.
void CKvTemplateBox::FollowSelections(QWidget* page)
{
    // "新建" and "打开" follow the form selected in the module's list: each
    // selection once, though a list's views may share one.
    QList<QItemSelectionModel*> selections;
    for (QAbstractItemView* view : page->findChildren<QAbstractItemView*>())
        if (QItemSelectionModel* selection = view->selectionModel(); selection && !selections.contains(selection))
            selections << selection;
    for (QItemSelectionModel* selection : selections)
        connect(selection, &QItemSelectionModel::selectionChanged, this, [this] { m_mainFrm->Commands().Refresh(); });
}

void CKvTemplateBox::MakeWindow(int index)
{
    if (index < 0 || index >= m_windows.size() || !m_windows[index].make)
        return;
    // Taken out and cleared before the call, so a nested request for the same tab cannot make a
    // second window. A maker that returns null is therefore not tried again.
    const auto make = std::move(m_windows[index].make);
    m_windows[index].make = {};
    CKvDataType* type = m_types[index];
    type->SetWindowMaker({});
    QWidget* page = m_tabs->widget(index);
    QWidget* window = make(page);
    if (!window)
        return;
    page->layout()->addWidget(window);
    window->show(); // the page may be showing already (a tab the user chose)
    FollowSelections(page);
    // A window made after the book was opened shows it as the others do.
    if (m_app.GetEnv().IsOpen()) {
        type->LoadListStyle();
        type->RefreshModuleWindow();
    }
}

int CKvTemplateBox::TabCount() const
{
    return m_tabs ? m_tabs->count() : 0;
}

int CKvTemplateBox::CurrentIndex() const
{
    return m_tabs ? m_tabs->currentIndex() : -1;
}

QString CKvTemplateBox::TabText(int index) const
{
    return m_tabs ? m_tabs->tabText(index) : QString();
}

QWidget* CKvTemplateBox::TabPage(int index)
{
    MakeWindow(index);
    return m_tabs ? m_tabs->widget(index) : nullptr;
}

// Calling it for the tab already selected still has an effect: the settings menu returns if the
// last document window has closed since.
void CKvTemplateBox::SelectModule(int index)
{
    if (!m_tabs || index < 0 || index >= m_tabs->count())
        return;
    for (int i = 0; i < m_tabs->count(); ++i)
        if (i != index)
            m_tabs->widget(i)->setEnabled(false);
    m_nCurIndex = index;
    MakeWindow(index);
    m_tabs->setCurrentIndex(index);
    m_tabs->widget(index)->setEnabled(true);
    m_app.SetCurrentTab(index);

    // At most one settings popup: the old one goes before the new one comes.
    QMenuBar* bar = m_mainFrm->menuBar();
    if (m_settingsMenu) {
        // This takes the entry off the bar without deleting the menu, which can come back when its
        // tab is chosen again.
        bar->removeAction(m_settingsMenu);
        m_settingsMenu.clear();
    }
    if (!m_mainFrm->HasDocumentWindows() && index < m_windows.size()) {
        if (QMenu* menu = m_windows[index].settingsMenu) {
            menu->setTitle(QStringLiteral("设置(&S)"));
            const QList<QAction*> items = bar->actions();
            // The menu becomes the second entry of the bar, or the last when the bar holds fewer
            // than two.
            QAction* before = items.size() > 1 ? items[1] : nullptr;
            bar->insertMenu(before, menu);
            m_settingsMenu = menu->menuAction();
        }
    }
    m_mainFrm->Commands().Refresh();
}

void CKvTemplateBox::OnRenameModule()
{
    CKvDataType* type = m_app.GetCurrentDataType();
    if (!type)
        return;
    CModuleNameDlg dlg(type->m_sTabLabel, m_mainFrm);
    if (dlg.exec() == QDialog::Accepted)
        RenameCurrentModule(dlg.Label());
}

void CKvTemplateBox::RenameCurrentModule(const QString& label)
{
    // The type comes from the application and the tab from the widget; SelectModule sets both, so
    // they mean the same module.
    CKvDataType* type = m_app.GetCurrentDataType();
    if (!type || !m_tabs)
        return;
    type->m_sTabLabel = label;
    m_tabs->setTabText(m_tabs->currentIndex(), label);
    type->SaveTabLabel();
}
