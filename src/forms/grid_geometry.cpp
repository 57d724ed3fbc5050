/*
 * Computes where the parts of a grid page lie and maps a point back to a cell. Margins, RowSpacing
 * and PageSize choose between screen and printer measures, and the row and column positions build
 * on them. RowTop and ColumnLefts give the origins of the texts; RowLineY and ColumnLineX shift
 * these to the ruled lines, from which CellRect and HitTest work. Between BeginPass and EndPass
 * the column positions, "T" widths and a row count above 0 come from caches, so a change to the
 * referenced layout or page settings does not reach them until the next pass.
 */
#include "forms/grid_geometry.h"

#include "core/pageset/page_set.h"
#include "core/print/text_measurer.h"
#include "forms/kv_doc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
const QString kTail = QStringLiteral("TAIL");

enum class Area { Topic, Head, FormHead, Text, FormFoot, Foot, Tail, Other };

// The area a name stands for. Callers pass the area constants almost always,
// which are known by their text's address before any comparison.
Area AreaOf(const QString& area)
{
    struct Named
    {
        const QString* name;
        Area area;
    };
    static const Named kAreas[] = {{&FormArea::kText, Area::Text},         {&FormArea::kHead, Area::Head},
                                   {&FormArea::kFoot, Area::Foot},         {&FormArea::kFormFoot, Area::FormFoot},
                                   {&FormArea::kFormHead, Area::FormHead}, {&FormArea::kTopic, Area::Topic},
                                   {&kTail, Area::Tail}};
    // Copies of a QString share its data, so a copy of a constant is recognised by pointer and
    // length without comparing characters.
    for (const Named& n : kAreas)
        if (area.constData() == n.name->constData() && area.size() == n.name->size())
            return n.area;
    // Equal text held in other storage, such as a separate literal, has another address and is
    // found here by content.
    for (const Named& n : kAreas)
        if (area == *n.name)
            return n.area;
    return Area::Other;
}

bool IsHeadOrFoot(const QString& area)
{
    const Area a = AreaOf(area);
    return a == Area::Head || a == Area::Foot || a == Area::Tail;
}
} // namespace

CGridGeometry::CGridGeometry(const CGridLayout& layout, const CPageSet& pageSet, ITextMeasurer& measurer,
                             const CGridSurface& surface)
    : m_layout(layout), m_pageSet(pageSet), m_measurer(measurer), m_surface(surface)
{
}

void CGridGeometry::BeginPass()
{
    // Switches the caches off first, so that the values below are computed afresh and not read
    // from the previous pass.
    EndPass();
    // TWidth reads the cached widths by FontIndex, so the areas must be listed in the order of
    // those font indices. The foot entry also serves TAIL and unknown names, which share its font.
    static const QString areas[4] = {FormArea::kTopic, FormArea::kHead, FormArea::kText, FormArea::kFoot};
    int t[4];
    for (int i = 0; i < 4; ++i)
        t[i] = TWidth(areas[i]);
    const QList<int> lefts = ComputeColumnLefts();
    const int rows = RowsPerPage();
    std::copy(t, t + 4, m_cachedT);
    m_cachedLefts = lefts;
    m_cachedRows = rows;
    // Set last: the calculations above call each other and must not meet half-filled caches.
    m_inPass = true;
}

void CGridGeometry::EndPass()
{
    m_inPass = false;
    m_cachedLefts.clear();
    m_cachedRows = 0;
}

int CGridGeometry::FontIndex(const QString& area)
{
    switch (AreaOf(area)) {
    case Area::Topic:
        return CPageSet::FontTopic;
    case Area::Head:
        return CPageSet::FontHead;
    case Area::FormHead:
    case Area::Text:
    case Area::FormFoot:
        return CPageSet::FontText;
    default:
        return CPageSet::FontTail;
    }
}

int CGridGeometry::FontHeight(const QString& area) const
{
    // A font height may be negative, as in Windows fonts, where the sign only tells character
    // height from cell height; the layout needs the size alone.
    const int h = std::abs(m_pageSet.Fonts[FontIndex(area)].lfHeight);
    return m_surface.printing ? int(h * m_layout.fontScale) : h;
}

