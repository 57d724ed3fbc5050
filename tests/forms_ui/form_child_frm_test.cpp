#include "core/session/command_ids.h"
#include "forms_ui/form_child_frm.h"
#include "forms_ui/forth_view.h"
#include "grid_test_doc.h"
#include "qstring_printer.h"
#include "ui/frame/kv_command_table.h"
#include "ui/frame/main_window_ref.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include <gtest/gtest.h>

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
    auto* area = new QMdiArea(&main);
    main.setCentralWidget(area);
    SetKvMainWindow(&main);
    auto* frame = new CFormChildFrm(&doc, new CForthView(&doc), 314);
    doc.AddFrame(frame);
    area->addSubWindow(frame);
    frame->InitialUpdate(true);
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
