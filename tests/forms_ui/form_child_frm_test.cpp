#include "core/session/command_ids.h"
#include "forms_ui/form_child_frm.h"
#include "forms_ui/forth_view.h"
#include "grid_test_doc.h"
#include "qstring_printer.h"
#include "ui/frame/kv_command_table.h"
#include "ui/frame/main_window_ref.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>

namespace {
QStringList MenuTitles(QMenuBar* bar)
{
    QStringList out;
    for (QAction* a : bar->actions())
        out.append(a->text());
    return out;
}

int CountActions(QMenu* menu, const QString& text)
{
    int n = 0;
    for (QAction* a : menu->actions())
        n += a->text() == text;
    return n;
}
// The window of the document in an area that fills the main window, shown.
CFormChildFrm* OpenFrame(GridTestDoc& doc, QMainWindow& main)
{
    auto* area = new QMdiArea(&main);
    main.setCentralWidget(area);
    SetKvMainWindow(&main);
    auto* frame = new CFormChildFrm(&doc, new CForthView(&doc), 314);
    doc.AddFrame(frame);
    area->addSubWindow(frame);
    frame->InitialUpdate(true);
    return frame;
}
} // namespace

TEST(FormChildFrmTest, BarsAndOneMenuMergeForManyWindows)
{
    GridTestDoc doc1;
    GridTestDoc doc2;
    QMainWindow main;
    auto* area = new QMdiArea(&main);
    main.setCentralWidget(area);
    QMenu* view = main.menuBar()->addMenu(QStringLiteral("查看(&V)"));
    main.menuBar()->addMenu(QStringLiteral("帮助(&H)"));
    SetKvMainWindow(&main);

    auto* f1 = new CFormChildFrm(&doc1, new CForthView(&doc1), 314);
    auto* f2 = new CFormChildFrm(&doc2, new CForthView(&doc2), 314);
    doc1.AddFrame(f1);
    doc2.AddFrame(f2);
    area->addSubWindow(f1);
    area->addSubWindow(f2);
    EXPECT_NE(f1->ToolBar(), nullptr);
    EXPECT_NE(f1->StatusBar(), nullptr);
    EXPECT_TRUE(f1->OperatorText().startsWith(QStringLiteral("操作：")));

    f1->InitialUpdate(true);
    f1->MergeMenu();
    f2->InitialUpdate(true);
    f2->MergeMenu();
    EXPECT_EQ(MenuTitles(main.menuBar()),
              QStringList({QStringLiteral("查看(&V)"), QStringLiteral("窗口(&W)"), QStringLiteral("帮助(&H)")}));
    // The view menu gets no second pair of bar items: the frame's own bar
    // commands, ticked while shown, are what the main window routes to.
    EXPECT_EQ(CountActions(view, QStringLiteral("工具栏(&G)")), 0);
    CKvCommandTable& commands = f1->View()->Commands();
    for (int id : {CommandId::ToolBar, CommandId::StatusBar}) {
        QWidget* bar = id == CommandId::ToolBar ? static_cast<QWidget*>(f1->ToolBar()) : f1->StatusBar();
        EXPECT_TRUE(commands.IsChecked(id)) << id;
        EXPECT_TRUE(commands.Execute(id));
        EXPECT_TRUE(bar->isHidden()) << id;
        EXPECT_FALSE(commands.IsChecked(id)) << id;
        EXPECT_TRUE(commands.Execute(id));
        EXPECT_FALSE(bar->isHidden()) << id;
    }

    // Destroying a frame detaches it from its document.
    f2->Destroy();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(f1->IsViewModified());
    f1->SetViewModified(true);
    EXPECT_TRUE(doc1.Frames().first()->IsViewModified());
    SetKvMainWindow(nullptr);
}

