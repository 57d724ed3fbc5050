/*
 * Shows one model, with one selection model, through an icon view and a column view, of which a
 * stack displays one at a time. After construction Init asks the derived class for clipboard
 * format, database name, menu additions and icons; columns and rows follow. The views' events come
 * through eventFilter, and shortcuts and menu choices end in RunCommand, which calls the virtual
 * handlers. Enter, double click and F12 act directly, without the enable test. Text search and
 * type-ahead share the members for find text, column and last hit, so each search goes on from the
 * previous one.
 */
#include "ui/list/kv_list_ctrl.h"

#include "core/app/message_sink.h"
#include "core/session/command_ids.h"
#include "ui/dialog/calculator_runner.h"
#include "ui/dialog/command_menu.h"
#include "ui/dialog/kv_dlg.h"
#include "ui/list/clip_items_read.h"
#include "ui/list/clip_items_text.h"
#include "ui/list/clip_source_check.h"
#include "ui/list/item_commands.h"
#include "ui/list/list_command_rules.h"
#include "ui/list/list_find.h"
#include "ui/list/list_find_dlg.h"
#include "ui/sys/clipboard_text.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QShowEvent>
#include <QStackedLayout>
#include <QStandardItemModel>
#include <QTreeView>

#include <algorithm>

namespace {

// One handler serves all lists of the program. It is empty until SetPrintHandler is called, so
// callers test it before use.
CKvListCtrl::PrintHandler& PrintHandlerRef()
{
    static CKvListCtrl::PrintHandler handler;
    return handler;
}

void SetUpView(QAbstractItemView* view)
{
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With this policy the views receive context menu events, which eventFilter catches to show
    // the list's menu.
    view->setContextMenuPolicy(Qt::DefaultContextMenu);
}

} // namespace

// The column view gets no model here. DetailsView attaches it on first need, so code that depends
// on its rows or sections must go through that method and not use m_pDetailsView directly.
CKvListCtrl::CKvListCtrl(QWidget* parent) : QWidget(parent), m_nViewMode(CommandId::ViewDetails)
{
    m_pModel = new QStandardItemModel(this);
    m_pSelection = new QItemSelectionModel(m_pModel, this);

    m_pIconView = new QListView(this);
    m_pIconView->setObjectName(QStringLiteral("iconView"));
    m_pIconView->setModel(m_pModel);
    // Sharing the selection model keeps the selected rows and the current row when the view mode
    // changes.
    m_pIconView->setSelectionModel(m_pSelection);
    m_pIconView->setResizeMode(QListView::Adjust);
    SetUpView(m_pIconView);

    m_pDetailsView = new QTreeView(this);
    m_pDetailsView->setObjectName(QStringLiteral("detailsView"));
    m_pDetailsView->setRootIsDecorated(false);
    m_pDetailsView->setItemsExpandable(false);
    m_pDetailsView->setUniformRowHeights(true);
    m_pDetailsView->setAllColumnsShowFocus(true);
    m_pDetailsView->header()->setStretchLastSection(false);
    SetUpView(m_pDetailsView);

    m_pStack = new QStackedLayout(this);
    m_pStack->setContentsMargins(0, 0, 0, 0);
    m_pStack->addWidget(m_pIconView);
    m_pStack->addWidget(m_pDetailsView);
    m_pStack->setCurrentWidget(m_pDetailsView);
    setFocusProxy(m_pDetailsView);

    // The filters go in only now that both views exist, because eventFilter uses both pointers.
    // View and viewport are both watched: keys go to the view, mouse context menus to its
    // viewport.
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(m_pIconView),
                                    static_cast<QAbstractItemView*>(m_pDetailsView)}) {
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
        // Double click on an item opens it; the derived OnOpen checks itself.
        connect(view, &QAbstractItemView::doubleClicked, this, [this] { OnOpen(); });
    }
}

CKvListCtrl::~CKvListCtrl() = default;