int CGridGeometry::TWidth(const QString& area) const
{
    if (m_inPass)
        return m_cachedT[FontIndex(area)];
    LogFont font = m_pageSet.Fonts[FontIndex(area)];
    // Measuring uses the height from FontHeight, so the printing scale is already in the width.
    font.lfHeight = FontHeight(area);
    return m_measurer.TextWidth(QStringLiteral("T"), font);
}

int CGridGeometry::RowSpacing() const
{
    return int(m_pageSet.PageRow * (m_surface.printing ? m_layout.vScale : m_layout.spacingScale));
}

void CGridGeometry::Margins(int& left, int& top, int& right, int& bottom) const
{
    if (m_surface.printing) {
        // Page margins count from the paper's edge, while positions count from the printable area,
        // so the unprintable strip comes off before scaling: PageLeft 200, mx 50 and hScale 0.5
        // give 75.
        left = int((m_pageSet.PageLeft - m_surface.mx) * m_layout.hScale);
        top = int((m_pageSet.PageTop - m_surface.my) * m_layout.vScale);
        right = int((m_pageSet.PageRight - m_surface.mx) * m_layout.hScale);
        bottom = int((m_pageSet.PageBottom - m_surface.my) * m_layout.vScale);
    } else {
        left = m_layout.left;
        top = m_layout.top;
        right = m_layout.right;
        bottom = m_layout.bottom;
    }
}

int CGridGeometry::LeftMargin() const
{
    int l, t, r, b;
    Margins(l, t, r, b);
    return l;
}

QSize CGridGeometry::PageSize() const
{
    // This branch must not ask for TableWidth: when printing, ComputeColumnLefts calls PageSize
    // itself, and the two would recurse without end. On screen the dependency runs the other way.
    if (m_surface.printing)
        return QSize(int((m_pageSet.PageWidth - 2 * m_surface.mx) * m_layout.hScale),
                     int((m_pageSet.PageLength - 2 * m_surface.my) * m_layout.vScale));
    if (m_surface.trueClientWidth <= 0 || m_surface.trueClientHeight <= 0)
        return QSize(0, 0);
    int l, t, r, b;
    Margins(l, t, r, b);
    const int width = l + r + TableWidth();
    int height = m_surface.trueClientHeight;
    // A table wider than the client area needs the horizontal scroll bar, which takes its
    // thickness from the height left for rows.
    if (m_surface.trueClientWidth < width)
        height -= m_surface.hScrollHeight;
    return QSize(width, height);
}

int CGridGeometry::TableWidth() const
{
    const QList<int> x = m_inPass ? m_cachedLefts : ComputeColumnLefts();
    return x.last() - LeftMargin();
}

int CGridGeometry::RowsPerPage() const
{
    if (m_inPass && m_cachedRows > 0)
        return m_cachedRows;
    const CGridLayout& L = m_layout;
    int l, top, r, bottom;
    Margins(l, top, r, bottom);
    const int sp = RowSpacing();
    const int hText = FontHeight(FormArea::kText);
    // Sums up everything that is not a body row. The 2 extra spacings are the ones RowTop puts
    // above and below the topic line. With a page height of 600, fixed 130 and a pitch of 20, 23
    // rows fit and 10 units stay unused.
    const int fixed = top + bottom + FontHeight(FormArea::kTopic) + L.headRows * FontHeight(FormArea::kHead) +
                      L.footRows * FontHeight(kTail) + (L.headingRows + L.totalsRows) * hText +
                      sp * (L.headingRows + L.headRows + L.footRows + L.totalsRows + 2);
    // At least 1, so that zero spacing and font height cannot cause a division by zero.
    const int pitch = std::max(sp + hText, 1);
    const int rows = (PageSize().height() - fixed) / pitch;
    return rows > 0 ? rows : 0;
}

