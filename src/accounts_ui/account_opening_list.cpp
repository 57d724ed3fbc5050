/*
 * Lists the opening balances of the current kind and year and runs the commands on them. Fill
 * reloads all rows from the database, and the year in column 0 with the bill number in column 2
 * identifies an entry for selecting, modifying and deleting. Each command first asks whether it is
 * enabled, then works on the database, and the rows are reloaded afterwards instead of being
 * patched.
 */
#include "accounts_ui/account_opening_list.h"

#include "accounts/account_opening.h"
#include "accounts_ui/account_opening_edit_dlg.h"
#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "core/session/command_ids.h"
#include "core/session/right_code.h"
#include "ui/dialog/command_menu.h"
#include "ui/list/list_grid_lines.h"

#include <QAction>
#include <QMenu>
#include <QStandardItemModel>
#include <QStyle>
#include <QTreeView>

CAccountOpeningList::CAccountOpeningList(CDaoDatabase* db, int dataYear, QWidget* parent)
    : CKvListCtrl(parent), m_pDb(db), m_nDataYear(dataYear)
{
    setObjectName(QStringLiteral("1033"));
    KvShowGridLines(this);
    Init();
    AddColumns({QStringLiteral("年度"), QStringLiteral("时间"), QStringLiteral("货单号"), QStringLiteral("客户"),
                QStringLiteral("金额")},
               {80, 120, 100, 80, 100});
}

void CAccountOpeningList::Fill()
{
    DeleteAllItems();
    CSettlementHeaderArray headers;
    CSettlementLineArray lines;
    AccountOpening::LoadList(m_nKind, m_nDataYear, headers, lines, m_pDb);
    for (const CSettlementLine& line : lines)
        AddRow(AccountOpening::RowTexts(line), m_nKind);
}

void CAccountOpeningList::SelectEntry(const QString& year, const QString& number)
{
    ClearSelection();
    for (int i = 0; i < ItemCount(); ++i) {
        if (ItemText(i, 0) == year && ItemText(i, 2) == number) {
            SelectRow(i);
            CurrentView()->scrollTo(Model()->index(i, 0));
            return;
        }
    }
}

void CAccountOpeningList::CustomizeContextMenu(QMenu* menu)
{
    for (QAction* a : menu->actions())
        if (a->data().toInt() == CommandId::Open)
            a->setText(QStringLiteral("修改(&O)"));
    // Removal by command has to come first: the position used below counts the actions left after
    // it. Index 3 is the fourth of those, so a change to the inherited menu or to this set changes
    // which action is removed.
    RemoveMenuCommands(menu, {CommandId::EditCut, CommandId::EditCopy, CommandId::EditPaste, CommandId::Modify});
    const QList<QAction*> actions = menu->actions();
    if (actions.size() > 3)
        menu->removeAction(actions[3]);
}

// Modify needs exactly one selected row, because OnOpen loads a single entry. Delete takes
// several, and an empty selection is caught in OnDelete.
bool CAccountOpeningList::IsCommandAllowed(int command)
{
    switch (command) {
    case CommandId::New:
    case CommandId::Delete:
        return HasRight(8, QStringLiteral("03"));
    case CommandId::Open:
        return HasRight(8, QStringLiteral("03")) && SelectedCount() == 1;
    default:
        return true;
    }
}

QString CAccountOpeningList::GetDatabaseName()
{
    return m_pDb ? m_pDb->GetName() : QString();
}

QList<QIcon> CAccountOpeningList::GetIcons()
{
    return {style()->standardIcon(QStyle::SP_FileIcon), style()->standardIcon(QStyle::SP_FileDialogDetailedView)};
}

void CAccountOpeningList::OnNew()
{
    if (!IsCommandEnabled(CommandId::New))
        return;
    CAccountOpeningEntry entry(m_nKind, m_nDataYear, m_pDb);
    // No Fill follows the editor here, since it refills this list itself after each stored entry.
    CAccountOpeningEditDlg dlg(entry, this, window());
    if (m_runEditor)
        m_runEditor(dlg);
    else
        dlg.exec();
}

void CAccountOpeningList::OnOpen()
{
    if (!IsCommandEnabled(CommandId::Open))
        return;
    const int row = GetFirstSelected();
    CAccountOpeningEntry entry(m_nKind, m_nDataYear, m_pDb);
    if (!entry.LoadForModify(ItemText(row, 0), ItemText(row, 2)))
        return;
    CAccountOpeningEditDlg dlg(entry, this, window());
    const int result = m_runEditor ? m_runEditor(dlg) : dlg.exec();
    if (result != QDialog::Accepted)
        return;
    Fill();
    SelectEntry(entry.m_Line.m_sPy, entry.m_Line.m_sGNo);
}

void CAccountOpeningList::OnDelete()
{
    if (!IsCommandEnabled(CommandId::Delete) || SelectedCount() == 0)
        return;
    if (KvMessageBox(QStringLiteral("真的要删除此单据吗？"), MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    const QList<int> rows = GetSelectedIndexes();
    // The rows on screen stay as they are until Fill, so the indexes remain valid while the
    // entries are deleted one by one.
    for (int row : rows)
        AccountOpening::Delete(m_nKind, ItemText(row, 2), ItemText(row, 0), m_pDb);
    Fill();
    // Finds the row that moves up into the gap, provided the indexes ascend. Deleting rows 2, 3
    // and 4 gives 4 - 2 = 2. Deleting 8 and 9 of ten rows gives 8, which the clamp below lowers to
    // 7, the last row left.
    const int at = rows.last() - int(rows.size() - 1);
    if (ItemCount() == 0)
        return;
    const int row = std::clamp(at, 0, ItemCount() - 1);
    SelectRow(row);
    CurrentView()->scrollTo(Model()->index(row, 0));
}