// Returns the column view and, on the first call, connects it to the model and applies the widths
// collected by AddColumns. It is const because reading methods such as CurrentView and
// ColumnAtPoint need it.
QTreeView* CKvListCtrl::DetailsView() const
{
    if (!m_detailsAttached) {
        // A list shown in another mode never lays out its rows in columns.
        m_detailsAttached = true;
        m_pDetailsView->setModel(m_pModel);
        // Must follow setModel, which gives the view a selection model of its own; Qt also refuses
        // a selection model that belongs to another model.
        m_pDetailsView->setSelectionModel(m_pSelection);
        for (int i = 0; i < m_pendingWidths.size() && i < m_pModel->columnCount(); ++i)
            if (m_pendingWidths[i] >= 0)
                m_pDetailsView->header()->resizeSection(i, m_pendingWidths[i]);
        m_pendingWidths.clear();
    }
    return m_pDetailsView;
}

void CKvListCtrl::showEvent(QShowEvent* event)
{
    // Covers a list that is shown in columns before any call has asked for the column view.
    if (m_nViewMode == CommandId::ViewDetails)
        DetailsView();
    QWidget::showEvent(event);
}

// --- Virtual operations ---------------------------------------------------------

int CKvListCtrl::GetSelectedTexts(QStringList& texts)
{
    texts.clear();
    // The rows come in ascending order, so the texts follow the list from top to bottom and not
    // the order of clicking.
    const QList<int> rows = GetSelectedIndexes();
    for (int row : rows)
        texts.append(ItemText(row, 0));
    return int(texts.size());
}

void CKvListCtrl::CopyToClipboard(bool cut)
{
    QStringList items;
    // Without a selection the clipboard keeps what it had. For a cut the text only carries the cut
    // mark; no row is removed here.
    if (GetSelectedTexts(items) <= 0)
        return;
    CopyTextToClipboard(ClipItemsText::Build(cut, m_sDatabaseName, items), m_nClipFormat);
}

int CKvListCtrl::GetClipboardItems(QStringList& items, bool& cut)
{
    // m_sClipSource receives the source name even when the text is refused. A refusal returns 0,
    // the same as a valid text without items.
    if (!ReadClipItems(
            m_nClipFormat, m_sDatabaseName, [this](const QString& item) { return IsClipboardItemValid(item); },
            m_sClipSource, items, cut))
        return 0;
    return int(items.size());
}

void CKvListCtrl::CustomizeContextMenu(QMenu*)
{
}

bool CKvListCtrl::IsCommandAllowed(int)
{
    return true;
}

// Collects the list's state for the shared rules and then asks the virtual IsCommandAllowed, which
// can only narrow the result: it is not called when the state already forbids the command.
bool CKvListCtrl::IsCommandEnabled(int command)
{
    KvListState s;
    s.itemCount = ItemCount();
    s.selectedCount = SelectedCount();
    s.multiSelect = !IsSingleSelection();
    s.findTextEmpty = m_sFindText.isEmpty();
    // Print key and clipboard are looked up only for the commands that depend on them, which
    // spares the other menu entries these calls.
    if (command == CommandId::FilePrint || command == CommandId::FilePageSetup)
        s.canPrint = CanPrint();
    if (command == CommandId::EditPaste)
        s.clipboardHasData = ClipboardHasFormat(m_nClipFormat);
    return ListCommandStatePasses(command, s) && IsCommandAllowed(command);
}

unsigned CKvListCtrl::GetClipboardFormat()
{
    return 512;
}

QString CKvListCtrl::GetDatabaseName()
{
    return {};
}

Qt::Alignment CKvListCtrl::GetColumnFormat(int)
{
    return Qt::AlignLeft;
}

QList<QIcon> CKvListCtrl::GetIcons()
{
    return {};
}

bool CKvListCtrl::GetOwnPrintKey(int& number, QString& name)
{
    number = 0;
    name.clear();
    return false;
}

void CKvListCtrl::OnNew() {}
void CKvListCtrl::OnOpen() {}
void CKvListCtrl::OnModify() {}
void CKvListCtrl::OnDelete() {}
void CKvListCtrl::OnPaste() {}
void CKvListCtrl::OnLevelUp() {}
void CKvListCtrl::OnLevelDown() {}
void CKvListCtrl::OnOwnCommand(int) {}

void CKvListCtrl::Cut()
{
    CopyToClipboard(true);
}

void CKvListCtrl::Copy()
{
    CopyToClipboard(false);
}

