#pragma once

#include "core/print/list_print_data.h"

class CKvListCtrl;

// What the list printer reads of a list control: its column headings,
// the widths of its details view, the alignment of its columns and the
// texts of its rows.
class CListCtrlPrintData : public IListPrintData
{
public:
    explicit CListCtrlPrintData(CKvListCtrl* list) : m_pList(list) {}

    int ColumnCount() const override;
    QString ColumnTitle(int column) const override;
    int ColumnWidth(int column) const override;
    Align ColumnAlign(int column) const override;
    int ItemCount() const override;
    QString ItemText(int item, int column) const override;

private:
    CKvListCtrl* m_pList;
};
