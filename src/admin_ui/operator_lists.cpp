/*
 * Shows the operators and the rights of one operator as two lists that work on a COperatorAdmin
 * passed in by reference. Both keep the loaded records in an array beside the rows and use a row
 * number as the index into it, so rows and array must be filled together and in the same order.
 * The operator list reloads after an add, a delete or a real change. The rights list writes as
 * soon as a box changes and puts the box back when the write is refused.
 */
#include "admin_ui/operator_lists.h"

#include "admin_ui/admin_step.h"
#include "admin_ui/operator_edit_dlg.h"
#include "core/session/command_ids.h"
#include "core/session/operator.h"
#include "ui/dialog/command_menu.h"

#include <QAction>
#include <QMenu>
#include <QStandardItemModel>
#include <QStyle>

// ---- COperatorList ----------------------------------------------------------

COperatorList::COperatorList(COperatorAdmin& admin, QWidget* parent)
    : CKvListCtrl(parent), m_admin(admin)
{
    setObjectName(QStringLiteral("1044"));
}

void COperatorList::Reload()
{
    // The rows follow the order of m_operators; OnModify, OnDelete and ReloadAt depend on that
    // when they turn a row into an operator or back.
    m_operators = m_admin.LoadOperators();
    DeleteAllItems();
    for (const COperator& op : m_operators)
        AddRow({op.m_sNumber, op.m_sName}, 0);
}

void COperatorList::ShowRow(int row)
{
    // An index outside the list leaves the selection as it was. OnDelete relies on this when the
    // list ends up empty and it passes -1.
    if (row < 0 || row >= ItemCount())
        return;
    ClearSelection();
    SelectRow(row);
}

void COperatorList::ReloadAt(const QString& code)
{
    Reload();
    ShowRow(m_operators.IndexOfNumber(code));
}

void COperatorList::CustomizeContextMenu(QMenu* menu)
{
    RemoveMenuCommands(menu, {CommandId::EditCut, CommandId::EditCopy, CommandId::EditPaste});
}

bool COperatorList::IsCommandAllowed(int command)
{
    switch (command) {
    case CommandId::Open:
    case CommandId::Modify: return SelectedCount() == 1;
    case CommandId::Delete:
        // Column 0 holds the code, so the administrator is recognised by number and not by name or
        // position.
        return SelectedCount() == 1 && ItemText(GetFirstSelected(), 0) != COperator::kAdministrator;
    case CommandId::EditCut:
    case CommandId::EditCopy:
    case CommandId::EditPaste: return false;
    default: return true;
    }
}

QString COperatorList::GetDatabaseName()
{
    return m_admin.DatabaseName();
}

QList<QIcon> COperatorList::GetIcons()
{
    return {style()->standardIcon(QStyle::SP_DirHomeIcon)};
}

void COperatorList::OnNew()
{
    // A new operator's name starts empty each time: a name carried over from
    // another operator is saved twice by a quick OK.
    COperatorEditDlg dlg(m_admin, QString(), QString(), true, this);
    // One dialog serves the whole series, until the user cancels. The reload at the end of each
    // round comes before the next ProposeCode, which therefore counts the operator just added.
    for (;;) {
        dlg.SetCode(COperatorAdmin::ProposeCode(m_operators));
        dlg.SetName(QString());
        if (dlg.exec() != QDialog::Accepted)
            return;
        ReloadAt(dlg.Code());
    }
}

void COperatorList::OnOpen()
{
    OnModify();
}