QList<int> CGridGeometry::ColumnLefts() const
{
    return m_inPass ? m_cachedLefts : ComputeColumnLefts();
}

QList<int> CGridGeometry::ComputeColumnLefts() const
{
    const int n = m_layout.ColumnCount();
    QList<int> x(n + 1, 0);
    int l, top, r, b;
    Margins(l, top, r, b);
    const int t = TWidth(FormArea::kText);
    if (!m_surface.printing) {
        if (m_surface.trueClientWidth <= 0 || m_surface.trueClientHeight <= 0)
            return x;
        // One "T" stands before the first column, and each column takes its width in characters
        // plus one more "T" as a gap.
        int m = t;
        for (int w : m_layout.widths)
            m += t * (w + 1);
        const int room = m_surface.trueClientWidth - m_surface.vScrollWidth - l - r;
        // Spare room widens the columns evenly; with too little room they keep their widths and
        // the table grows past the window. Example: t 8, widths 10 and 5 need 8 + 88 + 48 = 144;
        // room 201 leaves 57, so each column gets 28 and the last edge the remaining 1, ending at
        // l + 201.
        const int extra = std::max(0, room - m);
        const int e = n > 0 ? extra / n : 0;
        x[0] = l + t;
        for (int j = 0; j < n; ++j)
            x[j + 1] = x[j] + e + t * (m_layout.widths[j] + 1);
        if (n > 0)
            x[n] += extra - n * e;
        return x;
    }
    const int room = PageSize().width() - l - r;
    // On paper the columns share the whole room in proportion to width + 1; the starting 1 is the
    // "T" before the first column.
    int units = 1;
    for (int w : m_layout.widths)
        units += w + 1;
    x[0] = l + t;
    double carry = 0;
    for (int j = 0; j < n; ++j) {
        const double d = double(m_layout.widths[j] + 1) * room / units;
        // Column steps are cut to whole multiples of "T" and the loss is carried on until it
        // exceeds one "T". Example: widths 6, 6, 6, room 400 and t 20 give d = 127.27 each; the
        // steps are 120, 120 and, with the carry at 21.8, 140, so the edges lie at l + 20, 140,
        // 260 and 400.
        int f = t > 0 ? t * int(d / t) : int(d);
        carry += d - f;
        if (t > 0 && carry > t) {
            carry -= t;
            f += t;
        }
        x[j + 1] = x[j] + f;
    }
    // Pins the last edge to the right margin, whatever carry is left over.
    if (n > 0)
        x[n] = l + room;
    return x;
}

int CGridGeometry::FieldLeft(int column, const QString& area, int row, bool byIndex) const
{
    if (IsHeadOrFoot(area)) {
        int l, top, r, b;
        Margins(l, top, r, b);
        const int usable = PageSize().width() - r - l;
        int p = column;
        // Head and foot fields are placed in thousandths of the usable width: 250 of 800 lies 200
        // right of the margin. Without byIndex, column is that position itself; with it, column
        // picks a field of the row, and an unknown field falls back to the left margin.
        if (byIndex) {
            const CIntPairArray* fields = m_layout.Fields(area, row);
            if (!fields || column < 0 || column >= fields->size())
                return l;
            p = (*fields)[column].first;
        }
        return l + int(double(usable) * p / 1000);
    }
    const QList<int> x = ColumnLefts();
    if (column < 0)
        return x.first();
    // A column past the end gives the last edge. The list holds n + 1 edges, so it has one even
    // without columns.
    return x[std::min(column, int(x.size()) - 1)];
}

int CGridGeometry::ColumnLineX(int column, const QString& area, int row) const
{
    // The line runs about half a "T" left of the text: with a width of 8, text at 100 has its line
    // at 97.
    return FieldLeft(column, area, row, true) - (TWidth(area) - 1) / 2;
}