// With single selection SelectRow drops the previous row each time, so the last row is the one
// left selected.
void CKvListCtrl::SelectAll()
{
    const int count = ItemCount();
    for (int row = 0; row < count; ++row)
        SelectRow(row, true);
}

// With multiple selection, rows 0 to 2 with only row 1 selected become 0 and 2 selected. The
// result is the number of rows in the list, not of those selected.
int CKvListCtrl::InvertSelection()
{
    const int count = ItemCount();
    for (int row = 0; row < count; ++row)
        SelectRow(row, !IsSelected(row));
    return count;
}

void CKvListCtrl::Print()
{
    int key = 0;
    QString name;
    // Nothing happens without a print key or without a handler. The key tells the handler which
    // list's settings are meant.
    if (GetPrintKey(key, name) && PrintHandlerRef())
        PrintHandlerRef()(*this, CommandId::FilePrint, key, name);
}

void CKvListCtrl::PageSetup()
{
    int key = 0;
    QString name;
    if (GetPrintKey(key, name) && PrintHandlerRef())
        PrintHandlerRef()(*this, CommandId::FilePageSetup, key, name);
}

// Printer settings do not depend on the list, so no print key is required and the handler gets 0
// and an empty name.
void CKvListCtrl::PrintSetup()
{
    if (PrintHandlerRef())
        PrintHandlerRef()(*this, CommandId::FilePrintSetup, 0, QString());
}

bool CKvListCtrl::IsClipboardItemValid(const QString& item)
{
    return IsCodeClipItem(item);
}

// Returns the replaced handler, so that a caller can put it back later.
CKvListCtrl::PrintHandler CKvListCtrl::SetPrintHandler(PrintHandler handler)
{
    PrintHandler previous = PrintHandlerRef();
    PrintHandlerRef() = std::move(handler);
    return previous;
}

// --- Set-up and filling -------------------------------------------------------

void CKvListCtrl::Init()
{
    // This cannot move into the constructor: virtual calls made there would reach the base
    // versions and miss the derived class's answers. The format and name stored here are what
    // copying, pasting and printing use later.
    m_nClipFormat = GetClipboardFormat();
    m_sDatabaseName = GetDatabaseName();
    BuildContextMenu();
    // Needs the finished standard menu, since a derived class places its entries relative to
    // existing ones.
    CustomizeContextMenu(m_pMenu);
    LoadIcons();
}

void CKvListCtrl::LoadIcons()
{
    // AddRow takes its icons from this copy, so icons must be loaded before rows are added;
    // reloading does not change rows already there.
    m_icons = GetIcons();
}

// Sets the header and the column count. A width list shorter than the titles is allowed: it sets
// the first columns and leaves the others as they are.
void CKvListCtrl::AddColumns(const QStringList& titles, const QList<int>& widths)
{
    m_pModel->setColumnCount(int(titles.size()));
    for (int i = 0; i < titles.size(); ++i) {
        auto* header = new QStandardItem(titles[i]);
        header->setTextAlignment(GetColumnFormat(i) | Qt::AlignVCenter);
        m_pModel->setHorizontalHeaderItem(i, header);
    }
    if (m_detailsAttached) {
        for (int i = 0; i < titles.size() && i < widths.size(); ++i)
            m_pDetailsView->header()->resizeSection(i, widths[i]);
    } else {
        // Applied when the view takes the model; a column given no width
        // keeps the one it had.
        m_pendingWidths.resize(std::min(m_pendingWidths.size(), titles.size()));
        // Fills up to one entry per title: on a first call with three titles and widths {50} the
        // result is 50, -1, -1. Widths from an earlier call survive unless replaced.
        while (m_pendingWidths.size() < titles.size())
            m_pendingWidths.append(-1);
        for (int i = 0; i < titles.size() && i < widths.size(); ++i)
            m_pendingWidths[i] = widths[i];
    }
    // ColumnAtPoint looks at no more columns than this.
    m_nColumnCount = int(titles.size());
}

