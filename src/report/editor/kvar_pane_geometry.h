#pragma once

#include "report/editor/kvar_cell_painter.h"
#include "report/editor/kvar_sheet_geometry.h"

#include <QPoint>
#include <QRect>
#include <QSize>

// Where a pane sits in its window's 2 x 2 split.
struct KvarPanePlace
{
    int splitRow = 0;
    int splitColumn = 0;
    int splitColumns = 1; // columns of the split shown

    // Row x columns + column: 0 for the only pane.
    int Index() const { return splitRow * splitColumns + splitColumn; }
};

// One pane's screen geometry, in its logical coordinates: the client area
// moved by the scroll position, which is the start of the first shown
// column and row. Only panes of the first split column have the row header
// and only those of the first split row the column header; the cells
// start right of and below them. Rectangles are QRects: right() and
// bottom() are the last pixels inside.
class CKvarPaneGeometry final : public IKvarCellPlacer
{
public:
    CKvarPaneGeometry(const CKvarSheetGeometry& sheet, KvarPanePlace place, int firstColumn, int firstRow,
                      QSize client);

    const CKvarSheetGeometry& Sheet() const { return m_sheet; }
    const CKvarAxis& Columns() const { return m_sheet.Columns(); }
    const CKvarAxis& Rows() const { return m_sheet.Rows(); }
    KvarPanePlace Place() const { return m_place; }
    int FirstColumn() const { return m_firstColumn; }
    int FirstRow() const { return m_firstRow; }
    QSize ClientSize() const { return m_client; }

    bool HasRowHeader() const { return m_place.splitColumn == 0; }
    bool HasColumnHeader() const { return m_place.splitRow == 0; }
    // (row-header width or 0, column-header height or 0).
    QSize HeaderSize() const;
    // The logical point at the client area's top-left.
    QPoint ScrollPosition() const;
    QPoint ToLogical(QPoint client) const { return client + ScrollPosition(); }
    QRect ToClient(const QRect& logical) const { return logical.translated(-ScrollPosition()); }

    // The top-left of cell (c, r) is the header + the sizes before it (a
    // negative index adds nothing); the rectangle runs over its size.
    QRect CellRect(int column, int row) const;
    // The client area less the headers this pane has.
    QRect VisibleCellArea(bool client = false) const;
    // The visible height (width) of the cells: the client's less the header.
    int VisibleHeight() const;
    int VisibleWidth() const;

    // IKvarCellPlacer: the cells and the visible cell area, logical.
    QPoint CellOrigin(int column, int row) const override;
    int ColumnWidth(int column) const override { return Columns().Size(column); }
    int RowHeight(int row) const override { return Rows().Size(row); }
    QRect DrawArea() const override { return VisibleCellArea(); }

private:
    const CKvarSheetGeometry& m_sheet;
    KvarPanePlace m_place;
    int m_firstColumn;
    int m_firstRow;
    QSize m_client;
};