int CGridGeometry::RowTop(int i, const QString& area) const
{
    const CGridLayout& L = m_layout;
    int l, y0, r, b;
    Margins(l, y0, r, b);
    const int sp = RowSpacing();
    const int u = FontHeight(FormArea::kText) + sp;
    const int headTop = y0 + FontHeight(FormArea::kTopic) + 2 * sp;
    const int headingTop = headTop + L.headRows * (FontHeight(FormArea::kHead) + sp);
    const int bodyTop = headingTop + L.headingRows * u;
    switch (AreaOf(area)) {
    case Area::Topic:
        return y0 + sp;
    case Area::Head:
        return headTop + i * (FontHeight(FormArea::kHead) + sp);
    case Area::FormHead:
        return headingTop + i * u;
    case Area::Text:
        // Rows scrolled off the top get positions above bodyTop; with scrollRow 5, row 7 lies two
        // row pitches below it.
        return bodyTop + (i - m_surface.scrollRow) * u;
    case Area::FormFoot:
        // Totals follow the full count of body lines per page, so they keep their place when the
        // body has fewer rows.
        return bodyTop + RowsPerPage() * u + i * u;
    case Area::Foot:
        return bodyTop + RowsPerPage() * u + L.totalsRows * u + i * (FontHeight(kTail) + sp);
    default:
        return 0;
    }
}

int CGridGeometry::RowLineY(int row, const QString& area) const
{
    // The line above a row lies half the spacing over its text. Passing row + 1 gives the lower
    // line of a row, even for the last one of an area.
    return RowTop(row, area) - (RowSpacing() + 1) / 2;
}

QRect CGridGeometry::CellRect(int row, int column, const QString& area) const
{
    const int t = TWidth(area);
    const int left = ColumnLineX(column, area, row) + 1;
    int top = RowLineY(row, area) + 1;
    int width;
    if (IsHeadOrFoot(area)) {
        width = FieldWidth(row, column, area);
    } else {
        const QList<int> x = ColumnLefts();
        const int j = std::clamp(column, 0, int(x.size()) - 1);
        // The right edge comes to lie on the next column's line. With t 8 and edges at 100 and
        // 196, left is 98, width 88 and right 193, which is also 196 - 3. A column past the last
        // edge has width 0.
        width = j + 1 < x.size() ? x[j + 1] - x[j] - TWidth(FormArea::kText) : 0;
    }
    const int right = left + width + t - 1;
    int bottom = RowLineY(row + 1, area);
    const Area a = AreaOf(area);
    // The last head row and the first foot row each give up 2 units on the side facing the table.
    if (a == Area::Head && row == m_layout.headRows - 1)
        bottom -= 2;
    if ((a == Area::Foot || a == Area::Tail) && row == 0)
        top += 2;
    QRect rect;
    rect.setCoords(left, top, right, bottom);
    return rect;
}

int CGridGeometry::FieldWidth(int row, int field, const QString& area) const
{
    const CIntPairArray* fields = m_layout.Fields(area, row);
    // The first number of a field's pair is its position, the second its length in characters. An
    // unknown field or a length below 1 takes no width.
    const int length = fields && field >= 0 && field < fields->size() ? (*fields)[field].second : 0;
    if (length <= 0)
        return 0;
    LogFont font = m_pageSet.Fonts[FontIndex(area)];
    font.lfHeight = FontHeight(area);
    return length * std::max(TWidth(area), m_measurer.TextWidth(QStringLiteral("0"), font));
}

int CGridGeometry::BlankLineColumn(int x, int y) const
{
    const int s = m_surface.scrollRow;
    const int end = s + RowsPerPage();
    const int first = std::max(m_layout.bodyRows, s);
    const int n = m_layout.ColumnCount();
    if (first >= end || n < 1 || y < RowLineY(first, FormArea::kText) || y >= RowLineY(end, FormArea::kText))
        return -1;
    if (x < ColumnLineX(0) || x >= ColumnLineX(n))
        return -1;
    int column = 0;
    while (column + 1 < n && ColumnLineX(column + 1) <= x)
        ++column;
    return column;
}

