/*
 * Works out where headers and cells lie in one pane, in logical coordinates. A cell's origin is
 * the header size plus the start of its column and row, and the scroll position is the start of
 * the first shown ones, so subtracting it puts the first shown cell right beside the headers.
 */
#include "report/editor/kvar_pane_geometry.h"

#include <algorithm>

// The sheet geometry is held by reference and must outlive the pane.
CKvarPaneGeometry::CKvarPaneGeometry(const CKvarSheetGeometry& sheet, KvarPanePlace place, int firstColumn,
                                     int firstRow, QSize client)
    : m_sheet(sheet), m_place(place), m_firstColumn(firstColumn), m_firstRow(firstRow), m_client(client)
{
}

QSize CKvarPaneGeometry::HeaderSize() const
{
    return {HasRowHeader() ? m_sheet.RowHeaderWidth() : 0, HasColumnHeader() ? m_sheet.ColumnHeaderHeight() : 0};
}

QPoint CKvarPaneGeometry::ScrollPosition() const
{
    return {Columns().Start(m_firstColumn), Rows().Start(m_firstRow)};
}

QPoint CKvarPaneGeometry::CellOrigin(int column, int row) const
{
    const QSize header = HeaderSize();
    return {header.width() + (column > 0 ? Columns().Start(column) : 0),
            header.height() + (row > 0 ? Rows().Start(row) : 0)};
}

QRect CKvarPaneGeometry::CellRect(int column, int row) const
{
    return QRect(CellOrigin(column, row), QSize(Columns().Size(column), Rows().Size(row)));
}

QRect CKvarPaneGeometry::VisibleCellArea(bool client) const
{
    const QSize header = HeaderSize();
    // A client smaller than its headers gives an empty area, not a negative size.
    QRect area(header.width(), header.height(), std::max(m_client.width() - header.width(), 0),
               std::max(m_client.height() - header.height(), 0));
    return client ? area : area.translated(ScrollPosition());
}

int CKvarPaneGeometry::VisibleHeight() const
{
    return std::max(m_client.height() - HeaderSize().height(), 0);
}

int CKvarPaneGeometry::VisibleWidth() const
{
    return std::max(m_client.width() - HeaderSize().width(), 0);
}
