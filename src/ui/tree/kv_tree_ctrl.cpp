/*
 * Turns keys, context menu choices and double clicks into calls of virtual handlers; those for
 * new, open, modify, delete and paste are empty here. Init fetches the clipboard format and
 * database name from virtuals and builds the menu, so it has to run after the derived object is
 * constructed: called from this constructor, the virtuals would resolve to the base versions.
 * Copy, cut and GetClipboardItems then work with the fetched values. The icons are made
 * separately, on the first request.
 */
#include "ui/tree/kv_tree_ctrl.h"

#include "core/session/command_ids.h"
#include "ui/dialog/calculator_runner.h"
#include "ui/dialog/command_menu.h"
#include "ui/list/clip_items_read.h"
#include "ui/list/clip_items_text.h"
#include "ui/list/item_commands.h"
#include "ui/sys/clipboard_text.h"
#include "ui/tree/tree_command_rules.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

CKvTreeCtrl::CKvTreeCtrl(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setExpandsOnDoubleClick(true);
}

CKvTreeCtrl::~CKvTreeCtrl() = default;

void CKvTreeCtrl::ShowCalculator()
{
    RunCalculator(false, QString(), nullptr);
}

void CKvTreeCtrl::Init()
{
    m_nClipFormat = GetClipboardFormat();
    m_sDatabaseName = GetDatabaseName();
    BuildContextMenu();
    CustomizeContextMenu(m_pMenu);
    setIconSize(QSize(16, 16));
    // The icons are made when the first item asks for one: reading the
    // style's pictures costs more than the rest of the set-up, and a tree
    // is made long before it is filled.
    m_icons.clear();
    // Calling Init again therefore drops the old icons, and the next request makes them anew.
    m_bIconsLoaded = false;
}

void CKvTreeCtrl::LoadIcons()
{
    QList<QIcon> normal;
    QList<QIcon> selected;
    GetIcons(normal, selected);
    m_icons.clear();
    for (qsizetype i = 0; i < normal.size(); ++i) {
        QIcon icon;
        const QPixmap pixmap = normal[i].pixmap(16, 16);
        icon.addPixmap(pixmap, QIcon::Normal);
        // A missing selected icon is replaced by the normal one: with three normal and two
        // selected icons, the third looks the same in both forms.
        icon.addPixmap(i < selected.size() ? selected[i].pixmap(16, 16) : pixmap, QIcon::Selected);
        m_icons.append(icon);
    }
    // Set even when GetIcons gave nothing, so that an empty list is not asked for again on each
    // request.
    m_bIconsLoaded = true;
}

unsigned CKvTreeCtrl::GetClipboardFormat()
{
    return 512;
}

QString CKvTreeCtrl::GetDatabaseName()
{
    return {};
}

void CKvTreeCtrl::GetIcons(QList<QIcon>&, QList<QIcon>&)
{
}

void CKvTreeCtrl::CustomizeContextMenu(QMenu*)
{
}

bool CKvTreeCtrl::IsCommandEnabled(int command)
{
    // The clipboard is looked at for paste alone; the test on the left spares the other commands
    // that work.
    const bool clipboardHasData = command == CommandId::EditPaste && ClipboardHasFormat(m_nClipFormat);
    // IsCommandAllowed is asked only after the state test has passed, so an override can count on
    // a selected item for the commands that need one.
    return TreeCommandStatePasses(command, SelectedItem() != nullptr, clipboardHasData)
           && IsCommandAllowed(command);
}

bool CKvTreeCtrl::IsCommandAllowed(int)
{
    return true;
}

int CKvTreeCtrl::GetItemPath(QStringList& path, QTreeWidgetItem* item)
{
    path.clear();
    if (!item)
        item = SelectedItem();
    // Walking up from the item and prepending puts the root first: c under b under a gives a, b, c
    // and returns 3.
    for (; item; item = item->parent())
        path.prepend(item->text(0));
    return int(path.size());
}

bool CKvTreeCtrl::GetSelectedText(QString& text)
{
    text.clear();
    QTreeWidgetItem* item = SelectedItem();
    if (!item)
        return false;
    text = item->text(0);
    return true;
}

int CKvTreeCtrl::IconCount()
{
    LoadIconsOnce();
    return int(m_icons.size());
}

void CKvTreeCtrl::LoadIconsOnce()
{
    if (!m_bIconsLoaded)
        LoadIcons();
}

void CKvTreeCtrl::CopyToClipboard(bool cut)
{
    QStringList path;
    GetItemPath(path);
    CopyTextToClipboard(ClipItemsText::Build(cut, m_sDatabaseName, path), m_nClipFormat);
}

