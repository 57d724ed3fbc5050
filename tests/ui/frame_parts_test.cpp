#include "core/app/message_sink.h"
#include "core/app/window_pos_store.h"
#include "core/db/dao_exception.h"
#include "frame_fixture.h"
#include "ui/frame/dib.h"
#include "ui/frame/kv_command_table.h"
#include "ui/frame/main_window_ref.h"
#include "ui/frame/mdi_client.h"
#include "ui/frame/progress_dlg.h"
#include "ui/frame/wait_popup.h"
#include "ui/frame/window_placement.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QFile>
#include <QImage>

#include <stdexcept>

TEST(Progress, PercentagesAndEmptyRange)
{
    CProgressDlg dlg;
    ASSERT_TRUE(dlg.Create(4));
    dlg.Begin();
    QStringList shown;
    for (int i = 0; i < 6; ++i) {
        dlg.StepIt();
        shown << dlg.ShownText();
    }
    dlg.End();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("25％"), QStringLiteral("50％"), QStringLiteral("75％"),
                                  QStringLiteral("100％"), QStringLiteral("100％"), QStringLiteral("100％")}));
    EXPECT_FALSE(dlg.isVisible());

    // A range of 0 or less shows an empty bar at 0％.
    for (int range : {0, -3}) {
        EXPECT_EQ(ProgressText(1, range), QStringLiteral("0％"));
        EXPECT_EQ(ProgressSplit(10, 200, 1, range), 10.0);
    }
    EXPECT_EQ(ProgressSplit(10, 200, 1, 4), 60.0);
    CProgressDlg empty;
    empty.Create(0);
    empty.Begin();
    empty.StepIt();
    EXPECT_EQ(empty.ShownText(), QStringLiteral("0％"));
    EXPECT_EQ(empty.Position(), 1);
}

TEST(Progress, StandsTwoHeightsAboveTheMainWindowsBottom)
{
    QWidget main;
    main.setGeometry(100, 200, 800, 500);
    main.show();
    SetKvMainWindow(&main);
    CProgressDlg dlg;
    dlg.Create(10);
    const QRect m = main.frameGeometry();
    EXPECT_EQ(dlg.x(), m.left() + (m.width() - dlg.width()) / 2);
    EXPECT_EQ(dlg.y(), m.bottom() + 1 - 2 * dlg.height());
    SetKvMainWindow(nullptr);
}

