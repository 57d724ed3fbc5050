/*
 * Shows the columns of the layout as list rows in the same order, so a row number is also an index
 * into m_aColumns. The layout holds the data and the rows merely mirror it: the dialog, deletion
 * and the defaults change the layout, and Refill then rebuilds the rows. Ticks go the other way,
 * from the model's itemChanged through OnItemChanged into the layout, and m_bFilling keeps ticks
 * set by the code itself out of that path.
 */
#include "forms_ui/designer/column_list_ctrl.h"

#include "core/session/command_ids.h"
#include "forms/designer/column_page_ops.h"
#include "forms/designer/column_texts.h"
#include "forms/form_template.h"
#include "forms_ui/designer/column_prop_dlg.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QStandardItemModel>

CColumnListCtrl::CColumnListCtrl(CKvDoc* doc, CFormTemplate* layout, QWidget* parent)
    : CKvListCtrl(parent), m_pDoc(doc), m_pLayout(layout)
{
    m_runDialog = [](QDialog& d) { return d.exec(); };
    Init();
    SetSingleSelection(true);
    AddColumns({QStringLiteral("栏序"), QStringLiteral("栏名称"), QStringLiteral("栏公式"), QStringLiteral("栏类型"),
                QStringLiteral("值类型"), QStringLiteral("对齐方式"), QStringLiteral("显示宽度"),
                QStringLiteral("编辑宽度"), QStringLiteral("至少小数位"), QStringLiteral("至多小数位"),
                QStringLiteral("放缩因子"), QStringLiteral("合计栏")},
               {50, 100, 100, 50, 50, 60, 60, 60, 75, 75, 75, 70});
    connect(Model(), &QStandardItemModel::itemChanged, this, [this](QStandardItem* item) {
        if (item->column() == 0)
            OnItemChanged(item->row());
    });
    Refill();
}

void CColumnListCtrl::Refill(int select)
{
    m_bFilling = true;
    DeleteAllItems();
    for (int i = 0; i < m_pLayout->m_aColumns.size(); ++i) {
        AddRow(CColumnTexts::ListRow(m_pLayout->m_aColumns[i], i));
        // The ticks wait for the second loop, so they show what IsShown answers after the show
        // modes have been applied.
        CColumnPageOps::ApplyShowMode(m_pDoc, *m_pLayout, i);
    }
    SetCheckBoxes(true);
    for (int i = 0; i < m_pLayout->m_aColumns.size(); ++i)
        SetCheck(i, m_pLayout->m_aColumns[i].IsShown());
    m_bFilling = false;
    // A position outside the list, such as -1, selects nothing.
    if (select >= 0 && select < ItemCount())
        SelectRow(select);
}

void CColumnListCtrl::OnItemChanged(int row)
{
    if (m_bFilling || row < 0 || row >= m_pLayout->m_aColumns.size())
        return;
    const bool checked = GetCheck(row);
    // itemChanged also comes for changes other than a tick, so an unchanged state ends here.
    if (checked == m_pLayout->m_aColumns[row].IsShown())
        return;
    if (!CColumnPageOps::SetShown(m_pDoc, *m_pLayout, row, checked)) {
        // The change was refused, so the tick goes back; the flag stops that from entering this
        // method again.
        m_bFilling = true;
        SetCheck(row, !checked);
        m_bFilling = false;
    }
}

void CColumnListCtrl::CustomizeContextMenu(QMenu* menu)
{
    for (QAction* a : menu->actions()) {
        const int id = a->data().toInt();
        if (id == CommandId::Open || id == CommandId::EditCut || id == CommandId::EditCopy || id == CommandId::EditPaste
            || id == CommandId::EditSelectAll || id == CommandId::InvertSelection)
            menu->removeAction(a);
    }
    auto* defaults = new QAction(QStringLiteral("取默认值(De&f)"), menu);
    defaults->setData(CommandId::DesignerDefaults);
    connect(defaults, &QAction::triggered, this, &CColumnListCtrl::RestoreDefaults);
    // The actions are fetched again after the removals, so the new entry becomes the second of
    // those left. With fewer than two left, the null position makes insertAction append it.
    const QList<QAction*> actions = menu->actions();
    menu->insertAction(actions.size() > 1 ? actions[1] : nullptr, defaults);
}

bool CColumnListCtrl::IsCommandAllowed(int command)
{
    switch (command) {
    case CommandId::Modify:
        return SelectedCount() == 1;
    case CommandId::Delete:
        return SelectedCount() == 1 && CColumnPageOps::CanDelete(*m_pLayout, GetFirstSelected());
    case CommandId::EditCut:
    case CommandId::EditCopy:
    case CommandId::EditPaste:
        return false;
    default:
        return true;
    }
}

Qt::Alignment CColumnListCtrl::GetColumnFormat(int column)
{
    return column < 3 ? Qt::AlignLeft : Qt::AlignHCenter;
}

void CColumnListCtrl::RunColumnDialog(bool isNew)
{
    const int selected = GetFirstSelected();
    if (!isNew && selected < 0)
        return;
    // A new column with nothing selected starts from position 0 instead of -1.
    CColumnPropDlg dlg(m_pDoc, m_pLayout, isNew, qMax(0, selected), this);
    if (m_runDialog(dlg) != QDialog::Accepted)
        return;
    // Position() counts from 1, so position 3 selects row 2.
    Refill(dlg.Position() - 1);
}

void CColumnListCtrl::OnNew()
{
    RunColumnDialog(true);
}

void CColumnListCtrl::OnOpen()
{
    if (SelectedCount() == 1)
        RunColumnDialog(false);
}

void CColumnListCtrl::OnModify()
{
    if (SelectedCount() == 1)
        RunColumnDialog(false);
}

void CColumnListCtrl::OnDelete()
{
    const int row = GetFirstSelected();
    if (!CColumnPageOps::Delete(*m_pLayout, row))
        return;
    // The next column moves up into the selection. Deleting row 4 of five selects row 3, and
    // deleting the sole column gives -1, which selects nothing.
    Refill(qMin(row, int(m_pLayout->m_aColumns.size()) - 1));
}

void CColumnListCtrl::RestoreDefaults()
{
    CColumnPageOps::RestoreDefaults(m_pDoc, *m_pLayout);
    Refill();
}
