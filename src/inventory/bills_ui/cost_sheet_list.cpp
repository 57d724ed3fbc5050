/*
 * Lists the costed months from CostSheets and lets the operator delete one. Fill rebuilds the rows
 * from the database; a row keeps its month only as the text of its first column, which MonthAt
 * turns back into a number. Deletion is checked by CheckCostSheetChange, then done by
 * CostSheets::Delete, and a successful one fills the list again.
 */
#include "inventory/bills_ui/cost_sheet_list.h"

#include "core/db/dao_database.h"
#include "core/session/command_ids.h"
#include "inventory/bills/cost_sheet.h"
#include "ui/dialog/command_menu.h"
#include "ui/list/list_grid_lines.h"

#include <QStandardItemModel>
#include <QStyle>
#include <QTreeView>

CCostSheetList::CCostSheetList(const CKvSession& session, QWidget* parent)
    : CKvListCtrl(parent), m_pDb(session.Database()), m_session(session)
{
    setObjectName(QStringLiteral("1012"));
    // Grid lines between the cells; whole rows are selected.
    KvShowGridLines(this);
    Init();
    AddColumns({QStringLiteral("月份"), QStringLiteral("操作员"), QStringLiteral("销售成本凭证"),
                QStringLiteral("内部调拨凭证"), QStringLiteral("领用存货成本凭证"), QStringLiteral("移库存货成本凭证")},
               {80, 100, 150, 150, 150, 150});
}

void CCostSheetList::Fill(int month)
{
    DeleteAllItems();
    int selected = 0;
    const QList<CCostSheetRow> rows = CostSheets::LoadRows(m_pDb);
    for (int i = 0; i < rows.size(); ++i) {
        const CCostSheetRow& r = rows[i];
        AddRow(QStringList{CostSheets::MonthText(r.m_nMonth), r.m_sOperator} + r.m_aVouchers, 0);
        if (r.m_nMonth == month)
            selected = i;
    }
    // Delete and the dialog's open need exactly one selected row, so the selection is cleared
    // before the row is chosen.
    ClearSelection();
    if (ItemCount() == 0)
        return;
    SelectRow(selected);
    CurrentView()->scrollTo(Model()->index(selected, 0));
}

int CCostSheetList::MonthAt(int row) const
{
    return CostSheets::MonthOfText(ItemText(row, 0));
}

void CCostSheetList::CustomizeContextMenu(QMenu* menu)
{
    RemoveMenuCommands(menu, {CommandId::EditCopy, CommandId::New, CommandId::Modify});
}

// Only Delete is restricted here. The selection count is tested first, since MonthAt needs a row;
// the reason for a refusal is not shown.
bool CCostSheetList::IsCommandAllowed(int command)
{
    if (command != CommandId::Delete)
        return true;
    QString reason;
    return SelectedCount() == 1
           && CheckCostSheetChange(MonthAt(GetFirstSelected()), reason, true, m_session.OperatorNo(), m_pDb);
}

QString CCostSheetList::GetDatabaseName()
{
    return m_pDb ? m_pDb->GetName() : QString();
}

QList<QIcon> CCostSheetList::GetIcons()
{
    return {style()->standardIcon(QStyle::SP_FileIcon)};
}

void CCostSheetList::OnDelete()
{
    if (!IsCommandEnabled(CommandId::Delete))
        return;
    // The month is read before the deletion, while its row is still there. Fill then no longer
    // finds it and falls back to the first row.
    const int month = MonthAt(GetFirstSelected());
    if (CostSheets::Delete(month, m_session.OperatorNo(), m_pDb))
        Fill(month);
}
