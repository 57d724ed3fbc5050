/*
 * Shows the money accounts and carries out their upkeep. Fill loads them into m_accounts and adds
 * one row for each in the same order, so a row number doubles as an index into that list. The
 * commands rely on this: they read the selection, change the database through the editor or
 * MoneyAccountEdit, then call Fill again to bring rows and list back in step.
 */
#include "accounts_ui/money_account_list.h"

#include "accounts/ch_m_data_type.h"
#include "accounts/money_account_edit.h"
#include "accounts_ui/money_account_edit_dlg.h"
#include "core/db/dao_database.h"
#include "core/session/right_code.h"
#include "core/session/command_ids.h"
#include "ui/list/list_grid_lines.h"

#include <QAction>
#include <QMenu>
#include <QStandardItemModel>
#include <QStyle>
#include <QTreeView>

#include <algorithm>

namespace {
// Right "0802": keeping the money accounts.
bool MayMaintain()
{
    return HasRight(CChMDataType::kModuleId, QStringLiteral("02"));
}
} // namespace

CMoneyAccountList::CMoneyAccountList(CDaoDatabase* db, bool picking, QWidget* parent)
    : CKvPickingList(picking, parent)
    , m_runEditor([](CMoneyAccountEditDlg& dlg) { return dlg.exec(); })
    , m_pDb(db)
{
    setObjectName(QStringLiteral("1022"));
    // Grid lines between the cells; whole rows are selected.
    KvShowGridLines(this);
    Init();
    AddColumns({QStringLiteral("账户代码"), QStringLiteral("账户名称")}, {100, 300});
}

void CMoneyAccountList::Fill(const QString& code)
{
    DeleteAllItems();
    // Rows and m_accounts must be renewed together; sorting or filtering only one of them would
    // make the commands act on the wrong account.
    CMoneyAccount::LoadAll(m_accounts, m_pDb);
    for (const CMoneyAccount& a : m_accounts)
        AddRow({a.m_sCode, a.m_sName}, 0);
    SelectAndShow(CMoneyAccount::FindIndex(code, m_accounts));
}

void CMoneyAccountList::SelectAndShow(int row)
{
    // The old selection is cleared even when the row is out of range, so -1 or an empty list ends
    // with nothing selected.
    ClearSelection();
    if (row < 0 || row >= ItemCount())
        return;
    SelectRow(row);
    CurrentView()->scrollTo(Model()->index(row, 0));
}

QString CMoneyAccountList::SelectedCode() const
{
    const int row = GetFirstSelected();
    return row < 0 ? QString() : m_accounts.value(row).m_sCode;
}

void CMoneyAccountList::CustomizeContextMenu(QMenu* menu)
{
    // Cut, copy and paste go with the separator before them; so does open
    // while the accounts are kept rather than picked.
    bool afterDelete = false;
    // The loop runs over a copy of the action list, since removing actions from the menu changes
    // the original.
    const auto actions = menu->actions();
    for (QAction* a : actions) {
        const int command = a->data().toInt();
        const bool drop = command == CommandId::EditCut || command == CommandId::EditCopy || command == CommandId::EditPaste
                          || (a->isSeparator() && afterDelete) || (command == CommandId::Open && !IsPicking());
        // Remembers whether the previous action was Delete, so only a separator directly after it
        // is dropped: Delete, separator, Cut, Copy, Paste shrinks to Delete.
        afterDelete = command == CommandId::Delete;
        if (drop) {
            menu->removeAction(a);
            delete a;
        }
    }
}

bool CMoneyAccountList::IsCommandAllowed(int command)
{
    switch (command) {
    case CommandId::New:
        return MayMaintain();
    case CommandId::Open:
        // Opening needs a single row but no right, so that users without upkeep rights can still
        // pick.
        return SelectedCount() == 1;
    case CommandId::Modify:
        return SelectedCount() == 1 && MayMaintain();
    case CommandId::Delete:
        return SelectedCount() > 0 && MayMaintain();
    default:
        return true;
    }
}

QString CMoneyAccountList::GetDatabaseName()
{
    return m_pDb ? m_pDb->GetName() : QString();
}

QList<QIcon> CMoneyAccountList::GetIcons()
{
    return {style()->standardIcon(QStyle::SP_DriveHDIcon)};
}

void CMoneyAccountList::OnNew()
{
    if (!IsCommandEnabled(CommandId::New))
        return;
    // The new account's name starts as the first selected one's, or the
    // last row's.
    QString name;
    if (!m_accounts.isEmpty()) {
        const int row = GetFirstSelected();
        name = m_accounts[row < 0 ? int(m_accounts.size()) - 1 : row].m_sName;
    }
    // One account after another until the editor is cancelled.
    for (;;) {
        // The next code is asked for anew in each round, because the account just stored has used
        // up the previous one. The name carries over from the last entry.
        const QString code = CMoneyAccount::PadCode(CMoneyAccount::NextCode(m_pDb));
        CMoneyAccountEditDlg dlg(m_pDb, true, code, name, QString(), QPoint(), this);
        if (m_runEditor(dlg) != QDialog::Accepted)
            return;
        name = dlg.Name();
        Fill(dlg.Code());
    }
}

void CMoneyAccountList::OnModify()
{
    if (!IsCommandEnabled(CommandId::Modify))
        return;
    // A copy is taken because Fill reloads m_accounts.
    const CMoneyAccount account = m_accounts.value(GetFirstSelected());
    CMoneyAccountEditDlg dlg(m_pDb, false, account.m_sCode, account.m_sName, account.m_sCode, QPoint(), this);
    if (m_runEditor(dlg) == QDialog::Accepted)
        Fill(dlg.Code());
}

void CMoneyAccountList::OnDelete()
{
    if (!IsCommandEnabled(CommandId::Delete))
        return;
    // From the last selected row to the first; no confirmation.
    const QList<int> rows = GetSelectedIndexes();
    QStringList codes;
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        codes << m_accounts[*it].m_sCode;
    // An empty result leaves the rows and the selection as they are.
    if (MoneyAccountEdit::Delete(codes, m_pDb).isEmpty())
        return;
    const int first = rows.first();
    Fill(QString());
    // Selects the row that moved up into the first gap, or the last one: with rows 3 and 4 of five
    // deleted, three remain and min(3, 2) selects row 2. An emptied list gives -1 and no
    // selection.
    SelectAndShow(std::min(first, ItemCount() - 1));
}
