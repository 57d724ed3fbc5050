/*
 * Lists the bills that pass the directory's filters and turns the user's commands into calls on
 * that directory. The rows are copies of what the directory last returned, so a command that
 * changes the filters or deletes bills calls Fill afterwards. A row is tied to its bill by the
 * number in column 0, which NumberAt reads back. Opening is only signalled; the owner of the list
 * decides what happens then.
 */
#include "accounts_ui/settlement_dir_list.h"

#include "accounts/settlement_directory.h"
#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "core/session/command_ids.h"
#include "ui/dialog/command_menu.h"
#include "ui/list/list_grid_lines.h"

#include <QAction>
#include <QMenu>
#include <QStandardItemModel>
#include <QStyle>
#include <QTreeView>

CSettlementDirList::CSettlementDirList(CSettlementDirectory& directory, int iconId, QWidget* parent)
    : CKvListCtrl(parent), m_dir(directory), m_nIconId(iconId)
{
    setObjectName(QStringLiteral("1004"));
    KvShowGridLines(this);
    Init();
    // The number has to stay the first column, since NumberAt takes the bill's key from there.
    AddColumns({QStringLiteral("流水号"), QStringLiteral("结算日"), QStringLiteral("结算客户"), QStringLiteral("操作员"),
                QStringLiteral("会计"), QStringLiteral("会计凭证")},
               {100, 120, 90, 70, 70, 100});
}

// Rows are added in the order of the headers, so a header's index is also its row. The bill named
// by m_sSelect is selected and scrolled into view; if it is empty or filtered out, nothing stays
// selected.
void CSettlementDirList::Fill()
{
    DeleteAllItems();
    const CSettlementHeaderArray headers = m_dir.Fill();
    int selected = -1;
    for (int i = 0; i < headers.size(); ++i) {
        AddRow(CSettlementDirectory::RowTexts(headers[i]), 0);
        if (!m_dir.m_sSelect.isEmpty() && headers[i].m_sJNo == m_dir.m_sSelect)
            selected = i;
    }
    ClearSelection();
    // The two items exist only once the context menu has been customised. Their check marks are
    // set again here because the directory's filters may have changed since.
    if (m_pWithVoucher) {
        m_pWithVoucher->setChecked(m_dir.m_bWithVoucher);
        m_pWithoutVoucher->setChecked(m_dir.m_bWithoutVoucher);
    }
    if (selected < 0)
        return;
    SelectRow(selected);
    CurrentView()->scrollTo(Model()->index(selected, 0));
}

// The voucher commands are inserted before Cut, which serves only as the anchor. The unused edit
// commands, Cut among them, may therefore be removed only after the insertions.
void CSettlementDirList::CustomizeContextMenu(QMenu* menu)
{
    QAction* cut = nullptr;
    for (QAction* a : menu->actions())
        if (a->data().toInt() == CommandId::EditCut)
            cut = a;
    const auto insert = [&](int id, const QString& text) {
        auto* a = new QAction(text, menu);
        a->setData(id);
        menu->insertAction(cut, a);
        return a;
    };
    m_pWithVoucher = insert(CommandId::ShowBookedBills, QStringLiteral("显示已作会计凭证的单据"));
    m_pWithoutVoucher = insert(CommandId::ShowUnbookedBills, QStringLiteral("显示未作会计凭证的单据"));
    insert(CommandId::ShowSameVoucherBills, QStringLiteral("显示与选项有相同会计证号的单据"));
    m_pWithVoucher->setCheckable(true);
    m_pWithoutVoucher->setCheckable(true);
    m_pWithVoucher->setChecked(m_dir.m_bWithVoucher);
    m_pWithoutVoucher->setChecked(m_dir.m_bWithoutVoucher);
    RemoveMenuCommands(menu, {CommandId::EditCut, CommandId::EditCopy, CommandId::EditPaste, CommandId::New,
                              CommandId::Modify});
}

bool CSettlementDirList::IsCommandAllowed(int command)
{
    const int selected = SelectedCount();
    switch (command) {
    case CommandId::Open:
        return selected == 1;
    case CommandId::Delete:
        // A single bill is checked beforehand; with several selected the command is on, and the
        // directory reports the refused ones when deleting.
        return selected > 1 || (selected == 1 && m_dir.CanChange(NumberAt(GetFirstSelected())));
    case CommandId::ShowSameVoucherBills: {
        if (selected == 0)
            return false;
        if (selected > 1)
            return true;
        CSettlementHeader h;
        // One selected bill is loaded from the database to see whether m_sOp3 is filled; a failed
        // load turns the command off.
        return h.Load(m_dir.m_nType, NumberAt(GetFirstSelected()), m_dir.m_pDb) > 0 && !h.m_sOp3.isEmpty();
    }
    default:
        return true;
    }
}

QString CSettlementDirList::GetDatabaseName()
{
    return m_dir.m_pDb ? m_dir.m_pDb->GetName() : QString();
}

QList<QIcon> CSettlementDirList::GetIcons()
{
    return {style()->standardIcon(QStyle::SP_FileIcon)};
}

void CSettlementDirList::OnOpen()
{
    Q_EMIT chooseRequested();
}

void CSettlementDirList::OnDelete()
{
    if (!IsCommandEnabled(CommandId::Delete) || SelectedCount() == 0)
        return;
    if (KvMessageBox(QStringLiteral("真的要删除此结算吗？"), MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    // Row and number are collected before anything is deleted, because the refill afterwards
    // replaces the rows.
    QList<QPair<int, QString>> selected;
    for (int row : GetSelectedIndexes())
        selected.append({row, NumberAt(row)});
    const CSettlementDirectory::DeleteResult r = m_dir.Delete(selected);
    if (!r.refused.isEmpty())
        KvMessageBox(r.refused, MsgIcon::Warning);
    // If every bill was refused, the list and its selection stay as they are.
    if (r.deleted > 0)
        Fill();
}

void CSettlementDirList::OnOwnCommand(int command)
{
    switch (command) {
    case CommandId::ShowBookedBills:
        m_dir.SwitchWithVoucher();
        Fill();
        break;
    case CommandId::ShowUnbookedBills:
        m_dir.SwitchWithoutVoucher();
        Fill();
        break;
    case CommandId::ShowSameVoucherBills:
        // With several rows selected, the first one supplies the number.
        if (IsCommandEnabled(command) && m_dir.ShowSameVoucher(NumberAt(GetFirstSelected())))
            Fill();
        break;
    default:
        break;
    }
}