TEST(WaitPopup, WaitCursorEndsWithTheObjectEvenOnException)
{
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    try {
        CWaitPopup wait;
        EXPECT_TRUE(wait.Window()->isVisible());
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        wait.Hide();
        EXPECT_FALSE(wait.Window()->isVisible());
        throw std::runtime_error("stop");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(CommandTable, RulesAndExceptionsStayInsideTheHandler)
{
    CRecordingSink sink;
    CKvCommandTable table;
    bool allowed = false;
    int runs = 0;
    table.Add(43113, QStringLiteral("整理当前年度数据文件"), [&] { ++runs; }, [&] { return allowed; });
    table.Add(43130, QStringLiteral("SQL语言数据维护 ..."),
              [] { throw CDaoException(QStringLiteral("no such table: GdDir")); });
    table.Add(43002, QStringLiteral("计算器\tF12"));

    QAction* a = table.Action(43113);
    EXPECT_FALSE(a->isEnabled());
    // A rule that turned false since the last refresh still stops the handler.
    allowed = true;
    table.Refresh();
    EXPECT_TRUE(a->isEnabled());
    allowed = false;
    a->trigger();
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(a->isEnabled());
    allowed = true;
    EXPECT_TRUE(table.Execute(43113));
    EXPECT_EQ(runs, 1);

    // Without a handler a command stays disabled; the shortcut is split off.
    EXPECT_FALSE(table.Action(43002)->isEnabled());
    EXPECT_EQ(table.Action(43002)->text(), QStringLiteral("计算器"));
    EXPECT_EQ(table.Action(43002)->shortcut(), QKeySequence(Qt::Key_F12));
    EXPECT_EQ(table.Action(43002)->shortcutContext(), Qt::WindowShortcut);
    table.SetHandler(43002, [&] { ++runs; });
    EXPECT_TRUE(table.Execute(43002));
    // A view's own command: its shortcut, its context and its rule's state
    // all given when it is added.
    bool open = false;
    QAction* local = table.Add(43201, QStringLiteral("子目余额\tCtrl+PgDown"), Qt::WidgetShortcut, [] {},
                               [&] { return open; });
    EXPECT_EQ(local->text(), QStringLiteral("子目余额"));
    EXPECT_EQ(local->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_PageDown));
    EXPECT_EQ(local->shortcutContext(), Qt::WidgetShortcut);
    EXPECT_FALSE(local->isEnabled());
    open = true;
    table.Refresh();
    EXPECT_TRUE(local->isEnabled());

    // Without a rule of its own a command follows the application's rule:
    // SQL maintenance is for the administrator.
    EXPECT_FALSE(table.IsEnabled(43130));
    CKvApp app;
    SetKvApp(&app);
    app.GetEnv().SetFileAndOperator(QString(), QStringLiteral("101"));
    table.Refresh();
    EXPECT_TRUE(table.Action(43130)->isEnabled());

    // The engine's text in an error box.
    table.Action(43130)->trigger();
    SetKvApp(nullptr);
    ASSERT_EQ(sink.Messages().size(), 1);
    EXPECT_EQ(sink.Last(), QStringLiteral("no such table: GdDir"));
    EXPECT_EQ(sink.Messages()[0].icon, MsgIcon::Error);
}

// A command defined without its action runs, enables and checks from its
// rules alone; its action, made when first asked for, shows the state of
// the last refresh and runs the command.
TEST(CommandTable, ADefinedCommandGetsItsActionOnlyWhenAskedInTheLastRefreshsState)
{
    CKvCommandTable table;
    bool allowed = false;
    bool odd = false;
    int runs = 0;
    table.Define(
        43412, QStringLiteral("打印奇数页"), Qt::WidgetShortcut, [&] { ++runs; }, [&] { return allowed; },
        [&] { return odd; });
    table.Define(43201, QStringLiteral("子目余额\tCtrl+PgDown"), Qt::WidgetShortcut, [&] { ++runs; });
    EXPECT_TRUE(table.findChildren<QAction*>().isEmpty());
    EXPECT_FALSE(table.Execute(43412));
    allowed = odd = true;
    EXPECT_TRUE(table.Execute(43412));
    EXPECT_TRUE(table.IsCheckable(43412));
    EXPECT_TRUE(table.IsChecked(43412));
    EXPECT_FALSE(table.IsCheckable(43201));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(table.findChildren<QAction*>().isEmpty());

    // The rules moved after the last refresh: the action shows the refresh.
    odd = false;
    QAction* a = table.Action(43412);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(table.findChildren<QAction*>().size(), 1);
    EXPECT_EQ(a->text(), QStringLiteral("打印奇数页"));
    EXPECT_EQ(a->data().toInt(), 43412);
    EXPECT_EQ(a->shortcutContext(), Qt::WidgetShortcut);
    EXPECT_TRUE(a->isEnabled());
    EXPECT_TRUE(a->isCheckable());
    EXPECT_TRUE(a->isChecked());
    EXPECT_EQ(table.Action(43412), a);
    table.Refresh();
    EXPECT_FALSE(a->isChecked());
    a->trigger();
    EXPECT_EQ(runs, 2);
    allowed = false;
    table.Refresh();
    EXPECT_FALSE(a->isEnabled());

    QAction* keyed = table.Action(43201);
    EXPECT_EQ(keyed->text(), QStringLiteral("子目余额"));
    EXPECT_EQ(keyed->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_PageDown));
    EXPECT_FALSE(keyed->isCheckable());
    EXPECT_TRUE(keyed->isEnabled());
    EXPECT_EQ(table.Action(57601), nullptr);

    // A cleared table leaves the action and its later ones disabled.
    table.Define(57601, QStringLiteral("打开"), Qt::WindowShortcut, [] {}, [] { return true; });
    table.Clear();
    EXPECT_FALSE(table.Action(57601)->isEnabled());
    EXPECT_FALSE(keyed->isEnabled());
}

