#include "core/app/message_sink.h"
#include "core/app/template_box_settings.h"
#include "core/param/sys_cs_tab.h"
#include "core/session/command_ids.h"
#include "frame_fixture.h"
#include "ui/frame/kv_child_frm.h"
#include "ui/frame/kv_command_table.h"
#include "ui/frame/kv_template_box.h"
#include "ui/frame/mdi_client.h"
#include "ui/frame/out_box.h"
#include "ui/frame/window_menu.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeView>
#include <QWindowStateChangeEvent>

namespace {
QStringList MenuTitles(QMainWindow& w)
{
    QStringList titles;
    for (QAction* a : w.menuBar()->actions())
        titles << a->text();
    return titles;
}
} // namespace

TEST_F(FrameTest, BarsTabsAndTitle)
{
    CKvMainFrm& f = Frame();
    EXPECT_TRUE(f.ToolBar()->isVisible());
    EXPECT_TRUE(f.statusBar()->isVisible());
    EXPECT_FALSE(f.OutBox()->isVisible());
    EXPECT_EQ(f.OutBox()->windowTitle(), QStringLiteral("信息框"));

    CKvTemplateBox* box = f.TemplateBox();
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->windowTitle(), QStringLiteral("文档模板目录"));
    EXPECT_EQ(box->DockSide(), KvDockBarId::Left);
    ASSERT_EQ(box->TabCount(), 3);
    EXPECT_EQ(box->TabText(0), QStringLiteral("存货"));
    EXPECT_EQ(box->TabText(2), QStringLiteral("报表"));
    EXPECT_EQ(box->Tabs()->tabPosition(), QTabWidget::South);
    // Only the first module's window is shown and enabled.
    EXPECT_TRUE(box->TabPage(0)->isVisible());
    EXPECT_TRUE(box->TabPage(0)->isEnabled());
    for (int i : {1, 2}) {
        EXPECT_FALSE(box->TabPage(i)->isVisible());
        EXPECT_FALSE(box->TabPage(i)->isEnabled());
    }
    EXPECT_EQ(box->TabPage(2)->objectName(), QStringLiteral("module3"));
    EXPECT_EQ(app->GetCurrentDataType(), modules[0]);

    box->SelectModule(2);
    EXPECT_TRUE(box->TabPage(2)->isVisible());
    EXPECT_TRUE(box->TabPage(2)->isEnabled());
    EXPECT_FALSE(box->TabPage(0)->isEnabled());
    EXPECT_EQ(app->GetCurrentDataType(), modules[2]);

    // The bar commands switch the bars and are checked while they show.
    CKvCommandTable& c = f.Commands();
    EXPECT_TRUE(c.Execute(CommandId::OutBox));
    EXPECT_TRUE(f.OutBox()->isVisible());
    EXPECT_TRUE(c.Action(CommandId::OutBox)->isChecked());
    EXPECT_EQ(c.Action(CommandId::OutBox)->shortcut(), QKeySequence(QStringLiteral("Alt+3")));

    app->m_sProductName = QStringLiteral("朔禾岚存货软件");
    app->m_sVersion = QStringLiteral("A4.2");
    f.SetSessionInfoSource([] {
        return KvFrameSessionInfo{QStringLiteral("某公司"), QStringLiteral("/data/2005.chd"), QStringLiteral("101"),
                                  QStringLiteral("管理员")};
    });
    EXPECT_EQ(f.windowTitle(), QStringLiteral("朔禾岚存货软件(A4.2)：某公司(/data/2005.chd)"));
    EXPECT_EQ(f.OperatorPane()->text(), QStringLiteral("操作：101,管理员"));
}

TEST_F(FrameTest, SettingsMenuOnlyWithoutDocuments)
{
    CKvMainFrm& f = Frame();
    CKvTemplateBox* box = f.TemplateBox();
    const QStringList plain = MenuTitles(f);
    ASSERT_EQ(plain.size(), 4);
    for (int i : {0, 1, 2, 1, 0, 0}) {
        box->SelectModule(i);
        const QStringList titles = MenuTitles(f);
        ASSERT_EQ(titles.size(), 5);
        EXPECT_EQ(titles[1], QStringLiteral("设置(&S)"));
        EXPECT_EQ(f.menuBar()->actions()[1]->menu(), modules[i]->m_menu.get());
    }

    // With a document window open the popup stays away.
    auto* doc = new CKvChildFrm;
    doc->setWidget(new QLabel(QStringLiteral("doc")));
    f.MdiClient()->addSubWindow(doc);
    doc->show();
    box->SelectModule(1);
    EXPECT_EQ(MenuTitles(f), plain);

    // When the last one closes the selected module's popup comes back.
    doc->close();
    QCoreApplication::processEvents();
    ASSERT_EQ(MenuTitles(f).size(), 5);
    EXPECT_EQ(f.menuBar()->actions()[1]->menu(), modules[1]->m_menu.get());
}

