/*
 * Checks the tree control from its bare command rules up to real key, mouse and menu events, and
 * the icons it makes on demand. Fixture builds and shows a small tree. Mouse events go to its
 * viewport through sendEvent, which returns after the handler has run, so counters and selection
 * can be read at once. The clipboard is shared by the whole process, so the steps of the copy test
 * depend on their order.
 */
#include "ui/tree/kv_tree_ctrl.h"

#include "core/session/command_ids.h"
#include "ui/sys/clipboard_text.h"
#include "ui/tree/tree_command_rules.h"

#include "core/db/dao_database.h"
#include "qstring_printer.h"
#include "temp_dir.h"
#include "ui_test_util.h"

#include <QClipboard>
#include <QColor>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Replaces the open and delete operations with counters, so a test can tell whether a gesture
// reached them. The name passed in ends up as the source line of copied text.
class ReportTree : public CKvTreeCtrl
{
public:
    explicit ReportTree(const QString& db = QString()) : m_db(db) {}
    QString GetDatabaseName() override { return m_db; }
    void OnOpen() override { ++opens; }
    void OnDelete() override { ++deletes; }

    QString m_db;
    int opens = 0;
    int deletes = 0;
};

// Root A with the folder B holding the leaf C, and the leaf D under A.
struct Fixture
{
    explicit Fixture(const QString& db = QString()) : tree(db)
    {
        tree.Init();
        a = new QTreeWidgetItem(&tree, {QStringLiteral("A")});
        b = new QTreeWidgetItem(a, {QStringLiteral("B")});
        c = new QTreeWidgetItem(b, {QStringLiteral("C")});
        d = new QTreeWidgetItem(a, {QStringLiteral("D")});
        // Items under a collapsed parent have no visible rectangle, so without this a click aimed
        // at C or D would miss.
        tree.expandAll();
        tree.resize(300, 200);
        tree.show();
    }
    void DoubleClick(QTreeWidgetItem* item)
    {
        tree.setCurrentItem(item);
        // The rectangle is in viewport coordinates, which is why the event goes to the viewport
        // and not to the tree itself.
        const QPoint p = tree.visualItemRect(item).center();
        QMouseEvent e(QEvent::MouseButtonDblClick, p, tree.viewport()->mapToGlobal(p), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree.viewport(), &e);
    }
    // The tree owns the four items, so the pointers below are valid only as long as it lives.
    ReportTree tree;
    QTreeWidgetItem* a;
    QTreeWidgetItem* b;
    QTreeWidgetItem* c;
    QTreeWidgetItem* d;
};

} // namespace

// The second argument decides for the five commands in the loop and the third for paste. Each is
// tried with the other flag set the opposite way, so swapped arguments would fail. New passes with
// neither.
TEST(TreeCommandRules, StateTests)
{
    using namespace CommandId;
    for (int command : {Open, Modify, Delete, EditCopy, EditCut}) {
        EXPECT_FALSE(TreeCommandStatePasses(command, false, true));
        EXPECT_TRUE(TreeCommandStatePasses(command, true, false));
    }
    EXPECT_FALSE(TreeCommandStatePasses(EditPaste, true, false));
    EXPECT_TRUE(TreeCommandStatePasses(EditPaste, false, true));
    EXPECT_TRUE(TreeCommandStatePasses(New, false, false));
}

TEST(KvTreeCtrl, CopyWritesTheSelectedPath)
{
    TempDir dir;
    const QString db = dir.file(QStringLiteral("2026.chd"));
    {
        // The inner scope destroys the database object before the tree uses the file.
        CDaoDatabase file;
        file.Create(db);
        file.Execute(QStringLiteral("CREATE TABLE SYSTAB (PY INTEGER)"));
    }
    Fixture f(db);
    EXPECT_FALSE(f.tree.IsCommandEnabled(CommandId::EditCopy));
    f.tree.setCurrentItem(f.b);
    UiTest::Key(&f.tree, Qt::Key_C, Qt::ControlModifier);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // The payload is UTF-8 text: the word for copy joined to the database path, then one line for
    // each item from the root down, here A and B.
    EXPECT_EQ(data->data(ClipFormatMimeType(512)), (QStringLiteral("复制") + db + QStringLiteral("\nA\nB\n")).toUtf8());
    EXPECT_FALSE(data->hasText());

    QStringList items;
    // Starts as true so that the false expected below proves the call wrote it.
    bool cut = true;
    EXPECT_TRUE(f.tree.GetClipboardItems(items, cut));
    EXPECT_FALSE(cut);
    EXPECT_EQ(items, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));

    // A cut is emptied when read.
    f.tree.setCurrentItem(f.c);
    UiTest::Key(&f.tree, Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(f.tree.GetClipboardItems(items, cut));
    EXPECT_TRUE(cut);
    EXPECT_EQ(items.size(), 3);
    EXPECT_FALSE(f.tree.IsCommandEnabled(CommandId::EditPaste));

    // A forged source is refused.
    CopyTextToClipboard(QStringLiteral("复制/etc/passwd\nA\n"), 512);
    // The list still holds the three items of the cut, so finding it empty shows that a refused
    // read clears it too.
    EXPECT_FALSE(f.tree.GetClipboardItems(items, cut));
    EXPECT_TRUE(items.isEmpty());

    // A tree without a database name writes an empty source: not pasteable.
    Fixture nameless;
    nameless.tree.setCurrentItem(nameless.d);
    nameless.tree.Copy();
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->data(ClipFormatMimeType(512)),
              QStringLiteral("复制\nA\nD\n").toUtf8());
    EXPECT_FALSE(nameless.tree.GetClipboardItems(items, cut));
}

