/*
 * Lets the user walk through a CFrdBrowseDoc by going back or forward from the current row, and
 * switch between two listing modes. AddCommands binds each command to its handler and its enabled
 * test, and BuildContextMenu adds items that run the same commands by id. The document changes its
 * rows, and the handlers then pass a row to ShowRows, which fits the view to the new row count.
 */
#include "inventory/bills_ui/frd_browse_view.h"

#include "core/session/command_ids.h"
#include "forms_ui/code_cell_name.h"
#include "inventory/bills/frd_browse_doc.h"
#include "ui/frame/kv_command_table.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>

namespace {
// The commands of the context menu with their texts.
constexpr int kBack = CommandId::LevelUp;
constexpr int kForward = CommandId::LevelDown;
constexpr int kChildren = CommandId::NextLevelAccounts;
constexpr int kSubtree = CommandId::AllLevelAccounts;
constexpr int kRefresh = CommandId::Refresh;
} // namespace

CFrdBrowseView::CFrdBrowseView(CFrdBrowseDoc* doc, QWidget* parent) : CForthView(doc, parent) {}

CFrdBrowseDoc* CFrdBrowseView::BrowseDoc() const
{
    return dynamic_cast<CFrdBrowseDoc*>(GetDocument());
}

bool CFrdBrowseView::InBody() const
{
    return CurrentArea() == FormArea::kText;
}

void CFrdBrowseView::AddCommands(CKvCommandTable& table)
{
    CForthView::AddCommands(table);
    AddCommand(table, kBack, [this] { OnBack(); }, [this] { return IsContextCommandEnabled(kBack); });
    AddCommand(table, kForward, [this] { OnForward(); }, [this] { return IsContextCommandEnabled(kForward); });
    AddCommand(table, kRefresh, [this] { OnRefresh(); }, [] { return true; });
    // The last function tells whether this listing mode is the current one; the two modes exclude
    // each other.
    AddCommand(
        table, kChildren, [this] { OnListingMode(0); }, [] { return true; },
        [this] { return BrowseDoc() && BrowseDoc()->ListingMode() == 0; });
    AddCommand(
        table, kSubtree, [this] { OnListingMode(1); }, [] { return true; },
        [this] { return BrowseDoc() && BrowseDoc()->ListingMode() == 1; });
}

// Each item goes in just before its anchor, so the calls for cut run in menu order: forward, back,
// the two listing modes, then cut itself. If an anchor isn't in the menu it stays null, and
// insertAction then appends.
void CFrdBrowseView::BuildContextMenu(QMenu* menu)
{
    QAction* cut = nullptr;
    QAction* selectAll = nullptr;
    for (QAction* a : menu->actions()) {
        if (a->data().toInt() == CommandId::EditCut && !cut)
            cut = a;
        if (a->data().toInt() == CommandId::EditSelectAll)
            selectAll = a;
    }
    auto item = [this, menu](QAction* before, int id, const QString& text) {
        auto* a = new QAction(text, menu);
        a->setData(id);
        connect(a, &QAction::triggered, this, [this, id] { RunCommand(id); });
        menu->insertAction(before, a);
    };
    auto separator = [menu](QAction* before) {
        auto* s = new QAction(menu);
        s->setSeparator(true);
        menu->insertAction(before, s);
    };
    item(cut, kForward, QStringLiteral("前进"));
    item(cut, kBack, QStringLiteral("后退"));
    separator(cut);
    item(cut, kChildren, QStringLiteral("下级同级"));
    item(cut, kSubtree, QStringLiteral("所有下级"));
    separator(cut);
    item(selectAll, kRefresh, QStringLiteral("刷新"));
}

// Back and forward depend on the current row, so they are refused while the cursor is outside the
// body.
bool CFrdBrowseView::IsContextCommandEnabled(int command)
{
    CFrdBrowseDoc* doc = BrowseDoc();
    if (!doc)
        return false;
    if (command == kBack)
        return InBody() && doc->CanGoBack(CurrentRow());
    if (command == kForward)
        return InBody() && doc->CanGoForward(CurrentRow());
    return true;
}

bool CFrdBrowseView::DrawTextCell(QPainter* p, int row, int column, const QString& area)
{
    return DrawNameInCodeCell(*this, p, row, column, area, CFrdBrowseDoc::Code, CFrdBrowseDoc::Name);
}

// The caller must have checked that there is a document. The row count is set before the scroll
// sizes are updated and the cell is moved. One body row is kept even for an empty table, and the
// row is clamped: row 7 of 5 rows becomes 4, and with no rows it becomes 0.
void CFrdBrowseView::ShowRows(int row)
{
    CFrdBrowseDoc* doc = BrowseDoc();
    Layout().bodyRows = std::max(doc->GetRowCount(), 1);
    UpdateScrollSizes(true);
    MoveToCell(std::clamp(row, 0, std::max(doc->GetRowCount() - 1, 0)), std::max(CurrentColumn(), 0), 0,
               FormArea::kText, -1, -1, true);
    EnsureCellVisible();
    viewport()->update();
    if (QListWidget* list = GetInfoBoxList())
        list->clear();
}

void CFrdBrowseView::OnBack()
{
    CFrdBrowseDoc* doc = BrowseDoc();
    if (doc && IsContextCommandEnabled(kBack))
        ShowRows(doc->GoBack(CurrentRow()));
}

// GoForward reports only success, unlike GoBack, which returns the row to land on; the new listing
// is therefore shown from its first row.
void CFrdBrowseView::OnForward()
{
    CFrdBrowseDoc* doc = BrowseDoc();
    if (doc && IsContextCommandEnabled(kForward) && doc->GoForward(CurrentRow()))
        ShowRows(0);
}

void CFrdBrowseView::OnRefresh()
{
    if (CFrdBrowseDoc* doc = BrowseDoc())
        ShowRows(doc->Refresh(CurrentRow()));
}

// The mode has to be set before OnRefresh, which has the document refresh under it.
void CFrdBrowseView::OnListingMode(int mode)
{
    if (CFrdBrowseDoc* doc = BrowseDoc()) {
        doc->SetListingMode(mode);
        OnRefresh();
    }
}