TEST_F(FrameTest, LayoutStoredAtCloseAndRestored)
{
    {
        CKvMainFrm& f = Frame();
        CKvTemplateBox* box = f.TemplateBox();
        box->SelectModule(1);
        box->setFloating(true);
        box->resize(300, 400);
        QCoreApplication::processEvents();
        EXPECT_TRUE(f.close());
        CSysCsTab tab(app->GetSettingsDatabase());
        EXPECT_EQ(tab.GetValue(1201, -1), QStringLiteral("300 400 59423"));
        EXPECT_EQ(tab.GetValue(1201, -2), QStringLiteral("1"));
        for (FakeModule* m : modules)
            EXPECT_EQ(m->savedStyles, 1);
    }
    {
        CKvMainFrm& f = Frame();
        f.RestoreLayout();
        QCoreApplication::processEvents();
        CKvTemplateBox* box = f.TemplateBox();
        EXPECT_TRUE(box->IsFloatingBar());
        EXPECT_EQ(box->size(), QSize(300, 400));

        // Docked on the left: its width there and its top/bottom height.
        box->setFloating(false);
        f.addDockWidget(Qt::LeftDockWidgetArea, box);
        f.resizeDocks({box}, {260}, Qt::Horizontal);
        QCoreApplication::processEvents();
        const int width = box->width();
        EXPECT_TRUE(f.close());
        EXPECT_EQ(CSysCsTab(app->GetSettingsDatabase()).GetValue(1201, -1),
                  QStringLiteral("%1 400 59420").arg(width));
    }
}

TEST_F(FrameTest, DockedLeftWritesItsWidthAndTopBottomHeight)
{
    CKvMainFrm& f = Frame();
    CKvTemplateBox* box = f.TemplateBox();
    f.resizeDocks({box}, {260}, Qt::Horizontal);
    QCoreApplication::processEvents();
    ASSERT_EQ(box->width(), 260);
    EXPECT_TRUE(f.close());
    // The box was made 250 x 200: its top/bottom height is still 200.
    EXPECT_EQ(CSysCsTab(app->GetSettingsDatabase()).GetValue(1201, -1), QStringLiteral("260 200 59420"));
    EXPECT_EQ(CSysCsTab(app->GetSettingsDatabase()).GetValue(1201, -2), QStringLiteral("0"));
}

TEST_F(FrameTest, FailingModuleWindowFailsTheFrame)
{
    KvModuleWindowFactory().SetMaker(modules[1]->m_nModuleId,
                                     [](CKvDataType&, QWidget*, KvModuleWindow&) { return false; });
    CKvMainFrm f(*app);
    EXPECT_FALSE(f.Create());
}

TEST_F(FrameTest, RenamedTabIsStored)
{
    CKvMainFrm& f = Frame();
    CKvTemplateBox* box = f.TemplateBox();
    box->SelectModule(1);
    box->RenameCurrentModule(QStringLiteral("往来"));
    EXPECT_EQ(box->TabText(1), QStringLiteral("往来"));
    EXPECT_EQ(KvUserSettings::Value(KvUserSettings::TabLabelKey(8)).toString(), QStringLiteral("往来"));
    box->RenameCurrentModule(QString());
    EXPECT_EQ(box->TabText(1), QString());
    EXPECT_TRUE(KvUserSettings::Contains(KvUserSettings::TabLabelKey(8)));
}