// A command that closes the document refreshes the view's commands after
// it: once the frame is destroyed no rule may reach the document.
TEST(FormChildFrmTest, CommandsOfADestroyedFrameAskNoRule)
{
    GridTestDoc doc;
    QMainWindow main;
    CFormChildFrm* frame = OpenFrame(doc, main);
    CKvCommandTable& commands = frame->View()->Commands();
    int asked = 0;
    commands.Add(CommandId::FindMaxNumber, QStringLiteral("查找最大流水号"), [] {}, [&asked] {
        ++asked;
        return true;
    });
    commands.Refresh();
    EXPECT_GT(asked, 0);
    EXPECT_TRUE(commands.IsEnabled(CommandId::FileSave) || !doc.IsCommandEnabled(CommandId::FileSave));

    frame->Destroy();
    asked = 0;
    commands.Refresh();
    EXPECT_EQ(asked, 0);
    for (int id : {CommandId::FindMaxNumber, CommandId::FileSave, CommandId::FileClose})
        EXPECT_FALSE(commands.IsEnabled(id)) << id;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetKvMainWindow(nullptr);
}

// A form window makes actions for the view's commands on its buttons only;
// the others run from the view's keys and the main window's menu items.
TEST(FormChildFrmTest, OnlyTheButtonsCommandsGetActions)
{
    GridTestDoc doc;
    QMainWindow main;
    CFormChildFrm* frame = OpenFrame(doc, main);
    CKvCommandTable& commands = frame->View()->Commands();
    QList<int> made;
    for (const QAction* a : commands.findChildren<QAction*>())
        made << a->data().toInt();
    std::sort(made.begin(), made.end());
    QList<int> buttons;
    for (QAction* a : frame->ToolBar()->actions())
        if (!a->isSeparator())
            buttons << a->data().toInt();
    std::sort(buttons.begin(), buttons.end());
    EXPECT_EQ(made, buttons);
    EXPECT_TRUE(commands.Contains(CommandId::Calculator));
    EXPECT_TRUE(commands.IsCheckable(CommandId::ToolBar));
    EXPECT_TRUE(commands.IsChecked(CommandId::ToolBar));
    EXPECT_EQ(commands.CommandOfKeys(QKeySequence(Qt::CTRL | Qt::Key_P)), CommandId::FilePrint);
    EXPECT_EQ(commands.CommandOfKeys(QKeySequence(Qt::CTRL | Qt::Key_T)), CommandId::Overprint);
    frame->Destroy();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetKvMainWindow(nullptr);
}