bool CKvTreeCtrl::GetClipboardItems(QStringList& items, bool& cut)
{
    // The check is made through the virtual, so a derived tree's own rule decides whether an item
    // is accepted.
    return ReadClipItems(
        m_nClipFormat, m_sDatabaseName, [this](const QString& item) { return IsClipboardItemValid(item); },
        m_sClipSource, items, cut);
}

void CKvTreeCtrl::OnDelete() {}
void CKvTreeCtrl::OnNew() {}
void CKvTreeCtrl::OnModify() {}
void CKvTreeCtrl::OnOpen() {}
void CKvTreeCtrl::OnPaste() {}

void CKvTreeCtrl::Copy()
{
    CopyToClipboard(false);
}

void CKvTreeCtrl::Cut()
{
    CopyToClipboard(true);
}

bool CKvTreeCtrl::IsClipboardItemValid(const QString& item)
{
    return !item.isEmpty() && !item.contains(u'\r') && !item.contains(u'\n');
}

QIcon CKvTreeCtrl::ItemIcon(int index)
{
    LoadIconsOnce();
    // Loading has to come first: until then the list is empty and any index would give a null
    // icon.
    return index >= 0 && index < m_icons.size() ? m_icons[index] : QIcon();
}

QTreeWidgetItem* CKvTreeCtrl::SelectedItem() const
{
    const QList<QTreeWidgetItem*> items = selectedItems();
    // The tree is in single selection mode, so the first item is the only one.
    return items.isEmpty() ? nullptr : items.first();
}

void CKvTreeCtrl::BuildContextMenu()
{
    // Entries added by CustomizeContextMenu go with the old menu, so whoever calls this has to
    // call that again afterwards. On the first call the pointer is null and the delete does
    // nothing.
    delete m_pMenu;
    m_pMenu = new QMenu(this);
    AddMenuEntries(m_pMenu, ItemEditMenuEntries());
    m_pMenu->addSeparator();
    AddMenuEntries(m_pMenu, ItemCalculatorMenuEntries());
}

QMenu* CKvTreeCtrl::PrepareContextMenu()
{
    // Serves a tree whose menu is wanted before Init has run.
    if (!m_pMenu) {
        BuildContextMenu();
        CustomizeContextMenu(m_pMenu);
    }
    EnableMenuCommands(m_pMenu, [this](int command) { return IsCommandEnabled(command); });
    return m_pMenu;
}

// Callers test IsCommandEnabled themselves: the key handler just before the call, the menu by the
// state of its entries. Numbers not listed here do nothing.
void CKvTreeCtrl::RunCommand(int command)
{
    switch (command) {
    case CommandId::New: OnNew(); break;
    case CommandId::Open: OnOpen(); break;
    case CommandId::Modify: OnModify(); break;
    case CommandId::Delete: OnDelete(); break;
    case CommandId::EditCopy: Copy(); break;
    case CommandId::EditCut: Cut(); break;
    case CommandId::EditPaste: OnPaste(); break;
    case CommandId::Calculator: ShowCalculator(); break;
    default: break;
    }
}

void CKvTreeCtrl::keyPressEvent(QKeyEvent* event)
{
    const int command = ItemKeyCommand(event->key(), event->modifiers());
    // Reached only when ItemKeyCommand knows no command for the key. With Ctrl held, F12 is left
    // to the view.
    if (!command && event->key() == Qt::Key_F12 && !(event->modifiers() & Qt::ControlModifier)) {
        ShowCalculator();
        event->accept();
        return;
    }
    if (command) {
        // The key of a disabled command is swallowed as well, so it does not reach the view
        // either.
        if (IsCommandEnabled(command))
            RunCommand(command);
        // The view's own handling would put the item text on the clipboard.
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void CKvTreeCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeWidget::mouseDoubleClickEvent(event);   // expands or collapses
    QTreeWidgetItem* item = SelectedItem();
    // An item with children has already been expanded or collapsed by the base class, so only a
    // childless one is opened, and only if Open is enabled.
    if (item && item->childCount() == 0 && IsCommandEnabled(CommandId::Open))
        OnOpen();
}

void CKvTreeCtrl::contextMenuEvent(QContextMenuEvent* event)
{
    // A right click selects the item under the pointer first.
    if (event->reason() == QContextMenuEvent::Mouse) {
        // A click on empty space leaves the selection as it was.
        if (QTreeWidgetItem* item = itemAt(event->pos()))
            setCurrentItem(item);
    }
    // The menu is prepared after the selection has moved, so its entries are enabled for the item
    // just clicked. Zero runs nothing.
    if (const int command = ExecCommandMenu(PrepareContextMenu(), event->globalPos()))
        RunCommand(command);
    event->accept();
}