TEST_F(FrameTest, AModulesWindowGivenAsAMakerIsMadeWhenItsTabIsFirstShownOrItIsAskedFor)
{
    // Every module gives a list to be made late, and its settings menu now.
    QHash<int, int> made;
    KvModuleWindowFactory().SetDefaultMaker([&made](CKvDataType& type, QWidget* parent, KvModuleWindow& out) {
        KvModuleWindow now;
        FakeModuleWindows(type, parent, now);
        delete now.window;
        out.settingsMenu = now.settingsMenu;
        out.make = [&made, id = type.m_nModuleId](QWidget* page) {
            ++made[id];
            auto* list = new QListWidget(page);
            list->setObjectName(QStringLiteral("module%1").arg(id));
            return list;
        };
        return true;
    });
    CKvMainFrm& f = Frame();
    CKvTemplateBox* box = f.TemplateBox();
    // Only the shown tab's window is made at start.
    EXPECT_EQ(made, (QHash<int, int>{{7, 1}}));
    auto* first = box->TabPage(0)->findChild<QListWidget*>(QStringLiteral("module7"));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());

    // A tab chosen by the user: made once, shown, enabled, and its settings
    // menu in the menu bar.
    box->Tabs()->setCurrentIndex(1);
    EXPECT_EQ(made.value(8), 1);
    auto* list = box->TabPage(1)->findChild<QListWidget*>(QStringLiteral("module8"));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    EXPECT_TRUE(list->isEnabled());
    EXPECT_TRUE(f.menuBar()->actions().contains(modules[1]->m_menu->menuAction()));
    // Its selection refreshes the commands as a window made at start does.
    list->addItems({QStringLiteral("a"), QStringLiteral("b")});
    int refreshes = 0;
    // The frame outlives the test body: the counting ends with the body.
    QObject counting;
    QObject::connect(&f.Commands(), &CKvCommandTable::Refreshed, &counting, [&] { ++refreshes; });
    list->setCurrentRow(1);
    EXPECT_EQ(refreshes, 1);

    // Asked for through its module (as a form list is), a hidden tab's
    // window is made at once, hidden and disabled, and only once.
    modules[2]->EnsureWindow();
    modules[2]->EnsureWindow();
    box->SelectModule(2);
    box->SelectModule(0);
    EXPECT_EQ(made, (QHash<int, int>{{7, 1}, {8, 1}, {3, 1}}));
    EXPECT_FALSE(box->TabPage(2)->findChild<QListWidget*>()->isEnabled());

    // A module outliving the main window makes nothing.
    MakeApp();
    Frame();
    frame.reset();
    modules[1]->EnsureWindow();
    EXPECT_EQ(made, (QHash<int, int>{{7, 2}, {8, 1}, {3, 1}}));
}