int CGridGeometry::PageCount() const
{
    const int rows = RowsPerPage();
    // Tested before the row count, so an empty body still makes one page, even where no row would
    // fit.
    if (m_layout.bodyRows < 1)
        return 1;
    if (rows <= 0)
        return 0;
    // Rounds up: at 20 rows per page, 40 rows make 2 pages and 41 make 3.
    return (m_layout.bodyRows - 1) / rows + 1;
}

CGridHit CGridGeometry::HitTest(int x, int y) const
{
    CGridHit hit;
    const int rows = RowsPerPage();
    if (rows <= 0)
        return hit;
    const CGridLayout& L = m_layout;
    const int top = RowLineY(0, FormArea::kHead);
    const int footLine = RowLineY(0, FormArea::kFoot);
    const int bottom = RowLineY(L.footRows, FormArea::kFoot);
    auto inside = [](const QRect& r, int px, int py) {
        // Right and bottom are excluded because CellRect ends on the next ruled line, which is not
        // part of the cell.
        return px >= r.left() && px < r.right() && py >= r.top() && py < r.bottom();
    };
    auto fieldHit = [&](const QString& area, int count) {
        for (int r = 0; r < count; ++r)
            for (int f = 0; f < L.FieldCount(area, r); ++f)
                if (inside(CellRect(r, f, area), x, y)) {
                    hit.row = r;
                    hit.column = f;
                    hit.name = area;
                    return;
                }
    };
    if (y < top || y > std::max(bottom, footLine))
        return hit;
    // A point in the head or foot but between its fields keeps the default OUTCLIENT with row and
    // column 0.
    if (y < RowLineY(0, FormArea::kFormHead)) {
        fieldHit(FormArea::kHead, L.headRows);
        return hit;
    }
    if (y >= footLine) {
        fieldHit(FormArea::kFoot, L.footRows);
        return hit;
    }
    struct Band
    {
        QString area;
        int row;
    };
    QList<Band> bands;
    for (int r = 0; r < L.headingRows; ++r)
        bands.append({FormArea::kFormHead, r});
    const int s = m_surface.scrollRow;
    for (int r = s; r < std::min(L.bodyRows, s + rows); ++r)
        bands.append({FormArea::kText, r});
    for (int r = 0; r < L.totalsRows; ++r)
        bands.append({FormArea::kFormFoot, r});
    const int n = L.ColumnCount();
    for (const Band& band : bands) {
        // The bands are listed from top to bottom, so the first whose lower line is below y holds
        // the point. A point on a line belongs to the row beneath it.
        if (RowLineY(band.row + 1, band.area) <= y)
            continue;
        hit.row = band.row;
        for (int c = 0; c < n; ++c) {
            const QRect r = CellRect(band.row, c, band.area);
            // Past the previous cell but not yet in this one means on the vertical line between
            // them, reported as "H" with the column to its right. Before column 0 it is "L", for
            // all of the space left of the table.
            if (x < r.left()) {
                hit.column = c;
                hit.name = band.area + (c == 0 ? QStringLiteral("L") : QStringLiteral("H"));
                return hit;
            }
            if (x < r.right()) {
                hit.column = c;
                if (y < r.top()) {
                    // Blank lines below the last body row also fall to the first totals row. Only
                    // its ruled line and the unit above it count as "V"; higher points are
                    // outside, though row and column are already filled in.
                    if (band.area == FormArea::kFormFoot && band.row == 0 && y < RowLineY(0, band.area) - 1) {
                        hit.name = QStringLiteral("OUTCLIENT");
                        return hit;
                    }
                    hit.name = band.area + QStringLiteral("V");
                } else {
                    hit.name = band.area;
                }
                return hit;
            }
        }
        // Right of the last column the hit is "H" with column n, one past the last valid index.
        hit.column = n;
        hit.name = band.area + QStringLiteral("H");
        return hit;
    }
    if (L.totalsRows > 0) {
        hit.row = L.totalsRows;
        hit.column = 0;
        hit.name = QStringLiteral("FORMFOOTV");
        return hit;
    }
    // Without totals rows, a point on the blank lines below the last body row ends here.
    hit.name = QStringLiteral("OUTCLIENT");
    return hit;
}