void COperatorList::OnModify()
{
    if (SelectedCount() != 1)
        return;
    // A copy taken before the dialog opens, to compare with afterwards: an OK that changed neither
    // code nor name skips the reload.
    m_current = m_operators.value(GetFirstSelected());
    COperatorEditDlg dlg(m_admin, m_current.m_sNumber, m_current.m_sName, false, this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    if (dlg.Code() != m_current.m_sNumber || dlg.Name() != m_current.m_sName)
        ReloadAt(dlg.Code());
}

void COperatorList::OnDelete()
{
    const int row = GetFirstSelected();
    // Refuses row 0 and negative rows as well as the administrator's code, independently of
    // IsCommandAllowed.
    if (row <= 0 || ItemText(row, 0) == COperator::kAdministrator)
        return;
    // Starts as a refusal, so the list is reloaded only when Delete itself reports Deleted.
    COperatorAdmin::DeleteResult result = COperatorAdmin::DeleteResult::NotAllowed;
    if (!RunAdminStep([&] { result = m_admin.Delete(m_operators.value(row)); }))
        return;
    if (result != COperatorAdmin::DeleteResult::Deleted)
        return;
    Reload();
    // The selection stays at the same place: deleting row 2 of 5 selects row 2 again, now the next
    // operator, while deleting row 4 leaves 4 items and selects min(4, 3) = 3, the new last row.
    ShowRow(std::min(row, ItemCount() - 1));
}

// ---- CRightsList ----------------------------------------------------------------

CRightsList::CRightsList(COperatorAdmin& admin, QWidget* parent)
    : CKvListCtrl(parent), m_admin(admin), m_sOperator(COperator::kAdministrator)
{
    setObjectName(QStringLiteral("1046"));
    connect(Model(), &QStandardItemModel::itemChanged, this, &CRightsList::OnItemChanged);
}

void CRightsList::Refresh()
{
    // Filling the rows also changes model items. The flag keeps OnItemChanged from taking those
    // changes for clicks of the user.
    m_bFilling = true;
    DeleteAllItems();
    // Cleared before the load, so a failed step leaves an empty list and no rows of the previous
    // operator or tab.
    m_rows.clear();
    const bool done = RunAdminStep([&] { m_rows = m_admin.Rights(m_sOperator, m_nTab); });
    if (done) {
        for (int i = 0; i < m_rows.size(); ++i) {
            // The check box alone tells a granted right: no icon beside it.
            AddRow({m_rows[i].name}, -1);
            SetCheck(i, m_rows[i].granted);
        }
    }
    m_bFilling = false;
}

void CRightsList::OnItemChanged(QStandardItem* item)
{
    // Changes made while filling, in other columns or in a row without a record are not clicks on
    // a right.
    if (m_bFilling || item->column() != 0 || item->row() >= m_rows.size())
        return;
    KvRightRow& row = m_rows[item->row()];
    const bool checked = item->checkState() == Qt::Checked;
    // itemChanged also reports changes other than the check mark; with the box equal to the stored
    // state there is nothing to write.
    if (checked == row.granted)
        return;
    bool written = false;
    RunAdminStep([&] { written = m_admin.SetRight(m_sOperator, row, checked); });
    if (written) {
        row.granted = checked;
        return;
    }
    // Refused: the box goes back.
    m_bFilling = true;
    // This emits itemChanged again; the flag makes that nested call return at once.
    item->setCheckState(row.granted ? Qt::Checked : Qt::Unchecked);
    m_bFilling = false;
}

void CRightsList::OnToggleRights()
{
    // Each box goes through OnItemChanged by itself, so a refusal puts back that one row and the
    // others keep their new state.
    for (int row : GetSelectedIndexes())
        SetCheck(row, !GetCheck(row));
}

void CRightsList::CustomizeContextMenu(QMenu* menu)
{
    // The cut entry marks the place for the new one, so it must be found and used before
    // RemoveMenuCommands takes it away. Without it insertAction gets null and appends at the end.
    QAction* cut = nullptr;
    for (QAction* a : menu->actions())
        if (a->data().toInt() == CommandId::EditCut)
            cut = a;
    auto* toggle = new QAction(QStringLiteral("收授操作权"), menu);
    toggle->setData(CommandId::ToggleRights);
    connect(toggle, &QAction::triggered, this, &CRightsList::OnToggleRights);
    menu->insertAction(cut, toggle);
    RemoveMenuCommands(menu, {CommandId::Open, CommandId::New, CommandId::Delete, CommandId::Modify, CommandId::EditCut,
                          CommandId::EditCopy, CommandId::EditPaste});
    for (QAction* a : menu->actions()) {
        if (a->isSeparator()) {
            menu->removeAction(a);
            delete a;
            // Only the first separator is removed; later ones stay.
            break;
        }
    }
}

bool CRightsList::IsCommandAllowed(int command)
{
    if (command == CommandId::ToggleRights)
        return SelectedCount() > 0;
    return true;
}
