#include "forms_ui/view_tool_buttons.h"
#include "qstring_printer.h"
#include "ui/frame/kv_command_table.h"

#include <QAction>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {
QStringList Bar(QToolBar& bar)
{
    QStringList out;
    for (QAction* a : bar.actions())
        out << (a->isSeparator() ? QStringLiteral("|") : a->text());
    return out;
}
} // namespace

// The buttons show the commands of the table they follow and run them;
// another table with other commands rebuilds them; once released, the old
// table reaches them no more.
TEST(ViewToolButtons, FollowAndRunTheCommandsOfTheirTable)
{
    QToolBar bar;
    CViewToolButtons buttons(&bar, {1, 2, 0, 3});
    CKvCommandTable first;
    bool allowed = false, ticked = true;
    int ran = 0;
    first.Add(1, QStringLiteral("存盘(&S)\tCtrl+S"), Qt::WidgetShortcut, [&] { ++ran; }, [&] { return allowed; });
    first.Add(3, QStringLiteral("查找(&F)"), Qt::WidgetShortcut, [] {}, {}, [&] { return ticked; });
    buttons.Follow(first);
    EXPECT_EQ(Bar(bar), QStringList({QStringLiteral("存盘(&S)"), QStringLiteral("|"), QStringLiteral("查找(&F)")}));
    QAction* save = buttons.Button(1);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(buttons.Button(2), nullptr);
    EXPECT_EQ(save->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    EXPECT_EQ(save->shortcutContext(), Qt::WidgetShortcut);
    EXPECT_FALSE(save->isEnabled());
    EXPECT_TRUE(buttons.Button(3)->isCheckable());
    EXPECT_TRUE(buttons.Button(3)->isChecked());

    allowed = true;
    ticked = false;
    first.Refresh();
    EXPECT_TRUE(save->isEnabled());
    EXPECT_FALSE(buttons.Button(3)->isChecked());
    save->trigger();
    EXPECT_EQ(ran, 1);

    // A table with all three ids: the buttons are made for it.
    CKvCommandTable second;
    int ranSecond = 0;
    for (int id : {1, 2, 3})
        second.Add(id, QStringLiteral("命令%1").arg(id), Qt::WidgetShortcut, [&] { ++ranSecond; });
    buttons.Follow(second);
    EXPECT_EQ(Bar(bar), QStringList({QStringLiteral("命令1"), QStringLiteral("命令2"), QStringLiteral("|"),
                                     QStringLiteral("命令3")}));
    EXPECT_TRUE(buttons.Button(1)->shortcut().isEmpty());
    buttons.Button(1)->trigger();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(ranSecond, 1);

    // The same ids again: the buttons stay and show the new table's states.
    CKvCommandTable third;
    for (int id : {1, 2, 3})
        third.Add(id, QStringLiteral("命令%1").arg(id), Qt::WidgetShortcut, [] {}, [] { return false; });
    QAction* kept = buttons.Button(2);
    buttons.Follow(third);
    EXPECT_EQ(buttons.Button(2), kept);
    EXPECT_FALSE(kept->isEnabled());

    buttons.Release();
    second.Refresh();
    for (int id : {1, 2, 3})
        EXPECT_FALSE(buttons.Button(id)->isEnabled()) << id;
    buttons.Button(1)->trigger();
    EXPECT_EQ(ranSecond, 1);
}
