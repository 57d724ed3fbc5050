/*
 * Checks a report window's menus and commands on the main window and report frame that the fixture
 * supplies. One test holds the layout table against the menu bar and the frame's command table,
 * then opens and closes windows to see the menus stay single and at last hide. The other changes
 * the document by keys, a read-only flag and executed commands, and reads the outcome from the
 * document and the action states.
 */
#include "report_window_fixture.h"

#include "core/session/command_ids.h"
#include "hook_sink.h"
#include "report/editor_ui/kvar_menus.h"
#include "ui/frame/kv_command_table.h"

#include <QKeyEvent>

namespace {

// Titles are compared whole, with the ampersand of the mnemonic; null when no menu matches.
QMenu* MenuOf(QMenuBar* bar, const QString& title)
{
    for (QAction* m : bar->actions())
        if (m->menu() && m->text() == title)
            return m->menu();
    return nullptr;
}

// The override event goes ahead of the press, as Qt orders them for a real key. sendEvent delivers
// at once, so the effect can be checked on return.
void Key(QWidget* w, int key, Qt::KeyboardModifiers modifiers = {})
{
    QKeyEvent override(QEvent::ShortcutOverride, key, modifiers);
    QApplication::sendEvent(w, &override);
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(w, &press);
}

} // namespace

TEST_F(ReportWindowTest, MenusShowEveryCommandWithItsTextAndKeys)
{
    for (const KvarMenus::Menu& m : KvarMenus::Layout()) {
        QMenu* menu = MenuOf(main->menuBar(), m.title);
        ASSERT_NE(menu, nullptr) << m.title.toStdString();
        EXPECT_TRUE(menu->menuAction()->isVisible()) << m.title.toStdString();
        for (int id : m.ids) {
            if (id == 0)
                continue;
            QAction* own = frame->Commands().Action(id);
            ASSERT_NE(own, nullptr) << id;
            const QString text = KvarMenus::Text(id);
            // Text joins label and key with a tab. Without a tab the second section is empty, so
            // such a command must have no shortcut.
            EXPECT_EQ(own->text(), text.section(QLatin1Char('\t'), 0, 0)) << id;
            EXPECT_EQ(own->shortcut().toString(), text.section(QLatin1Char('\t'), 1)) << id;
            const QList<QAction*> items = menu->actions();
            const bool shown =
                std::any_of(items.begin(), items.end(), [id](QAction* a) { return a->data().toInt() == id; });
            EXPECT_TRUE(shown) << id;
        }
    }
    // A second report window adds nothing to the menus.
    const int before = int(MenuOf(main->menuBar(), QStringLiteral("格式(&O)"))->actions().size());
    OpenReportWindow(ReportDoc(GridSheet(3, 3)), true);
    EXPECT_EQ(MenuOf(main->menuBar(), QStringLiteral("格式(&O)"))->actions().size(), before);

    // The window's own menus go with the last report window (new reports,
    // closed without saving).
    {
        // The sink answers No while it is in scope, so it has to stand before the first window
        // closes.
        CHookSink unsaved([](const KvMessage&) { return MsgAnswer::No; });
        for (QMdiSubWindow* w : main->MdiClient()->subWindowList())
            w->close();
    }
    QApplication::processEvents();
    EXPECT_FALSE(MenuOf(main->menuBar(), QStringLiteral("格式(&O)"))->menuAction()->isVisible());
}

TEST_F(ReportWindowTest, MenuItemsFollowTheDocumentAndKeysRunCommands)
{
    CKvCommandTable& c = frame->Commands();
    QMenu* edit = MenuOf(main->menuBar(), QStringLiteral("编辑(&E)"));
    ASSERT_NE(edit, nullptr);
    // Finds an item by the id in its data, null if absent; the cast gives both returns one type,
    // which the lambda's deduced return type needs.
    const auto mainAction = [&](int id) {
        for (QAction* a : edit->actions())
            if (a->data().toInt() == id)
                return a;
        return static_cast<QAction*>(nullptr);
    };
    // Stands in for opening the menu, ahead of each look at its items.
    Q_EMIT edit->aboutToShow();
    EXPECT_FALSE(mainAction(CommandId::ReportChildState)->isEnabled()); // no sub-table
    EXPECT_TRUE(mainAction(CommandId::ReportFetchState)->isEnabled());

    // F4 shows the fetch formulas, marked in the menu; F2 goes back.
    CKvarData& d = frame->Doc().EditSheet();
    // The second part is the one edit state 1 shows, so F4 must bring up this formula and not the
    // first part.
    d.arText[d.CellIndex(0, 0)] = Cell({QStringLiteral("现金"), QStringLiteral("#ye(\"101\")"), QString()});
    Key(Pane(), Qt::Key_F4);
    EXPECT_EQ(frame->Doc().EditState(), 1);
    EXPECT_EQ(frame->Doc().GetCellStateText(0, 0, false, false), QStringLiteral("#ye(\"101\")"));
    Q_EMIT edit->aboutToShow();
    EXPECT_TRUE(mainAction(CommandId::ReportFetchState)->isChecked());
    EXPECT_FALSE(mainAction(CommandId::ReportMotherState)->isChecked());
    Key(Pane(), Qt::Key_F2);
    EXPECT_EQ(frame->Doc().EditState(), 0);

    // Read-only: the dialogs that change cells are greyed, the format
    // buttons stay.
    frame->Doc().SetReadOnly(true);
    c.Refresh();
    for (int id :
         {CommandId::ReportFont, CommandId::ReportLines, CommandId::ReportCellLayout, CommandId::ReportDeleteRowsCols,
          CommandId::ReportNumberFormat, CommandId::ReportInsertRowsCols, CommandId::ReportVariables})
        EXPECT_FALSE(c.Action(id)->isEnabled()) << id;
    for (int id : {CommandId::ReportPrintRows, CommandId::ReportMotherState, CommandId::Calculator})
        EXPECT_TRUE(c.Action(id)->isEnabled()) << id;

    // The strip print modes exclude each other.
    c.Execute(CommandId::ReportPrintRows);
    // The document is still read-only here, so both print modes have to work on such a report.
    c.Execute(CommandId::ReportPrintColumns);
    EXPECT_FALSE(frame->Doc().PrintStrips().rows);
    EXPECT_TRUE(frame->Doc().PrintStrips().columns);
    EXPECT_TRUE(c.IsChecked(CommandId::ReportPrintColumns));
}