// The keys of a table's commands with or without actions: the first command
// added whose shortcut is exactly the keys.
TEST(CommandTable, KeysFindTheFirstCommandAddedWithThatShortcut)
{
    CKvCommandTable table;
    table.Define(43002, QStringLiteral("计算器\tF12"), Qt::WidgetShortcut, [] {});
    table.Add(57603, QStringLiteral("保存(&S)\tCtrl+S"), Qt::WidgetShortcut, [] {});
    table.Define(43201, QStringLiteral("子目余额\tCtrl+PgDown"), Qt::WidgetShortcut, [] {});
    table.Define(43202, QStringLiteral("下级\tCtrl+PgDown"), Qt::WidgetShortcut, [] {});
    table.Define(43203, QStringLiteral("无键"), Qt::WidgetShortcut, [] {});
    const struct
    {
        QKeySequence keys;
        int id;
    } cases[] = {
        {QKeySequence(Qt::Key_F12), 43002},
        {QKeySequence(Qt::CTRL | Qt::Key_S), 57603},
        {QKeySequence(Qt::CTRL | Qt::Key_PageDown), 43201},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), 0},
        {QKeySequence(Qt::Key_S), 0},
        {QKeySequence(), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(table.CommandOfKeys(c.keys), c.id) << c.keys.toString().toStdString();
    // Added again, a command keeps its place and takes its new keys.
    table.Define(43201, QStringLiteral("子目余额\tF9"), Qt::WidgetShortcut, [] {});
    EXPECT_EQ(table.CommandOfKeys(QKeySequence(Qt::CTRL | Qt::Key_PageDown)), 43202);
    EXPECT_EQ(table.CommandOfKeys(QKeySequence(Qt::Key_F9)), 43201);
}

TEST(CommandTable, RoutedCommandsRunInTheActiveWindowsTable)
{
    CKvCommandTable frame;
    CKvCommandTable view;
    CKvCommandTable* active = nullptr;
    int frameRuns = 0;
    int viewRuns = 0;
    bool viewAllows = false;
    bool odd = false;
    frame.Add(43002, QStringLiteral("计算器\tF12"), [&] { ++frameRuns; }, [] { return true; });
    frame.Add(43412, QStringLiteral("打印奇数页"));
    view.Add(43002, QStringLiteral("计算器"), [&] { ++viewRuns; }, [&] { return viewAllows; });
    view.Define(
        43412, QStringLiteral("打印奇数页"), Qt::WidgetShortcut, [&] { odd = !odd; }, [] { return true; },
        [&] { return odd; });
    for (int id : {43002, 43412})
        frame.Route(id, [&] { return active; });

    // No active window: the frame's own handler, or nothing.
    EXPECT_TRUE(frame.Execute(43002));
    EXPECT_FALSE(frame.IsEnabled(43412));
    active = &view;
    // The window's rule decides, also over the frame's own handler.
    EXPECT_FALSE(frame.Execute(43002));
    viewAllows = true;
    EXPECT_TRUE(frame.Execute(43002));
    EXPECT_EQ(frameRuns, 1);
    EXPECT_EQ(viewRuns, 1);
    EXPECT_TRUE(frame.Execute(43412));
    frame.Refresh();
    EXPECT_TRUE(frame.Action(43412)->isCheckable());
    EXPECT_TRUE(frame.Action(43412)->isChecked());
}

TEST(CommandTable, ARoutedRefreshAsksOnlyTheRoutedRules)
{
    CKvCommandTable frame;
    CKvCommandTable view;
    int ownAsked = 0;
    int viewAsked = 0;
    frame.Add(
        43002, QStringLiteral("计算器"), [] {},
        [&] {
            ++ownAsked;
            return true;
        });
    frame.Add(43412, QStringLiteral("打印奇数页"));
    view.Add(
        43412, QStringLiteral("打印奇数页"), [] {},
        [&] {
            ++viewAsked;
            return false;
        });
    frame.Route(43412, [&] { return &view; });
    ownAsked = viewAsked = 0;
    frame.RefreshRouted();
    EXPECT_EQ(ownAsked, 0);
    EXPECT_EQ(viewAsked, 1);
    EXPECT_FALSE(frame.Action(43412)->isEnabled());
    frame.Refresh();
    EXPECT_EQ(ownAsked, 1);
}

