/*
 * Adds group navigation, level modes and totals to the general form view for a balance table. The
 * document holds the rows and the modes; a command changes the document first and then goes
 * through ShowRows, which recomputes, lays out and repaints. Commands are defined once in the
 * command table, and the context menu builds its items from those definitions. Drawing only reads
 * the document, so totals are worked out for the current page or scroll position at each paint.
 */
#include "accounts_ui/yue_fa_view.h"

#include "accounts/yue_fa_doc.h"
#include "core/session/command_ids.h"
#include "forms/form_head_note.h"
#include "forms/grid_geometry.h"
#include "ui/frame/kv_command_table.h"
#include "ui/sys/colours.h"
#include "ui/sys/print_scale.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QPainter>

namespace {

// The actions go in front of the item of that command; at the end when the
// menu has no such item.
void InsertBefore(QMenu* menu, int before, const QList<QAction*>& actions)
{
    // An action without data would convert to 0, so isValid keeps it from matching a command
    // numbered 0. If at stays null, Qt appends the actions at the end.
    QAction* at = nullptr;
    for (QAction* a : menu->actions())
        if (a->data().isValid() && a->data().toInt() == before)
            at = a;
    menu->insertActions(at, actions);
}

} // namespace

CYueFaView::CYueFaView(CYueFaDoc* doc, QWidget* parent) : CForthView(doc, parent) {}

CYueFaDoc* CYueFaView::Doc() const
{
    return dynamic_cast<CYueFaDoc*>(GetDocument());
}

// The number of totals rows is set before the base class lays out the form. ShowRows comes through
// here as well, so a change of the level mode adds or drops the row.
void CYueFaView::InitLayout()
{
    if (CYueFaDoc* doc = Doc())
        Layout().totalsRows = doc->ShowsTotals() ? 1 : 0;
    CForthView::InitLayout();
}

void CYueFaView::FormatNoteField(CFormHeadNote& note)
{
    if (CYueFaDoc* doc = Doc())
        doc->FormatNoteField(note.sNote, note.sWords);
}

void CYueFaView::AddCommands(CKvCommandTable& table)
{
    CForthView::AddCommands(table);
    using namespace CommandId;
    table.Define(
        LevelDown, QStringLiteral("子目余额\tCtrl+PgDown"), Qt::WidgetShortcut, [this] { OnDrillDown(); },
        [this] { return IsContextCommandEnabled(LevelDown); });
    table.Define(
        LevelUp, QStringLiteral("后退\tCtrl+PgUp"), Qt::WidgetShortcut, [this] { OnBack(); },
        [this] { return IsContextCommandEnabled(LevelUp); });
    table.Define(
        Refresh, QStringLiteral("刷新\tF5"), Qt::WidgetShortcut, [this] { OnRefresh(); }, [] { return true; });
    // The two level commands act like a pair of radio items: NextLevel() is 1 for this one and 0
    // for the next, so at most one is checked.
    table.Define(
        NextLevelAccounts, QStringLiteral("下级同级账户"), Qt::WindowShortcut, [this] { OnNextLevel(); },
        [] { return true; }, [this] { return Doc() && Doc()->NextLevel() == 1; });
    table.Define(
        AllLevelAccounts, QStringLiteral("所有下级账户"), Qt::WindowShortcut, [this] { OnAllLevels(); },
        [] { return true; }, [this] { return Doc() && Doc()->NextLevel() == 0; });
    table.Define(
        DropIdleAccounts, QStringLiteral("去掉零发生额的账户"), Qt::WindowShortcut, [this] { OnToggleDropIdle(); },
        [] { return true; }, [this] { return Doc() && Doc()->DropIdle() == 1; });
}

// AddCommands must have defined every id used here, since the captions are read from the table's
// actions. The new actions belong to the menu and are deleted with it; triggering one runs the
// command through RunCommand.
void CYueFaView::BuildContextMenu(QMenu* menu)
{
    using namespace CommandId;
    CKvCommandTable& table = Commands();
    auto item = [&](int id) {
        auto* a = new QAction(table.Action(id)->text(), menu);
        a->setData(id);
        connect(a, &QAction::triggered, this, [this, id] { RunCommand(id); });
        return a;
    };
    // An action can stand only once in a menu, so each gap needs a separator of its own.
    auto separator = [menu] {
        auto* s = new QAction(menu);
        s->setSeparator(true);
        return s;
    };
    InsertBefore(menu, EditCut,
                 {item(LevelDown), item(LevelUp), separator(), item(NextLevelAccounts), item(AllLevelAccounts),
                  separator(), item(DropIdleAccounts), separator()});
    InsertBefore(menu, EditSelectAll, {item(Refresh)});
}

// A true result also means that the document exists, which lets IsContextCommandEnabled use Doc()
// behind the && without another check.
bool CYueFaView::OnCodeRow() const
{
    CYueFaDoc* doc = Doc();
    return doc && CurrentArea() == FormArea::kText && doc->GetShownColumnIndex(CYueFaDoc::Code) >= 0;
}

bool CYueFaView::IsContextCommandEnabled(int command)
{
    if (command == CommandId::LevelDown)
        return OnCodeRow() && Doc()->CanDrillDown(CurrentRow());
    if (command == CommandId::LevelUp)
        return OnCodeRow() && Doc()->CanGoBack(CurrentRow());
    return CForthView::IsContextCommandEnabled(command);
}