namespace {
// What a user sees of a form window and can do with it, for a window made
// anew and one that got the bars and buttons of a closed form.
QStringList Looks(CFormChildFrm* f)
{
    QStringList out{f->windowTitle(), QString::number(f->isMaximized()), QString::number(f->ToolBar()->isVisible()),
                    QString::number(f->StatusBar()->isVisible()),
                    QString::number(f->View()->hasFocus()),
                    QString::number(f->ToolBar()->geometry().height())};
    for (QAction* a : f->ToolBar()->actions())
        out << QStringLiteral("%1|%2|%3|%4|%5|%6")
                   .arg(a->text(), a->shortcut().toString())
                   .arg(a->isSeparator())
                   .arg(a->isEnabled())
                   .arg(a->isVisible())
                   .arg(f->ToolBar()->widgetForAction(a) ? f->ToolBar()->widgetForAction(a)->width() : -1);
    for (QLabel* l : f->StatusBar()->findChildren<QLabel*>())
        out << l->text();
    for (int id : {CommandId::ToolBar, CommandId::StatusBar})
        out << QString::number(f->View()->Commands().IsChecked(id));
    return out;
}

struct Area
{
    Area()
    {
        main.setCentralWidget(area);
        main.resize(800, 600);
        SetKvMainWindow(&main);
        main.show();
    }
    ~Area() { SetKvMainWindow(nullptr); }
    CFormChildFrm* Open(GridTestDoc& doc)
    {
        auto* f = CFormChildFrm::Make(area, &doc, new CForthView(&doc), 314);
        doc.AddFrame(f);
        f->InitialUpdate(true);
        QCoreApplication::processEvents();
        return f;
    }
    static void Close(CFormChildFrm* f)
    {
        f->Destroy();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QMainWindow main;
    QMdiArea* area = new QMdiArea;
};

// A document of one row whose first cell is the text, with its title.
struct TitledDoc : GridTestDoc
{
    TitledDoc(const QString& title, const QString& cell)
    {
        CFormEntry entry;
        entry.sName = title;
        SetIdentity(0, 0, entry, false);
        SetTitle(title);
        GridTestColumn c;
        SetColumns({c, c});
        SetRows({{cell, QStringLiteral("b")}});
    }
};
} // namespace

// A closed form leaves its bars and buttons to the area's next form: the
// window that gets them looks and works as one made anew, with its own
// document and view.
TEST(FormChildFrmTest, TheNextFormGetsTheClosedFormsBarsAsNew)
{
    TitledDoc first(QStringLiteral("第一"), QStringLiteral("x"));
    TitledDoc second(QStringLiteral("第二"), QStringLiteral("y"));
    TitledDoc third(QStringLiteral("第二"), QStringLiteral("y"));

    QStringList asNew;
    {
        Area fresh;
        CFormChildFrm* f = fresh.Open(third);
        asNew = Looks(f);
        Area::Close(f);
    }

    Area shared;
    CFormChildFrm* f1 = shared.Open(first);
    QPointer<QToolBar> bar = f1->ToolBar();
    // The user hides both bars of the first window, then closes it.
    EXPECT_TRUE(f1->View()->Commands().Execute(CommandId::ToolBar));
    EXPECT_TRUE(f1->View()->Commands().Execute(CommandId::StatusBar));
    Area::Close(f1);
    ASSERT_TRUE(bar);

    CFormChildFrm* f2 = shared.Open(second);
    EXPECT_EQ(f2->ToolBar(), bar.data());
    EXPECT_EQ(Looks(f2), asNew);
    EXPECT_EQ(shared.area->subWindowList(), QList<QMdiSubWindow*>{f2});
    EXPECT_EQ(shared.area->activeSubWindow(), f2);

    // The buttons run the second view's commands.
    f2->View()->MoveToCell(0, 1, 0, FormArea::kText, 0, 0, false);
    QAction* copy = f2->ToolButton(CommandId::EditCopy);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->isEnabled());
    QApplication::clipboard()->clear();
    copy->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("y\tb\n"));
    // Their bar commands switch the second window's bars.
    EXPECT_TRUE(f2->View()->Commands().Execute(CommandId::StatusBar));
    EXPECT_TRUE(f2->StatusBar()->isHidden());

    // Closing it again closes it, and the area has no window left.
    Area::Close(f2);
    EXPECT_TRUE(shared.area->subWindowList().isEmpty());
    EXPECT_TRUE(second.Frames().isEmpty());
}

// The area keeps one set; bars the user moved are not kept.
TEST(FormChildFrmTest, TheAreaKeepsOneSetOfBarsAsTheyWereMade)
{
    TitledDoc a(QStringLiteral("甲"), QStringLiteral("1"));
    TitledDoc b(QStringLiteral("乙"), QStringLiteral("2"));
    TitledDoc c(QStringLiteral("丙"), QStringLiteral("3"));
    Area shared;
    CFormChildFrm* fa = shared.Open(a);
    CFormChildFrm* fb = shared.Open(b);
    QPointer<QToolBar> barA = fa->ToolBar();
    QPointer<QToolBar> barB = fb->ToolBar();
    Area::Close(fa);
    Area::Close(fb);
    EXPECT_TRUE(barA);
    EXPECT_FALSE(barB);

    // The next window takes the kept set; one moved to the left is not kept.
    CFormChildFrm* fc = shared.Open(c);
    EXPECT_EQ(fc->ToolBar(), barA.data());
    auto* window = qobject_cast<QMainWindow*>(fc->ToolBar()->parentWidget());
    ASSERT_NE(window, nullptr);
    window->addToolBar(Qt::LeftToolBarArea, fc->ToolBar());
    Area::Close(fc);
    EXPECT_FALSE(barA);
    CFormChildFrm* fa2 = shared.Open(a);
    auto* again = qobject_cast<QMainWindow*>(fa2->ToolBar()->parentWidget());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->toolBarArea(fa2->ToolBar()), Qt::TopToolBarArea);
    Area::Close(fa2);
}