// The refresh that ends a routed command takes the state of the window's
// table, which refreshed itself as the command ended, for every command
// routed to it; a command that moved the route to another table (its window
// closed) asks that table's rules.
TEST(CommandTable, ARoutedCommandEndsWithTheStateItsWindowJustFound)
{
    CKvCommandTable frame;
    CKvCommandTable view;
    CKvCommandTable other;
    CKvCommandTable* active = &view;
    bool saveAllows = true;
    bool odd = false;
    int saveAsked = 0;
    int printAsked = 0;
    int otherAsked = 0;
    frame.Add(57603, QStringLiteral("存盘"));
    frame.Add(43412, QStringLiteral("打印奇数页"));
    view.Add(
        57603, QStringLiteral("存盘"), [&] { saveAllows = false; },
        [&] {
            ++saveAsked;
            return saveAllows;
        });
    view.Define(
        43412, QStringLiteral("打印奇数页"), Qt::WidgetShortcut, [&] { odd = !odd; },
        [&] {
            ++printAsked;
            return true;
        },
        [&] { return odd; });
    other.Add(
        57603, QStringLiteral("存盘"), [] {},
        [&] {
            ++otherAsked;
            return true;
        });
    for (int id : {57603, 43412})
        frame.Route(id, [&] { return active; });

    saveAsked = printAsked = 0;
    EXPECT_TRUE(frame.Execute(43412));
    // Asked before running and by the window's refresh: not again.
    EXPECT_EQ(printAsked, 2);
    EXPECT_EQ(saveAsked, 1);
    EXPECT_TRUE(frame.Action(43412)->isEnabled());
    EXPECT_TRUE(frame.Action(43412)->isCheckable());
    EXPECT_TRUE(frame.Action(43412)->isChecked());
    // The command changes what its own rule answers.
    EXPECT_TRUE(frame.Execute(57603));
    EXPECT_FALSE(frame.Action(57603)->isEnabled());
    EXPECT_EQ(frame.IsEnabled(57603), frame.Action(57603)->isEnabled());
    EXPECT_TRUE(frame.Action(43412)->isChecked());

    // The command moves the route: the other table's rule answers.
    saveAllows = true;
    view.Refresh();
    view.Hang(57603, [&] { active = &other; });
    otherAsked = 0;
    EXPECT_TRUE(frame.Execute(57603));
    EXPECT_EQ(otherAsked, 1);
    EXPECT_TRUE(frame.Action(57603)->isEnabled());
    EXPECT_FALSE(frame.Action(43412)->isEnabled()); // the other table has no such command
}

// What a window does by itself while a command of the table runs is left to
// the refresh that ends the command; outside a command it refreshes at once.
TEST(CommandTable, AWindowsOwnRefreshesWaitForTheRunningCommand)
{
    CKvCommandTable frame;
    CKvCommandTable view;
    bool open = false;
    bool viewAllows = false;
    int asked = 0;
    int refreshes = 0;
    QObject::connect(&frame, &CKvCommandTable::Refreshed, [&] { ++refreshes; });
    frame.Add(
        57610, QStringLiteral("关闭"), [] {},
        [&] {
            ++asked;
            return open;
        });
    frame.Add(43412, QStringLiteral("打印奇数页"));
    view.Add(43412, QStringLiteral("打印奇数页"), [] {}, [&] { return viewAllows; });
    frame.Route(43412, [&] { return &view; });
    bool seenInside = true;
    frame.Add(57601, QStringLiteral("打开"), [&] {
        // A window comes and its table refreshes: nothing moves yet.
        open = viewAllows = true;
        frame.RefreshOutsideCommand();
        frame.RefreshRoutedOutsideCommand();
        seenInside = frame.Action(57610)->isEnabled() || frame.Action(43412)->isEnabled();
    });
    asked = refreshes = 0;
    EXPECT_TRUE(frame.Execute(57601));
    EXPECT_FALSE(seenInside);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(frame.Action(57610)->isEnabled());
    EXPECT_TRUE(frame.Action(43412)->isEnabled());

    open = viewAllows = false;
    frame.RefreshRoutedOutsideCommand();
    EXPECT_FALSE(frame.Action(43412)->isEnabled());
    EXPECT_TRUE(frame.Action(57610)->isEnabled());
    frame.RefreshOutsideCommand();
    EXPECT_FALSE(frame.Action(57610)->isEnabled());
    EXPECT_EQ(refreshes, 2);
}