void CKvListCtrl::AddRow(const QStringList& texts, int image)
{
    // The icon and check box code below uses row[0], so an empty row cannot be let through.
    if (texts.isEmpty())
        return;
    QList<QStandardItem*> row;
    for (int i = 0; i < texts.size(); ++i) {
        auto* item = new QStandardItem(texts[i]);
        // Set in full, so the default flags for editing and dragging are dropped.
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        item->setTextAlignment(GetColumnFormat(i) | Qt::AlignVCenter);
        row.append(item);
    }
    // An image number outside the loaded icons, such as -1, simply gives a row without an icon.
    if (image >= 0 && image < m_icons.size())
        row[0]->setIcon(m_icons[image]);
    if (m_bCheckBoxes) {
        row[0]->setFlags(row[0]->flags() | Qt::ItemIsUserCheckable);
        row[0]->setCheckState(Qt::Unchecked);
    }
    // The model takes ownership of the items.
    m_pModel->appendRow(row);
}

void CKvListCtrl::DeleteAllItems()
{
    // Removing the rows keeps the column headers, which the model's clear() would delete too.
    m_pModel->removeRows(0, m_pModel->rowCount());
}

void CKvListCtrl::DeleteItem(int row)
{
    if (row >= 0 && row < ItemCount())
        m_pModel->removeRow(row);
}

// Applies to rows already present and, through m_bCheckBoxes, to those added later. Switching on
// again keeps existing check marks; switching off discards them.
void CKvListCtrl::SetCheckBoxes(bool on)
{
    m_bCheckBoxes = on;
    for (int row = 0; row < ItemCount(); ++row) {
        QStandardItem* item = m_pModel->item(row, 0);
        if (on) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            if (!item->data(Qt::CheckStateRole).isValid())
                item->setCheckState(Qt::Unchecked);
        } else {
            item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
            // Removing the flag alone is not enough: the box is drawn as long as the item holds a
            // check state.
            item->setData(QVariant(), Qt::CheckStateRole);
        }
    }
}

