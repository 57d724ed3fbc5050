#include "ui/tree/kv_tree_ctrl.h"

#include "ui/dialog/calculator_runner.h"
#include "ui/dialog/ui_command_ids.h"
#include "ui/list/clip_items_text.h"
#include "ui/list/clip_source_check.h"
#include "ui/sys/clipboard_text.h"
#include "ui/tree/tree_command_rules.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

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
    LoadIcons();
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
        icon.addPixmap(i < selected.size() ? selected[i].pixmap(16, 16) : pixmap, QIcon::Selected);
        m_icons.append(icon);
    }
    setIconSize(QSize(16, 16));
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
    bool clipboardHasData = false;
    if (command == UiCmd::Paste) {
        const QClipboard* clipboard = QGuiApplication::clipboard();
        const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
        clipboardHasData = data && data->hasFormat(ClipFormatMimeType(m_nClipFormat));
    }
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

void CKvTreeCtrl::CopyToClipboard(bool cut)
{
    QStringList path;
    GetItemPath(path);
    CopyTextToClipboard(ClipItemsText::Build(cut, m_sDatabaseName, path), m_nClipFormat);
}

bool CKvTreeCtrl::GetClipboardItems(QStringList& items, bool& cut)
{
    items.clear();
    cut = false;
    QString text;
    PasteTextFromClipboard(&text, m_nClipFormat);
    QStringList read;
    if (!ClipItemsText::Parse(text, cut, m_sClipSource, read))
        return false;
    if (!IsAcceptedClipSource(m_sClipSource, m_sDatabaseName))
        return false;
    for (const QString& item : read) {
        if (!IsClipboardItemValid(item))
            return false;
    }
    if (cut) {
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            clipboard->clear();
    }
    items = read;
    return true;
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

QIcon CKvTreeCtrl::ItemIcon(int index) const
{
    return index >= 0 && index < m_icons.size() ? m_icons[index] : QIcon();
}

QTreeWidgetItem* CKvTreeCtrl::SelectedItem() const
{
    const QList<QTreeWidgetItem*> items = selectedItems();
    return items.isEmpty() ? nullptr : items.first();
}

void CKvTreeCtrl::BuildContextMenu()
{
    delete m_pMenu;
    m_pMenu = new QMenu(this);
    const struct { const char* text; int id; } items[] = {
        {"新增(&N)...\tCtrl+N", UiCmd::New},
        {"打开(&O)...\tCtrl+O", UiCmd::Open},
        {"修改(&S)...\tCtrl+M", UiCmd::Modify},
        {"删除(&R)\tDelete", UiCmd::Delete},
        {nullptr, 0},
        {"剪切(&T)\tCtrl+X", UiCmd::Cut},
        {"复制(&C)\tCtrl+C", UiCmd::Copy},
        {"粘贴(&P)\tCtrl+V", UiCmd::Paste},
        {nullptr, 0},
        {"帮助(&H)\tF1", UiCmd::Help},
        {"计算器(&B)\tF12", UiCmd::Calculator},
    };
    for (const auto& item : items) {
        if (!item.text)
            m_pMenu->addSeparator();
        else
            m_pMenu->addAction(QString::fromUtf8(item.text))->setData(item.id);
    }
}

QMenu* CKvTreeCtrl::PrepareContextMenu()
{
    if (!m_pMenu) {
        BuildContextMenu();
        CustomizeContextMenu(m_pMenu);
    }
    const auto actions = m_pMenu->actions();
    for (QAction* a : actions) {
        if (!a->isSeparator() && !a->menu())
            a->setEnabled(IsCommandEnabled(a->data().toInt()));
    }
    return m_pMenu;
}

void CKvTreeCtrl::RunCommand(int command)
{
    switch (command) {
    case UiCmd::New: OnNew(); break;
    case UiCmd::Open: OnOpen(); break;
    case UiCmd::Modify: OnModify(); break;
    case UiCmd::Delete: OnDelete(); break;
    case UiCmd::Copy: Copy(); break;
    case UiCmd::Cut: Cut(); break;
    case UiCmd::Paste: OnPaste(); break;
    case UiCmd::Calculator: ShowCalculator(); break;
    case UiCmd::Help: OnHelp(); break;
    default: break;
    }
}

void CKvTreeCtrl::OnHelp()
{
    // The program has no help file; the command is kept for derived trees.
}

void CKvTreeCtrl::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool ctrl = mods & Qt::ControlModifier;
    const bool shift = mods & Qt::ShiftModifier;
    const int key = event->key();
    int command = 0;
    if (!(ctrl && (mods & Qt::KeypadModifier))) {
        if (ctrl && !shift) {
            switch (key) {
            case Qt::Key_N: command = UiCmd::New; break;
            case Qt::Key_O: command = UiCmd::Open; break;
            case Qt::Key_M: command = UiCmd::Modify; break;
            case Qt::Key_X: command = UiCmd::Cut; break;
            case Qt::Key_C:
            case Qt::Key_Insert: command = UiCmd::Copy; break;
            case Qt::Key_V: command = UiCmd::Paste; break;
            default: break;
            }
        } else if (!ctrl) {
            switch (key) {
            case Qt::Key_Delete: command = shift ? UiCmd::Cut : UiCmd::Delete; break;
            case Qt::Key_Insert:
                if (shift)
                    command = UiCmd::Paste;
                break;
            case Qt::Key_F12:
                ShowCalculator();
                event->accept();
                return;
            default: break;
            }
        }
    }
    if (command) {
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
    if (item && item->childCount() == 0 && IsCommandEnabled(UiCmd::Open))
        OnOpen();
}

void CKvTreeCtrl::contextMenuEvent(QContextMenuEvent* event)
{
    // A right click selects the item under the pointer first.
    if (event->reason() == QContextMenuEvent::Mouse) {
        if (QTreeWidgetItem* item = itemAt(event->pos()))
            setCurrentItem(item);
    }
    QMenu* menu = PrepareContextMenu();
    QAction* chosen = menu->exec(event->globalPos());
    if (chosen && chosen->data().toInt())
        RunCommand(chosen->data().toInt());
    event->accept();
}