TEST_F(FrameTest, ASelectionInTheBoxRefreshesTheCommandsOnceThoughTwoViewsShowIt)
{
    // A module list of two views over one selection, as the form lists.
    KvModuleWindowFactory().SetMaker(7, [](CKvDataType&, QWidget* parent, KvModuleWindow& out) {
        auto* page = new QWidget(parent);
        auto* model = new QStandardItemModel(2, 1, page);
        auto* selection = new QItemSelectionModel(model, page);
        for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(new QListView(page)),
                                        static_cast<QAbstractItemView*>(new QTreeView(page))}) {
            view->setModel(model);
            view->setSelectionModel(selection);
        }
        out.window = page;
        return true;
    });
    CKvMainFrm& f = Frame();
    auto* selection = f.TemplateBox()->TabPage(0)->findChild<QListView*>()->selectionModel();
    int refreshes = 0;
    // The frame outlives the test body: the counting ends with the body.
    QObject counting;
    QObject::connect(&f.Commands(), &CKvCommandTable::Refreshed, &counting, [&] { ++refreshes; });
    selection->select(selection->model()->index(1, 0), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(refreshes, 1);
    selection->select(selection->model()->index(0, 0), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(refreshes, 2);
}

TEST_F(FrameTest, TheBoxShownByACommandRefreshesTheCommandsOnceAfterIt)
{
    CKvMainFrm& f = Frame();
    f.ShowTemplateBar(false);
    QCoreApplication::processEvents();
    int refreshes = 0;
    // The frame outlives the test body: the counting ends with the body.
    QObject counting;
    QObject::connect(&f.Commands(), &CKvCommandTable::Refreshed, &counting, [&] { ++refreshes; });
    // "新建" with the box hidden brings it back: one refresh, after the
    // command, and "打开" follows the box (no form selected in it).
    ASSERT_TRUE(f.Commands().Execute(CommandId::FileNew));
    EXPECT_TRUE(f.TemplateBox()->isVisible());
    EXPECT_EQ(refreshes, 1);
    EXPECT_FALSE(f.Commands().Action(CommandId::FileOpen)->isEnabled());
    // Hidden by the user (not by a command): the commands follow at once.
    f.ShowTemplateBar(false);
    EXPECT_EQ(refreshes, 2);
    EXPECT_TRUE(f.Commands().Action(CommandId::FileOpen)->isEnabled());
}

TEST_F(FrameTest, FileNewShowsTheHiddenTemplateBoxFirst)
{
    CKvMainFrm& f = Frame();
    f.ShowTemplateBar(false);
    EXPECT_TRUE(f.Commands().Execute(CommandId::FileNew));
    EXPECT_TRUE(f.IsTemplateBarVisible());
    EXPECT_EQ(modules[0]->newForms, 0);
    // With the template box shown, a form must be selected in the module.
    EXPECT_FALSE(f.Commands().Execute(CommandId::FileNew));
    modules[0]->formSelected = true;
    EXPECT_TRUE(f.Commands().Execute(CommandId::FileNew));
    EXPECT_EQ(modules[0]->newForms, 1);
}

TEST_F(FrameTest, DocumentWindowsOpenMaximised)
{
    CKvMainFrm& f = Frame();
    CKvChildFrm* docs[2];
    for (auto& d : docs) {
        d = new CKvChildFrm;
        d->setWidget(new QLabel(QStringLiteral("doc")));
        f.MdiClient()->addSubWindow(d);
        d->ActivateFrame();
    }
    EXPECT_TRUE(docs[1]->isMaximized());
    f.MdiClient()->setActiveSubWindow(docs[0]);
    EXPECT_TRUE(docs[0]->isMaximized());
    // A restored window is maximised again when it is activated.
    f.MdiClient()->setActiveSubWindow(docs[1]);
    docs[1]->showNormal();
    EXPECT_FALSE(docs[1]->isMaximized());
    f.MdiClient()->setActiveSubWindow(docs[0]);
    f.MdiClient()->setActiveSubWindow(docs[1]);
    EXPECT_TRUE(docs[1]->isMaximized());
}

TEST(WindowMenu, WindowsOfOneTitleAreNumberedAmongThemselves)
{
    const struct
    {
        QStringList titles;
        QStringList shown;
    } cases[] = {
        {{}, {}},
        {{"销货单"}, {"销货单"}},
        {{"销货单", "购货单"}, {"销货单", "购货单"}},
        {{"销货单", "购货单", "销货单", "销货单"}, {"销货单 1", "购货单", "销货单 2", "销货单 3"}},
        {{"表&1", "表&1"}, {"表&1 1", "表&1 2"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KvWindowMenuTitles(c.titles), c.shown) << c.titles.join(u'|').toStdString();
}

TEST_F(FrameTest, AWindowThatOnlyHidesOnCloseKeepsTheFrameOpenAndComesBack)
{
    CKvMainFrm& f = Frame();
    f.show();
    auto* hiding = new CKvChildFrm;
    hiding->setAttribute(Qt::WA_DeleteOnClose, false);
    hiding->setWidget(new QLabel(QStringLiteral("doc")));
    hiding->setWindowTitle(QStringLiteral("甲"));
    f.MdiClient()->addSubWindow(hiding);
    hiding->ActivateFrame();
    hiding->close();
    ASSERT_FALSE(hiding->isVisible());

    CRecordingSink sink;
    EXPECT_FALSE(f.close());
    EXPECT_EQ(sink.Texts(), QStringList{QStringLiteral("文档“甲”没有关闭，程序不能退出！")});
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(hiding->isVisible());
    EXPECT_TRUE(hiding->isMaximized());
    EXPECT_EQ(f.MdiClient()->activeSubWindow(), hiding);

    delete hiding;
    EXPECT_TRUE(f.close());
}

// The main window's items follow the active document window's rules when
// windows are opened, switched and closed, and a rule that forbids a command
// while a document window is open is right after each step.
TEST_F(FrameTest, EnableStatesFollowTheActiveDocumentWindow)
{
    struct Doc : CKvChildFrm
    {
        CKvCommandTable* ChildCommands() const override { return table; }
        CKvCommandTable* table = new CKvCommandTable(this);
    };
    CKvMainFrm& f = Frame();
    constexpr int kRouted = 90201;
    f.AddChildCommands(QStringLiteral("甲(&J)"), {kRouted}, [](int) { return QStringLiteral("routed"); });
    f.Commands().Add(CommandId::Login, QStringLiteral("登录"), [] {});
    QAction* routed = f.Commands().Action(kRouted);
    QAction* login = f.Commands().Action(CommandId::Login);
    EXPECT_FALSE(routed->isEnabled());
    EXPECT_TRUE(login->isEnabled());

    bool firstAllows = true;
    Doc* docs[2];
    for (int i = 0; i < 2; ++i) {
        docs[i] = new Doc;
        docs[i]->setWidget(new QLabel(QStringLiteral("doc")));
        docs[i]->table->Add(kRouted, QStringLiteral("routed"), [] {},
                            i == 0 ? CKvCommandTable::Rule([&firstAllows] { return firstAllows; })
                                   : CKvCommandTable::Rule([] { return false; }));
        f.MdiClient()->addSubWindow(docs[i]);
        docs[i]->ActivateFrame();
        EXPECT_EQ(routed->isEnabled(), i == 0) << i;
        EXPECT_FALSE(login->isEnabled()) << i;
    }
    f.MdiClient()->setActiveSubWindow(docs[0]);
    EXPECT_TRUE(routed->isEnabled());
    // The active window's own refresh carries over.
    firstAllows = false;
    docs[0]->table->Refresh();
    EXPECT_FALSE(routed->isEnabled());
    firstAllows = true;
    f.MdiClient()->setActiveSubWindow(docs[1]);
    EXPECT_FALSE(routed->isEnabled());
    docs[1]->close();
    EXPECT_TRUE(routed->isEnabled());
    EXPECT_FALSE(login->isEnabled());
    docs[0]->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(routed->isEnabled());
    EXPECT_TRUE(login->isEnabled());
}

TEST_F(FrameTest, NoCommandRunsWhileTheFrameIsDestroyed)
{
    // A frame whose destruction has begun: its docks still hide and its
    // menus still go afterwards.
    struct DyingFrame : CKvMainFrm
    {
        using CKvMainFrm::CKvMainFrm;
        ~DyingFrame() override { *dying = true; }
        bool* dying = nullptr;
    };
    bool dying = false;
    int lateCalls = 0;
    auto f = std::make_unique<DyingFrame>(*app);
    f->dying = &dying;
    ASSERT_TRUE(f->Create());
    f->show();
    f->OutBox()->show();
    f->Commands().Add(
        90001, QStringLiteral("probe"), [&] { lateCalls += dying; },
        [&] {
            lateCalls += dying;
            return true;
        },
        [&] {
            lateCalls += dying;
            return false;
        });
    f->Commands().Refresh();
    f.reset();
    EXPECT_EQ(lateCalls, 0);
}

TEST_F(FrameTest, AWindowOfAnotherKindAddsOnlyTheCommandsTheMenuLacks)
{
    CKvMainFrm& f = Frame();
    const auto text = [](int id) { return QStringLiteral("c%1").arg(id); };
    const auto items = [&f] {
        QStringList out;
        for (QAction* m : f.menuBar()->actions())
            if (m->text() == QStringLiteral("甲(&J)"))
                for (QAction* a : m->menu()->actions())
                    out << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return out;
    };
    // The forms' commands, then a second window of their kind, then a kind
    // that shares the first two and brings three of its own.
    f.AddChildCommands(QStringLiteral("甲(&J)"), {90101, 90102}, text);
    f.AddChildCommands(QStringLiteral("甲(&J)"), {90101, 90102}, text);
    f.AddChildCommands(QStringLiteral("甲(&J)"), {90101, 90102, 0, 90103, 90104, 0, 0, 90105, 0}, text);
    EXPECT_EQ(items(), (QStringList{"c90101", "c90102", "-", "c90103", "c90104", "-", "c90105"}));
}

namespace {
// The system menu's items of a document window: text, shown, enabled.
QStringList SystemMenu(QMdiSubWindow* w)
{
    QStringList out;
    for (QAction* a : w->systemMenu()->actions())
        if (!a->isSeparator())
            out << QStringLiteral("%1 %2 %3").arg(a->text()).arg(a->isVisible()).arg(a->isEnabled());
    return out;
}

// Counts a window's shows, hides and moves into another state.
struct StateChanges : QObject
{
    int shows = 0, hides = 0, states = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        shows += e->type() == QEvent::Show;
        hides += e->type() == QEvent::Hide;
        if (e->type() == QEvent::WindowStateChange)
            states += !static_cast<QWindowStateChangeEvent*>(e)->isOverride();
        return false;
    }
};
} // namespace

// A new document window opened into an empty area, beside a maximised
// window and beside a restored one ends alike: shown maximised once, active,
// focused, its title in the main window, its buttons in the menu bar and
// its system menu as a maximised window's; the other window is restored
// behind it. Restored, its title bar shows its title.
TEST_F(FrameTest, ANewWindowIsMaximisedOnceWhateverTheAreaHolds)
{
    enum class Area { Empty, Maximised, Restored };
    const QStringList maximisedMenu = {QStringLiteral("&Restore 1 1"), QStringLiteral("&Move 1 0"),
                                       QStringLiteral("&Size 1 0"),    QStringLiteral("Mi&nimize 1 1"),
                                       QStringLiteral("Ma&ximize 1 0"), QStringLiteral("Stay on &Top 1 1"),
                                       QStringLiteral("&Close 1 1")};
    for (const Area kind : {Area::Empty, Area::Maximised, Area::Restored}) {
        SCOPED_TRACE(int(kind));
        CKvMainFrm& f = Frame();
        f.activateWindow();
        QApplication::processEvents();
        CMdiClient* area = f.MdiClient();
        const auto make = [&](const QString& name) {
            auto* d = new CKvChildFrm;
            auto* label = new QLabel(name);
            label->setFocusPolicy(Qt::StrongFocus);
            d->setWidget(label);
            d->setWindowTitle(name);
            area->addSubWindow(d);
            return d;
        };
        CKvChildFrm* first = nullptr;
        if (kind != Area::Empty) {
            first = make(QStringLiteral("甲表"));
            first->ActivateFrame(first->widget());
            if (kind == Area::Restored)
                first->showNormal();
        }
        CKvChildFrm* w = make(QStringLiteral("乙表"));
        StateChanges changes;
        w->installEventFilter(&changes);
        w->ActivateFrame(w->widget());
        w->removeEventFilter(&changes);
        EXPECT_EQ(changes.states, 1);
        EXPECT_LE(changes.hides, 1);
        EXPECT_LE(changes.shows, 2);

        for (const char* when : {"opened", "after the events"}) {
            SCOPED_TRACE(when);
            EXPECT_TRUE(w->isVisible());
            EXPECT_TRUE(w->isMaximized());
            EXPECT_EQ(area->activeSubWindow(), w);
            EXPECT_EQ(w->geometry(), area->viewport()->rect());
            EXPECT_EQ(w->windowTitle(), QStringLiteral("乙表"));
            // The area names a maximised window in the main window's title,
            // once.
            EXPECT_TRUE(f.windowTitle().endsWith(QStringLiteral(") - [乙表]"))) << qPrintable(f.windowTitle());
            EXPECT_EQ(f.windowTitle().count(QStringLiteral("乙表")), 1);
            QWidget* focus = QApplication::focusWidget();
            EXPECT_TRUE(focus == w || w->isAncestorOf(focus));
            EXPECT_EQ(SystemMenu(w), maximisedMenu);
            for (Qt::Corner corner : {Qt::TopLeftCorner, Qt::TopRightCorner}) {
                QWidget* button = f.menuBar()->cornerWidget(corner);
                EXPECT_TRUE(button && button->isVisible());
            }
            if (first) {
                EXPECT_TRUE(first->isVisible());
                EXPECT_FALSE(first->isMaximized());
                EXPECT_EQ(first->windowTitle(), QStringLiteral("甲表"));
            }
            QApplication::processEvents();
        }

        // Restored, the main window's title names it plainly, and the window
        // draws its title bar with its title, as after the title is given
        // again.
        w->showNormal();
        EXPECT_TRUE(f.windowTitle().endsWith(QStringLiteral(") - 乙表"))) << qPrintable(f.windowTitle());
        w->showMaximized();
        EXPECT_TRUE(f.windowTitle().endsWith(QStringLiteral(") - [乙表]"))) << qPrintable(f.windowTitle());
        w->showNormal();
        w->resize(300, 120);
        const QImage restored = w->grab().toImage();
        w->setWindowTitle(QString());
        w->setWindowTitle(QStringLiteral("乙表"));
        EXPECT_TRUE(w->grab().toImage() == restored);
        w->setWindowTitle(QStringLiteral("丙"));
        EXPECT_FALSE(w->grab().toImage() == restored);
    }
}