void CKvListCtrl::SetCheck(int row, bool checked)
{
    // A row out of range has no item and is ignored.
    if (QStandardItem* item = m_pModel->item(row, 0))
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

bool CKvListCtrl::GetCheck(int row) const
{
    const QStandardItem* item = m_pModel->item(row, 0);
    return item && item->checkState() == Qt::Checked;
}

// Both views get the same mode, which is why IsSingleSelection may ask just one of them.
void CKvListCtrl::SetSingleSelection(bool single)
{
    const auto mode = single ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection;
    m_pIconView->setSelectionMode(mode);
    m_pDetailsView->setSelectionMode(mode);
}

bool CKvListCtrl::IsSingleSelection() const
{
    return m_pDetailsView->selectionMode() == QAbstractItemView::SingleSelection;
}

int CKvListCtrl::ItemCount() const
{
    return m_pModel->rowCount();
}

QString CKvListCtrl::ItemText(int row, int column) const
{
    const QStandardItem* item = m_pModel->item(row, column);
    return item ? item->text() : QString();
}

void CKvListCtrl::SetItemText(int row, int column, const QString& text)
{
    if (row < 0 || row >= ItemCount() || column < 0)
        return;
    // A row may have fewer cells than the list has columns; a missing cell is created below with
    // the same flags and alignment as in AddRow.
    if (QStandardItem* item = m_pModel->item(row, column)) {
        item->setText(text);
        return;
    }
    auto* item = new QStandardItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    item->setTextAlignment(GetColumnFormat(column) | Qt::AlignVCenter);
    m_pModel->setItem(row, column, item);
}

// --- Selection --------------------------------------------------------------------

int CKvListCtrl::GetFirstSelected() const
{
    // The indexes are sorted, so this is the topmost selected row, not the one clicked first.
    const QList<int> rows = GetSelectedIndexes();
    return rows.isEmpty() ? -1 : rows.first();
}

QList<int> CKvListCtrl::GetSelectedIndexes() const
{
    QList<int> rows;
    const auto indexes = m_pSelection->selectedIndexes();
    // The selection model reports cells, so a selected row of four columns comes up four times;
    // each row number is kept once. The order of the cells is not that of the rows, hence the
    // sort.
    for (const QModelIndex& index : indexes) {
        if (!rows.contains(index.row()))
            rows.append(index.row());
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

int CKvListCtrl::SelectedCount() const
{
    return int(GetSelectedIndexes().size());
}

bool CKvListCtrl::IsSelected(int row) const
{
    // Column 0 can stand for the row because rows are selected as a whole.
    return m_pSelection->isSelected(m_pModel->index(row, 0));
}

void CKvListCtrl::SelectRow(int row, bool select)
{
    const QModelIndex index = m_pModel->index(row, 0);
    if (!index.isValid())
        return;
    // The view's selection mode limits only the user's input, not calls to the selection model, so
    // the single selection has to be enforced here.
    if (select && IsSingleSelection())
        m_pSelection->clearSelection();
    // The Rows flag extends the change from column 0 to the entire row.
    m_pSelection->select(index, (select ? QItemSelectionModel::Select : QItemSelectionModel::Deselect)
                                    | QItemSelectionModel::Rows);
    // Moves the keyboard focus to the row; NoUpdate keeps that move from changing the selection
    // just made.
    if (select)
        m_pSelection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}

void CKvListCtrl::ClearSelection()
{
    // Only the selection goes; the current row stays, so keyboard movement continues from it.
    m_pSelection->clearSelection();
}

// Selects and shows the first matching row in addition to what is selected; callers wanting it
// alone clear first. In a sorted list the match is the first code not below the text: with 01, 03,
// 05 a search for 04 gives 05, and 09 falls back to the last row. Unsorted, only an equal text
// counts, and -1 means none. An empty list gives -1 either way.
int CKvListCtrl::FindItem(const QString& text, bool sorted)
{
    const int count = ItemCount();
    if (count == 0)
        return -1;
    int found = -1;
    for (int row = 0; row < count && found < 0; ++row) {
        const QString cell = ItemText(row, 0);
        // Codes are compared as text, byte for byte.
        if (sorted ? cell.toLocal8Bit() >= text.toLocal8Bit() : cell == text)
            found = row;
    }
    if (found < 0 && sorted)
        found = count - 1;
    if (found < 0)
        return -1;
    CurrentView()->scrollTo(m_pModel->index(found, 0));
    SelectRow(found, true);
    return found;
}

int CKvListCtrl::SelectItems(const QStringList& texts)
{
    // Each match is struck off this copy, so a text given twice selects two rows if the list has
    // them, and the loop ends as soon as nothing is left.
    QStringList left = texts;
    int found = 0;
    for (int row = 0; row < ItemCount() && !left.isEmpty(); ++row) {
        const qsizetype i = left.indexOf(ItemText(row, 0));
        if (i < 0)
            continue;
        left.removeAt(i);
        CurrentView()->scrollTo(m_pModel->index(row, 0));
        SelectRow(row, true);
        ++found;
    }
    return found;
}

// --- Printing ---------------------------------------------------------------------

bool CKvListCtrl::GetPrintKey(int& number, QString& name)
{
    number = 0;
    name.clear();
    // A list without a database name has no print key, so CanPrint is false for it, whatever its
    // window.
    if (m_sDatabaseName.isEmpty())
        return false;
    // The derived class's own key takes precedence; the fallback is the number and title of the
    // dialog the list stands in.
    if (GetOwnPrintKey(number, name))
        return true;
    if (auto* dlg = qobject_cast<CKvDlg*>(window())) {
        number = dlg->DialogId();
        name = dlg->windowTitle();
        return true;
    }
    return false;
}

bool CKvListCtrl::CanPrint()
{
    int number = 0;
    QString name;
    return GetPrintKey(number, name);
}

// --- Commands ---------------------------------------------------------------------

void CKvListCtrl::BuildContextMenu()
{
    // Deleting the old menu also deletes the actions it owns. Whoever builds the menu must call
    // CustomizeContextMenu afterwards, as Init and PrepareContextMenu do, or the derived entries
    // are missing.
    delete m_pMenu;
    m_pMenu = new QMenu(this);
    static const KvMenuEntry selectAndFind[] = {
        {"全选(&A)\tCtrl+A", CommandId::EditSelectAll},
        {"反向选择(&F)\tCtrl+R", CommandId::InvertSelection},
        {nullptr, 0},
        {"查找(&F)\tCtrl+F", CommandId::EditFind},
        {"查找下一个(&E)\tF3", CommandId::EditFindNext},
        {nullptr, 0},
    };
    static const KvMenuEntry printAndView[] = {
        {nullptr, 0},
        {"打印 ...\tCtrl+P", CommandId::FilePrint},
        {"打印页面设置 ...", CommandId::FilePageSetup},
        {"打印机设置 ...", CommandId::FilePrintSetup},
        {nullptr, 0},
        {"大图标(&G)", CommandId::ViewIcons},
        {"小图标(&M)", CommandId::ViewSmallIcons},
        {"列表(&L)", CommandId::ViewList},
        {"详细资料(&D)", CommandId::ViewDetails},
    };
    AddMenuEntries(m_pMenu, ItemEditMenuEntries());
    AddMenuEntries(m_pMenu, selectAndFind);
    AddMenuEntries(m_pMenu, ItemCalculatorMenuEntries());
    AddMenuEntries(m_pMenu, printAndView);
}

QMenu* CKvListCtrl::PrepareContextMenu()
{
    // Covers a list whose menu is opened before Init has run.
    if (!m_pMenu) {
        BuildContextMenu();
        CustomizeContextMenu(m_pMenu);
    }
    // Evaluated again for each showing, because selection, clipboard and find text change in
    // between.
    EnableMenuCommands(m_pMenu, [this](int command) { return IsCommandEnabled(command); });
    return m_pMenu;
}

void CKvListCtrl::SetRightClickPoint(const QPoint& globalPos)
{
    // Kept after the menu closes, so that Find can search the column that was clicked. The next
    // key press makes it invalid.
    m_rightClickPoint = globalPos;
    m_bRightClickValid = true;
}

void CKvListCtrl::ShowContextMenu(const QPoint& globalPos)
{
    SetRightClickPoint(globalPos);
    // A result of 0 means that no entry was chosen.
    if (const int command = ExecCommandMenu(PrepareContextMenu(), globalPos))
        RunCommand(command);
}

// Carries the command out without testing whether it is enabled: HandleKey asks beforehand, and
// the menu has its entries enabled by the same test.
void CKvListCtrl::RunCommand(int command)
{
    switch (command) {
    case CommandId::New: OnNew(); break;
    case CommandId::Open: OnOpen(); break;
    case CommandId::Modify: OnModify(); break;
    case CommandId::Delete: OnDelete(); break;
    case CommandId::EditCut: Cut(); break;
    case CommandId::EditCopy: Copy(); break;
    case CommandId::EditPaste: OnPaste(); break;
    case CommandId::EditSelectAll: SelectAll(); break;
    case CommandId::InvertSelection: InvertSelection(); break;
    case CommandId::EditFind: Find(); break;
    case CommandId::EditFindNext: FindNext(); break;
    case CommandId::Calculator: ShowCalculator(); break;
    case CommandId::FilePrint: Print(); break;
    case CommandId::FilePageSetup: PageSetup(); break;
    case CommandId::FilePrintSetup: PrintSetup(); break;
    case CommandId::ViewIcons:
    case CommandId::ViewSmallIcons:
    case CommandId::ViewList:
    case CommandId::ViewDetails: SetViewMode(command); break;
    case CommandId::LevelUp: OnLevelUp(); break;
    case CommandId::LevelDown: OnLevelDown(); break;
    // Entries added by a derived class arrive here unless they use one of the commands above.
    default: OnOwnCommand(command); break;
    }
}

void CKvListCtrl::SetViewMode(int command)
{
    switch (command) {
    case CommandId::ViewIcons:
        m_pIconView->setViewMode(QListView::IconMode);
        m_pIconView->setIconSize(QSize(32, 32));
        m_pIconView->setFlow(QListView::LeftToRight);
        m_pIconView->setWrapping(true);
        break;
    // This mode and ViewList differ only in flow: here the items fill rows from left to right,
    // there columns from top to bottom.
    case CommandId::ViewSmallIcons:
        m_pIconView->setViewMode(QListView::ListMode);
        m_pIconView->setIconSize(QSize(16, 16));
        m_pIconView->setFlow(QListView::LeftToRight);
        m_pIconView->setWrapping(true);
        break;
    case CommandId::ViewList:
        m_pIconView->setViewMode(QListView::ListMode);
        m_pIconView->setIconSize(QSize(16, 16));
        m_pIconView->setFlow(QListView::TopToBottom);
        m_pIconView->setWrapping(true);
        break;
    case CommandId::ViewDetails:
        break;
    default:
        // An unknown command leaves the current mode untouched.
        return;
    }
    // The icon view keeps its drag-and-move off: items are never moved.
    m_pIconView->setMovement(QListView::Static);
    m_nViewMode = command;
    // Going through DetailsView attaches the model if the columns have not been needed before.
    QWidget* view = command == CommandId::ViewDetails ? static_cast<QWidget*>(DetailsView()) : m_pIconView;
    const bool hadFocus = CurrentView()->hasFocus();
    m_pStack->setCurrentWidget(view);
    // Focus given to the list itself has to reach the view that is now visible.
    setFocusProxy(view);
    if (hadFocus)
        view->setFocus();
}

QAbstractItemView* CKvListCtrl::CurrentView() const
{
    if (m_nViewMode == CommandId::ViewDetails)
        return DetailsView();
    return m_pIconView;
}

// Adds up the section widths until they pass the point. With widths 100, 80 and 50 and no
// scrolling, x = 150 is not below 100 but is below 180, so the result is column 1. A point right
// of the last column gives column 0.
int CKvListCtrl::ColumnAtPoint(const QPoint& globalPos) const
{
    const QPoint pt = DetailsView()->viewport()->mapFromGlobal(globalPos);
    const QHeaderView* header = DetailsView()->header();
    // The start is negative when the columns are scrolled sideways: at -40 the first of those
    // columns ends at x = 60, so x = 70 already belongs to column 1.
    const int x0 = ItemCount() > 0 && m_nViewMode == CommandId::ViewDetails ? header->sectionViewportPosition(0) : 0;
    int sum = 0;
    for (int column = 0; column < m_nColumnCount; ++column) {
        sum += header->sectionSize(column);
        if (x0 + sum > pt.x())
            return column;
    }
    return 0;
}

void CKvListCtrl::Find()
{
    // Ends a type-ahead in progress. The text is cleared before the dialog opens, so cancelling
    // leaves it empty.
    m_bPinyin = false;
    m_sFindText.clear();
    // Without a valid right click, as after Ctrl+F, the column of the previous search is kept.
    if (m_bRightClickValid)
        m_nFindColumn = ColumnAtPoint(m_rightClickPoint);
    const int first = GetFirstSelected();
    // The search starts from the topmost selected row, or from row 0 without a selection.
    m_nLastHit = first >= 0 ? first : 0;
    QString text;
    if (!AskFindText(m_nFindColumn, text))
        return;
    m_sFindText = text;
    FindNext();
}

void CKvListCtrl::FindNext()
{
    const int count = ItemCount();
    if (count == 0)
        return;
    QStringList cells;
    cells.reserve(count);
    // Only the searched column is collected; a missing cell counts as empty text, so positions in
    // cells equal row numbers.
    for (int row = 0; row < count; ++row)
        cells.append(ItemText(row, m_nFindColumn));
    const int hit = FindNextRow(cells, m_nLastHit, m_sFindText, m_bPinyin);
    // Without a hit the selection and m_nLastHit stay as they are.
    if (hit < 0) {
        KvMessageBox(ListNotFoundMessage(m_sFindText));
        return;
    }
    m_nLastHit = hit;
    // SelectRow adds to the selection, so the earlier hit must be removed first.
    ClearSelection();
    CurrentView()->scrollTo(m_pModel->index(hit, 0));
    SelectRow(hit, true);
}

void CKvListCtrl::TypeAhead(QChar letter)
{
    // The first letter after an ordinary search discards that search's text. Later letters are
    // added to it: z and then g look for "ZG".
    if (!m_bPinyin)
        m_sFindText.clear();
    m_bPinyin = true;
    m_sFindText += letter;
    m_sFindText = m_sFindText.toUpper();
    FindNext();
}

bool CKvListCtrl::AskFindText(int column, QString& text)
{
    CListFindDlg dlg(column, window() ? window()->windowTitle() : QString(), this);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    text = dlg.FindText();
    return true;
}

void CKvListCtrl::ShowCalculator()
{
    RunCalculator(false, QString(), nullptr);
}

// True means the key is used up and the view does not see it; false lets the view process it as
// well.
bool CKvListCtrl::HandleKey(QKeyEvent* event)
{
    // Any key press ends the effect of the last right click on the search column.
    m_bRightClickValid = false;
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool ctrl = mods & Qt::ControlModifier;
    const bool shift = mods & Qt::ShiftModifier;
    const bool keypad = mods & Qt::KeypadModifier;
    const int key = event->key();

    // The shortcuts lists share with trees, then the list's own.
    int command = ItemKeyCommand(key, mods);
    bool forward = false;   // keys whose default processing the view still does
    // Ctrl with a keypad key is left out of the list's own shortcuts too, in line with
    // ItemKeyCommand.
    if (!command && !(ctrl && keypad)) {
        if (ctrl && !shift) {
            switch (key) {
            case Qt::Key_A: command = CommandId::EditSelectAll; break;
            case Qt::Key_R: command = CommandId::InvertSelection; break;
            case Qt::Key_F: command = CommandId::EditFind; break;
            case Qt::Key_P: command = CommandId::FilePrint; break;
            default: break;
            }
        } else if (!ctrl) {
            switch (key) {
            case Qt::Key_F3: command = CommandId::EditFindNext; break;
            case Qt::Key_F12:
                ShowCalculator();   // without the enable test
                return true;
            // Left and right change the level and still reach the view, which needs them to move
            // or scroll.
            case Qt::Key_Left: command = CommandId::LevelUp; forward = true; break;
            case Qt::Key_Right: command = CommandId::LevelDown; forward = true; break;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                OnOpen();
                return true;
            default: break;
            }
        }
    }
    if (command) {
        if (IsCommandEnabled(command))
            RunCommand(command);
        // A disabled command is used up as well: Ctrl+C without a selection must not reach the
        // view, which has its own handling for it.
        return !forward;
    }
    if (ctrl && (key == Qt::Key_Left || key == Qt::Key_Right))
        return false;

    // Type-ahead by pinyin initials; any other character clears the text.
    const QString text = event->text();
    if (text.size() == 1 && !ctrl) {
        const QChar c = text.at(0);
        if (c.unicode() < 128 && ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))) {
            TypeAhead(c);
            return true;   // the view's own key search would move the selection
        }
        // Keys with unprintable text, such as Escape, leave the typed letters in place; a digit or
        // a space clears them.
        if (c.isPrint())
            m_sFindText.clear();
    } else if (!text.isEmpty()) {
        m_sFindText.clear();
    }
    // Ctrl combinations that type a control character stop here (the view
    // would copy its current text on Ctrl+C); Ctrl with movement keys goes on.
    return ctrl && !text.isEmpty();
}

bool CKvListCtrl::eventFilter(QObject* watched, QEvent* event)
{
    const bool isView = watched == m_pIconView || watched == m_pDetailsView;
    const bool isViewport = watched == m_pIconView->viewport() || watched == m_pDetailsView->viewport();
    if (isView && event->type() == QEvent::KeyPress)
        return HandleKey(static_cast<QKeyEvent*>(event));
    // Qt asks with this event before it triggers a shortcut. Accepting it makes the key arrive as
    // an ordinary key press, which HandleKey then processes.
    if (isView && event->type() == QEvent::ShortcutOverride) {
        // The list's own shortcuts come before the window's.
        auto* key = static_cast<QKeyEvent*>(event);
        const bool ctrl = key->modifiers() & Qt::ControlModifier;
        // These lists have to match the keys in ItemKeyCommand and HandleKey; one missing here can
        // be taken by a window shortcut of the same key.
        static const QList<int> ctrlKeys = {Qt::Key_N, Qt::Key_O, Qt::Key_M, Qt::Key_X, Qt::Key_C, Qt::Key_Insert,
                                            Qt::Key_V, Qt::Key_A, Qt::Key_R, Qt::Key_F, Qt::Key_P};
        static const QList<int> plainKeys = {Qt::Key_Delete, Qt::Key_Insert, Qt::Key_F3, Qt::Key_F12};
        // Shift is not looked at, so the plain list also covers Shift+Delete and Shift+Insert.
        if (ctrl ? ctrlKeys.contains(key->key()) : plainKeys.contains(key->key()))
            event->accept();
        return false;
    }
    if ((isView || isViewport) && event->type() == QEvent::ContextMenu) {
        ShowContextMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
        // Stops the event here, so that neither the view nor a parent handles the same request
        // again.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
