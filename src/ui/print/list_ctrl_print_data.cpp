/*
 * Passes the list printer's questions on to a list control, its model or its details view. It
 * keeps nothing but the pointer, so the control must outlive this object.
 */
#include "ui/print/list_ctrl_print_data.h"

#include "ui/list/kv_list_ctrl.h"

#include <QStandardItemModel>
#include <QTreeView>

int CListCtrlPrintData::ColumnCount() const
{
    return m_pList->ColumnCount();
}

QString CListCtrlPrintData::ColumnTitle(int column) const
{
    return m_pList->Model()->headerData(column, Qt::Horizontal).toString();
}

int CListCtrlPrintData::ColumnWidth(int column) const
{
    return m_pList->DetailsView()->columnWidth(column);
}

IListPrintData::Align CListCtrlPrintData::ColumnAlign(int column) const
{
    // Tested bit by bit because the value may also hold vertical flags; neither right nor centred
    // counts as left.
    const Qt::Alignment a = m_pList->GetColumnFormat(column);
    if (a & Qt::AlignRight)
        return AlignRight;
    if (a & Qt::AlignHCenter)
        return AlignCenter;
    return AlignLeft;
}

int CListCtrlPrintData::ItemCount() const
{
    return m_pList->ItemCount();
}

QString CListCtrlPrintData::ItemText(int item, int column) const
{
    return m_pList->ItemText(item, column);
}