TEST(FramePicture, BitmapCheckAndTiledBackground)
{
    CRecordingSink sink;
    CDib dib;
    dib.Load("GIF89a not a bitmap");
    EXPECT_TRUE(dib.IsEmpty());
    EXPECT_EQ(sink.Last(), QStringLiteral("不是有效的位图文件！"));
    // "BM" but the headers run past the end of the file: empty, no further message.
    sink.Clear();
    dib.Load("BM\x10\x00");
    EXPECT_TRUE(dib.IsEmpty());
    EXPECT_TRUE(sink.Messages().isEmpty());

    TempDir dir;
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "BMP"));
    const QString path = dir.write(QStringLiteral("p.bmp"), bmp);

    CMdiClient client;
    EXPECT_EQ(client.background().style(), Qt::SolidPattern);
    ASSERT_TRUE(client.SetPicture(path));
    EXPECT_TRUE(client.HasPicture());
    EXPECT_EQ(client.background().style(), Qt::TexturePattern);
    EXPECT_EQ(client.Picture().size(), QSize(3, 2));
    EXPECT_FALSE(client.SetPicture(dir.file(QStringLiteral("missing.bmp"))));
    EXPECT_FALSE(client.HasPicture());
    EXPECT_EQ(client.background().style(), Qt::SolidPattern);
}

TEST_F(FrameTest, ChoosingTheFramePicture)
{
    CKvMainFrm& f = Frame();
    const QString target = CKvMainFrm::FramePicturePath();
    QFile::remove(target);
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QString chosen = dir.file(QStringLiteral("chosen.bmp"));
    ASSERT_TRUE(image.save(chosen, "BMP"));

    EXPECT_TRUE(f.ApplyFramePicture(chosen));
    EXPECT_TRUE(QFile::exists(target));
    EXPECT_TRUE(f.MdiClient()->HasPicture());
    // Choosing the picture file itself neither copies nor reloads.
    EXPECT_TRUE(f.ApplyFramePicture(target));
    // A file that cannot be copied keeps the old picture.
    EXPECT_FALSE(f.ApplyFramePicture(dir.file(QStringLiteral("missing.bmp"))));
    EXPECT_EQ(sink.Last(), QStringLiteral("拷贝文件失败！"));
    EXPECT_EQ(sink.Messages().last().icon, MsgIcon::Error);
    EXPECT_TRUE(QFile::exists(target));
    QFile::remove(target);
}

TEST(WindowPlacement, StoredPlaceElseBesideTheOwner)
{
    QWidget owner;
    owner.setGeometry(100, 100, 400, 300);
    QDialog dlg(&owner);
    dlg.resize(200, 100);
    CWindowPosStore store;
    EXPECT_FALSE(KvWindowPlacement::PlaceWindow(store, 918, nullptr, 10, false));
    // Type 0 without a stored place leaves the window alone.
    const QPoint before = dlg.pos();
    EXPECT_TRUE(KvWindowPlacement::PlaceWindow(store, 918, &dlg, 0, false));
    EXPECT_EQ(dlg.pos(), before);
    // Type 10 against the parent: inside its lower right corner.
    EXPECT_TRUE(KvWindowPlacement::PlaceWindow(store, 918, &dlg, 10, true));
    const int fx = (dlg.frameGeometry().width() - dlg.width()) / 2;
    EXPECT_EQ(dlg.frameGeometry().right() + 1, owner.frameGeometry().right() + 1 - fx);

    dlg.move(30, 40);
    KvWindowPlacement::StoreWindow(store, 918, &dlg);
    dlg.move(0, 0);
    EXPECT_TRUE(KvWindowPlacement::PlaceWindow(store, 918, &dlg, 10, true));
    EXPECT_EQ(dlg.frameGeometry().topLeft(), QPoint(30, 40));
}