// Expects a document, which the callers have made sure of. Formulas are computed before the
// numbers are formatted, and both come before the layout.
void CYueFaView::ShowRows(int row)
{
    CYueFaDoc* doc = Doc();
    // At least one row has to exist, or the clamp below would get an upper bound of -1, under its
    // lower bound.
    if (doc->GetRowCount() == 0)
        doc->AddEmptyRow();
    doc->ComputeFormulas();
    doc->FormatNumberColumns();
    InitLayout();
    // After a refresh the table may be shorter: row 12 of a table that now has 5 rows becomes row
    // 4.
    row = std::clamp(row, 0, doc->GetRowCount() - 1);
    MoveToCell(row, std::max(CurrentColumn(), 0), 0, FormArea::kText, 0, 0, true);
    UpdateScrollSizes(true);
    if (QListWidget* list = GetInfoBoxList())
        list->clear();
    viewport()->update();
}

// The test is repeated here, so a call from elsewhere than the menu cannot go down from a row that
// does not allow it.
void CYueFaView::OnDrillDown()
{
    if (!IsContextCommandEnabled(CommandId::LevelDown))
        return;
    if (Doc()->DrillDown(CurrentRow()))
        ShowRows(0);
}

void CYueFaView::OnBack()
{
    if (!IsContextCommandEnabled(CommandId::LevelUp))
        return;
    // GoBack returns the row to stand on in the restored level; a negative result leaves the view
    // unchanged.
    const int row = Doc()->GoBack(CurrentRow());
    if (row >= 0)
        ShowRows(row);
}

void CYueFaView::OnRefresh()
{
    CYueFaDoc* doc = Doc();
    if (!doc)
        return;
    // The position is taken before the rows are rebuilt, so the view stays at the same row number,
    // though another party may stand there now.
    const int row = CurrentRow();
    doc->BuildRows();
    ShowRows(row);
}

void CYueFaView::OnNextLevel()
{
    if (CYueFaDoc* doc = Doc()) {
        doc->SetNextLevel(1);
        OnRefresh();
    }
}

void CYueFaView::OnAllLevels()
{
    if (CYueFaDoc* doc = Doc()) {
        doc->SetNextLevel(0);
        OnRefresh();
    }
}

void CYueFaView::OnToggleDropIdle()
{
    if (CYueFaDoc* doc = Doc()) {
        doc->ToggleDropIdle();
        OnRefresh();
    }
}

// When the code column is shown without the name column, the code cell shows the name instead.
// Returning false leaves the cell to the caller.
bool CYueFaView::DrawTextCell(QPainter* p, int row, int column, const QString& area)
{
    CYueFaDoc* doc = Doc();
    if (!doc || area != FormArea::kText || row >= doc->GetRowCount()
        || column != doc->GetShownColumnIndex(CYueFaDoc::Code) || doc->GetShownColumnIndex(CYueFaDoc::Name) >= 0)
        return false;
    const int t = doc->Columns().TemplatePosition(column);
    // The hidden extra values follow the shown columns in a row: with 6 shown columns the name is
    // at 6 + ExtraName. The alignment is looked up by template position, not by shown index.
    OutputCellText(row, column, p, doc->Rows().cell(row, doc->Columns().ShownCount() + CYueFaDoc::ExtraName),
                   doc->Columns().Align(t), FormArea::kText, 0);
    return true;
}

// The caption goes under the name, or under the code when the name is hidden; with neither shown
// it is left out. Columns that are not shown give a negative index and get no lines.
void CYueFaView::DrawTotalsRow(QPainter* p)
{
    CYueFaDoc* doc = Doc();
    if (!doc)
        return;
    int caption = doc->GetShownColumnIndex(CYueFaDoc::Name);
    if (caption < 0)
        caption = doc->GetShownColumnIndex(CYueFaDoc::Code);
    if (caption >= 0)
        OutputCellText(0, caption, p, QStringLiteral("合      计"), QStringLiteral("MID"), FormArea::kFormFoot, 0);
    p->save();
    p->setPen(QPen(ToQColor(PageSet().FormLine), GetPrintScale(p->device()), Qt::SolidLine, Qt::FlatCap));
    for (int id : {CYueFaDoc::OpeningSide, CYueFaDoc::Opening, CYueFaDoc::OpeningDebit, CYueFaDoc::OpeningCredit,
                   CYueFaDoc::Debit, CYueFaDoc::Credit, CYueFaDoc::ClosingSide, CYueFaDoc::Closing,
                   CYueFaDoc::ClosingDebit, CYueFaDoc::ClosingCredit})
        if (const int s = doc->GetShownColumnIndex(id); s >= 0)
            DrawTotalsColumnLines(s, p);
    p->restore();
}

// In print, page 2 of 50 rows at 20 a page gives first 20 and end 40 for a page sum; if neither
// the form nor its template asks for page sums, first becomes 0 and the total runs on from the
// start. On screen the range begins at the scroll row. The end is capped at the row count, so page
// 3 ends at 50.
void CYueFaView::DrawTotals(QPainter* p)
{
    CYueFaDoc* doc = Doc();
    if (!doc)
        return;
    const CGridGeometry& g = Geometry();
    int first = 0;
    int end = doc->GetRowCount();
    if (g.Printing()) {
        first = g.Surface().scrollRow;
        end = std::min(first + g.RowsPerPage(), end);
        if (!doc->FormEntry().bPageSum && !doc->FormTemplate().m_bPageSum)
            first = 0;
    } else {
        first = GetScrollRow();
        end = std::min(first + g.RowsPerPage(), end);
    }
    const QStringList totals = doc->ComputeTotals(first, end);
    for (int s = 0; s < totals.size(); ++s)
        if (!totals[s].isEmpty())
            OutputCellText(0, s, p, totals[s], QStringLiteral("RIGHT"), FormArea::kFormFoot, 0);
}