TEST(KvTreeCtrl, DoubleClickOpensLeavesOnly)
{
    Fixture f;
    f.DoubleClick(f.b);
    EXPECT_EQ(f.tree.opens, 0);
    f.DoubleClick(f.c);
    EXPECT_EQ(f.tree.opens, 1);

    // Keys: Delete runs the delete operation only with a selection.
    f.tree.clearSelection();
    // Clearing the selection leaves the current item in place, so that is reset as well.
    f.tree.setCurrentItem(nullptr);
    UiTest::Key(&f.tree, Qt::Key_Delete);
    EXPECT_EQ(f.tree.deletes, 0);
    f.tree.setCurrentItem(f.d);
    UiTest::Key(&f.tree, Qt::Key_Delete);
    EXPECT_EQ(f.tree.deletes, 1);
}

TEST(KvTreeCtrl, RightClickSelectsTheItemFirst)
{
    Fixture f;
    f.tree.setCurrentItem(f.a);
    bool deleteEnabled = false;
    // The result is read right after sendEvent, so this timer has to fire while the menu is still
    // open inside that call. It finds the delete action by the command id in its data, then closes
    // the menu.
    QTimer::singleShot(0, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* a : menu->actions())
                if (a->data().toInt() == CommandId::Delete)
                    deleteEnabled = a->isEnabled();
            menu->close();
        }
    });
    const QPoint p = f.tree.visualItemRect(f.d).center();
    QContextMenuEvent e(QContextMenuEvent::Mouse, p, f.tree.viewport()->mapToGlobal(p));
    QApplication::sendEvent(f.tree.viewport(), &e);
    EXPECT_EQ(f.tree.SelectedItem(), f.d);
    EXPECT_TRUE(deleteEnabled);
}

namespace {

// Two icons, each a plain colour; the second has a selected form of its own.
class IconTree : public CKvTreeCtrl
{
public:
    void GetIcons(QList<QIcon>& normal, QList<QIcon>& selected) override
    {
        ++asked;
        normal = {Filled(Qt::red), Filled(Qt::green)};
        // Both lists are matched by index: icon 0 stays red when selected, while icon 1 turns from
        // green to blue.
        selected = {normal[0], Filled(Qt::blue)};
    }
    static QIcon Filled(Qt::GlobalColor colour)
    {
        QPixmap p(32, 32);
        p.fill(colour);
        return QIcon(p);
    }
    int asked = 0;
};

QRgb Centre(const QIcon& icon, QIcon::Mode mode)
{
    const QImage image = icon.pixmap(16, 16, mode).toImage();
    // Returns 0 for a wrong size. The expected colours are opaque, so 0 can't equal one of them.
    return image.size() == QSize(16, 16) ? image.pixel(8, 8) : 0;
}

} // namespace

// The icons are made when an item first asks for one, once, at 16 pixels
// with their selected forms; a tree made and never filled makes none.
TEST(KvTreeCtrl, IconsMadeWhenFirstAskedFor)
{
    IconTree tree;
    tree.Init();
    EXPECT_EQ(tree.asked, 0);
    EXPECT_EQ(tree.iconSize(), QSize(16, 16));

    EXPECT_EQ(Centre(tree.ItemIcon(0), QIcon::Normal), QColor(Qt::red).rgb());
    EXPECT_EQ(Centre(tree.ItemIcon(0), QIcon::Selected), QColor(Qt::red).rgb());
    EXPECT_EQ(Centre(tree.ItemIcon(1), QIcon::Normal), QColor(Qt::green).rgb());
    EXPECT_EQ(Centre(tree.ItemIcon(1), QIcon::Selected), QColor(Qt::blue).rgb());
    // An index past the last icon gives a null icon.
    EXPECT_TRUE(tree.ItemIcon(2).isNull());
    EXPECT_EQ(tree.IconCount(), 2);
    EXPECT_EQ(tree.asked, 1);
}
