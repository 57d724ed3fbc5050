#pragma once

#include "forms/grid_layout.h"

#include <QList>
#include <QRect>
#include <QString>

class CPageSet;
class ITextMeasurer;

// The window (screen) or printed page the geometry is computed for.
struct CGridSurface
{
    bool printing = false;
    // Screen: the client size the window would have without scroll bars,
    // and the scroll bars' thickness. A zero width or height is no client
    // area.
    int trueClientWidth = 0;
    int trueClientHeight = 0;
    int vScrollWidth = 0;
    int hScrollHeight = 0;
    // Printing: the printer's unprintable widths across and down (0.1 mm).
    int mx = 0;
    int my = 0;
    // The first body row shown (screen) or printed on the page.
    int scrollRow = 0;
};

// Where a point of the page lies (HitTest).
struct CGridHit
{
    int row = 0;
    int column = 0;
    QString name = QStringLiteral("OUTCLIENT");
};

// The geometry of a grid view's page: rows per page, the vertical positions
// of the rows of every area, the column and field positions, cell
// rectangles, page count and hit testing. Pure arithmetic over the page
// model, the page settings and a text measurer. All positions are window
// positions: body rows are placed relative to the first row shown.
class CGridGeometry
{
public:
    CGridGeometry(const CGridLayout& layout, const CPageSet& pageSet, ITextMeasurer& measurer,
                  const CGridSurface& surface);

    // Fills the caches of one drawing pass (column positions, "T" widths,
    // rows per page); until EndPass every answer comes from them.
    void BeginPass();
    void EndPass();

    bool Printing() const { return m_surface.printing; }
    const CGridSurface& Surface() const { return m_surface; }

    static int FontIndex(const QString& area);
    int FontHeight(const QString& area) const;
    int TWidth(const QString& area) const;
    int RowSpacing() const;
    // left, top, right, bottom.
    void Margins(int& left, int& top, int& right, int& bottom) const;
    int LeftMargin() const;
    QSize PageSize() const;
    int TableWidth() const;
    int RowsPerPage() const;

    // n + 1 left edges of the column texts.
    QList<int> ColumnLefts() const;
    int FieldLeft(int column, const QString& area, int row, bool byIndex) const;
    int ColumnLineX(int column, const QString& area = QStringLiteral("TEXT"), int row = 0) const;
    int RowTop(int row, const QString& area) const;
    int RowLineY(int row, const QString& area) const;
    QRect CellRect(int row, int column, const QString& area) const;
    // The width a head or foot field's text may take: its length in
    // characters, each as wide as the wider of "T" and a digit, so that a
    // number as long as the field fits it in any face.
    int FieldWidth(int row, int field, const QString& area) const;
    // Pages of a printout (printing surface).
    int PageCount() const;
    // Classifies a page point.
    CGridHit HitTest(int x, int y) const;
    // The column under a page point on one of the body's blank lines: the
    // lines the page shows below the last row, which hold no row yet; -1
    // anywhere else.
    int BlankLineColumn(int x, int y) const;

private:
    QList<int> ComputeColumnLefts() const;

    const CGridLayout& m_layout;
    const CPageSet& m_pageSet;
    ITextMeasurer& m_measurer;
    CGridSurface m_surface;
    bool m_inPass = false;
    QList<int> m_cachedLefts;
    int m_cachedT[4] = {0, 0, 0, 0};
    int m_cachedRows = 0;
};
