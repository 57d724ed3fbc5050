/*
 * Shows a form as a grid page and turns keys, mouse and input-method text into cursor moves and
 * edits, which m_grid carries out. InitView() sets up layout, page settings and metrics and must
 * run before the view is used. paintEvent() enters DrawPage(), which fixes one CGridGeometry for
 * the pass; OnDraw() and the methods below it get it from Geometry(). Outside a pass Geometry()
 * measures the screen anew. Page coordinates differ from viewport coordinates only by the
 * horizontal scroll value, because vertical scrolling goes by whole rows.
 */
#include "forms_ui/kv_form_view.h"

#include "forms_ui/form_view_commands.h"
#include "ui/frame/kv_command_table.h"

#include "forms/kv_doc.h"
#include "forms_ui/form_view_commands.h"
#include "forms_ui/grid_line.h"
#include "forms_ui/shaped_text.h"
#include "ui/frame/kv_command_table.h"
#include "ui/frame/status_note.h"
#include "ui/print/qt_grid_metrics.h"
#include "ui/sys/colours.h"
#include "ui/sys/print_scale.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>

namespace {
const QString kTail = QStringLiteral("TAIL");

bool IsFieldArea(const QString& a)
{
    return a == FormArea::kHead || a == FormArea::kFoot;
}
} // namespace

CKvFormView::CKvFormView(QWidget* parent)
    : QAbstractScrollArea(parent),
      m_metrics(std::make_unique<CQtGridMetrics>(m_PageSet, m_layout.fontScale, &CGridGeometry::FontIndex))
{
    // Qt delivers input-method events only to widgets with this attribute; inputMethodEvent()
    // depends on it.
    setAttribute(Qt::WA_InputMethodEnabled);
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Without tracking, Qt reports moves only while a button is held, and the cursor shapes chosen
    // in mouseMoveEvent() for mode 0 would not appear.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(true);
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Window, Qt::white);
    viewport()->setPalette(pal);
}

CKvFormView::~CKvFormView() = default;

// ---- Page model -------------------------------------------------------------

void CKvFormView::InitLayout()
{
    // A sample layout for a view that does not override this method: ten body rows, one row in
    // each other area, five columns and a few fields.
    m_layout.left = 10;
    m_layout.top = 10;
    m_layout.right = 10;
    m_layout.bottom = 20;
    m_layout.linesFromHeadings = true;
    SetAreaCounts(10, 1, 1, 1, 1);
    SetColumnWidths({20, 10, 6, 12, 18});
    SetAreaFields(FormArea::kHead, 0, {{335, 4}, {440, 2}, {520, 2}, {730, 4}, {900, 4}});
    SetAreaFields(FormArea::kFoot, 0, {{200, 4}, {300, 20}});
}

void CKvFormView::GetCellData(int, int, const QString&, QString& text, QString& mask, int& limit, int& limit2, bool)
{
    mask = QStringLiteral("STRING");
    // The placeholder says that the derived class provides no value; it is seen only where
    // GetCellData() is not overridden.
    text = QStringLiteral("派生类无值提供");
    limit = 20;
    limit2 = 0;
}

ColorRef CKvFormView::GetCellTextColor(int, int, const QString& area)
{
    return GetAreaTextColor(area);
}

// Puts the view into its starting state. The order matters: defaults come first so that
// InitLayout() can replace them, then the page settings are loaded, then widths are matched
// between the two, and the scroll ranges come last because they are measured from all of these.
void CKvFormView::InitView()
{
    m_bOverprint = false;
    m_nMouseMode = 0;
    m_nResizeLine = -1;
    CFormGridEditor::CursorState& cur = Cursor();
    cur.editable = cur.modified = cur.extending = false;
    cur.row = cur.column = cur.caret = 0;
    cur.area = FormArea::kText;
    m_layout.hScale = m_layout.vScale = 0.7085;
    m_layout.spacingScale = 0.2;
    m_layout.fontScale = 1.8;
    // The smallest grid, one body row and nothing else, is in place before InitLayout() adds what
    // the form needs.
    SetAreaCounts(1, 0, 0, 0, 0);
    m_strFieldMode = QStringLiteral("0");
    InitLayout();
    LoadCurrentCell();
    if (CDaoDatabase* db = PageSetDatabase())
        m_PageSet.Load(db, m_nTemplateId, m_strFieldMode);
    else
        m_PageSet.SetDefaults();
    SyncColumnWidths();
    // The metrics are reset after the page settings have changed, so that nothing measured under
    // the former ones is used below.
    m_metrics->Reset();
    // From here on resizeEvent() may recompute the scroll ranges; before this the layout is not
    // ready for measuring.
    m_bInitialised = true;
    UpdateScrollSizes(true);
}

void CKvFormView::ReleaseView()
{
    m_layout.widths.clear();
    m_layout.headFields.clear();
    m_layout.footFields.clear();
}

void CKvFormView::SetAreaCounts(int bodyRows, int headingRows, int totalsRows, int headRows, int footRows)
{
    m_layout.SetAreaCounts(bodyRows, headingRows, totalsRows, headRows, footRows);
}

void CKvFormView::SetColumnWidths(const QList<int>& widths)
{
    // An empty list is ignored and the former columns stay.
    if (widths.isEmpty())
        return;
    m_layout.widths = widths;
}

void CKvFormView::SetAreaFields(const QString& area, int row, const CIntPairArray& pairs)
{
    m_layout.SetAreaFields(area, row, pairs);
}

void CKvFormView::SyncColumnWidths()
{
    // Saved widths count only if there are as many as columns. With three columns and saved widths
    // 20, 0 and 8 the layout gets 20, 14 and 8, as a width of zero or less becomes 14. With four
    // columns the saved ones are replaced by the layout's own.
    if (m_PageSet.Widths.size() == m_layout.widths.size()) {
        for (int j = 0; j < m_layout.widths.size(); ++j)
            m_layout.widths[j] = m_PageSet.Widths[j] <= 0 ? 14 : m_PageSet.Widths[j];
    } else {
        m_PageSet.Widths = QList<qint32>(m_layout.widths.begin(), m_layout.widths.end());
    }
}

CGridSurface CKvFormView::ScreenSurface() const
{
    CGridSurface s;
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // The client size is meant without scroll bars, so the width of a visible bar is added back to
    // the viewport; the usual bar sizes are handed over separately.
    s.trueClientWidth = viewport()->width() + (verticalScrollBar()->isVisible() ? verticalScrollBar()->width() : 0);
    s.trueClientHeight =
        viewport()->height() + (horizontalScrollBar()->isVisible() ? horizontalScrollBar()->height() : 0);
    s.vScrollWidth = extent;
    s.hScrollHeight = extent;
    s.scrollRow = verticalScrollBar()->value();
    return s;
}

CGridGeometry CKvFormView::MakeGeometry(const CGridSurface& surface) const
{
    return CGridGeometry(m_layout, m_PageSet, *m_metrics, surface);
}

const CGridGeometry& CKvFormView::Geometry() const
{
    // During a drawing pass everybody shares the pass's geometry, which may describe paper instead
    // of the screen.
    if (m_pPass)
        return *m_pPass;
    // The object is rebuilt in place on each call, so a reference kept from an earlier call is no
    // snapshot. Callers should fetch it again after scrolling or changing the layout.
    m_screenGeometry.emplace(m_layout, m_PageSet, *m_metrics, ScreenSurface());
    return *m_screenGeometry;
}

ColorRef CKvFormView::GetAreaTextColor(const QString& area) const
{
    // The areas share their colours as they share their fonts.
    switch (CGridGeometry::FontIndex(area)) {
    case CPageSet::FontTopic:
        return m_PageSet.TopicColor;
    case CPageSet::FontHead:
        return m_PageSet.HeadColor;
    case CPageSet::FontText:
        return m_PageSet.TextColor;
    default:
        return m_PageSet.TailColor;
    }
}

QFont CKvFormView::GetAreaFont(const QString& area, bool printing) const
{
    return m_metrics->AreaFont(area, printing);
}

int CKvFormView::GetScrollRow() const
{
    return Geometry().Surface().scrollRow;
}

void CKvFormView::UpdateScrollSizes(bool invalidate)
{
    const CGridGeometry& g = Geometry();
    // At least 1, so that a window too low for a single row still gives a usable page step.
    const int perPage = std::max(g.RowsPerPage(), 1);
    QScrollBar* v = verticalScrollBar();
    // The scroll value is the first visible row. With 45 rows and 10 to a page the maximum is 35,
    // which shows rows 35 to 44; if all rows fit it is 0.
    v->setRange(0, std::max(0, m_layout.bodyRows - perPage));
    v->setPageStep(perPage);
    v->setSingleStep(1);
    const int width = g.PageSize().width();
    QScrollBar* h = horizontalScrollBar();
    // The horizontal range is in pixels: a page 1000 wide in a viewport of 800 can move by 200.
    h->setRange(0, std::max(0, width - viewport()->width()));
    h->setPageStep(std::max(viewport()->width() / 4, 1));
    h->setSingleStep(std::max(viewport()->width() * 3 / 4, 1));
    if (invalidate)
        viewport()->update();
}

// ---- Drawing ------------------------------------------------------------------

void CKvFormView::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    // Drawing works in page coordinates; only the horizontal scroll is applied to the painter. The
    // vertical one is contained in the surface as scrollRow.
    p.translate(-horizontalScrollBar()->value(), 0);
    DrawPage(&p, ScreenSurface());
}

void CKvFormView::DrawPage(QPainter* p, const CGridSurface& surface)
{
    CGridGeometry g(m_layout, m_PageSet, *m_metrics, surface);
    g.BeginPass();
    // The former pass is put back afterwards, so a page drawn while another is being drawn does
    // not leave the outer one with the wrong geometry. m_pPass points to a local object and must
    // not stay set after the return.
    CGridGeometry* previous = m_pPass;
    m_pPass = &g;
    OnDraw(p);
    m_pPass = previous;
}

void CKvFormView::OnDraw(QPainter* p)
{
    const CGridGeometry& g = Geometry();
    if (g.RowsPerPage() <= 0)
        return;
    // An overprint on paper leaves out the lines and notes, while the extras and cells are still
    // drawn.
    if (!(g.Printing() && m_bOverprint)) {
        DrawGridLines(p);
        DrawNotes(p);
    }
    DrawPageExtras(p);
    for (int r = 0; r < m_layout.headRows; ++r)
        for (int f = 0; f < m_layout.FieldCount(FormArea::kHead, r); ++f)
            DrawCell(p, r, f, FormArea::kHead);
    DrawBody(p);
    for (int r = 0; r < m_layout.footRows; ++r)
        for (int f = 0; f < m_layout.FieldCount(FormArea::kFoot, r); ++f)
            DrawCell(p, r, f, FormArea::kFoot);
    if (!g.Printing()) {
        // A current cell in a note field is painted here, after the fields, so they cannot cover
        // it. One in the body is painted by DrawBody().
        if (Cursor().area != FormArea::kText)
            PaintEditingCell(p);
        // Mode 2 is a resize drag. The dotted guide stands upright over the table when the hit
        // name ends in H, that is for a column, and lies across it for a row.
        if (m_nMouseMode == 2 && m_nResizeLine >= 0) {
            p->setPen(QPen(Qt::black, 1, Qt::DotLine));
            const int n = m_layout.ColumnCount();
            const int y0 = g.RowLineY(0, FormArea::kFormHead);
            const int y1 = g.RowLineY(0, FormArea::kFoot);
            if (m_strResizeHit.endsWith(u'H'))
                p->drawLine(m_nResizeLine, y0, m_nResizeLine, y1);
            else
                p->drawLine(g.ColumnLineX(0), m_nResizeLine, g.ColumnLineX(n), m_nResizeLine);
        }
    }
}

void CKvFormView::DrawGridLines(QPainter* p)
{
    const CGridGeometry& g = Geometry();
    const int R = g.RowsPerPage();
    if (R <= 0)
        return;
    const int pw = GetPrintScale(p->device());
    const int s = g.Surface().scrollRow;
    const int n = m_layout.ColumnCount();
    const int x0 = g.ColumnLineX(0);
    const int xn = g.ColumnLineX(n);
    p->save();
    p->setPen(QPen(ToQColor(m_PageSet.FormLine), pw, Qt::SolidLine, Qt::FlatCap));
    for (int k = s; k <= s + R; ++k) {
        const int y = g.RowLineY(k, FormArea::kText);
        GridLine::Draw(p, x0, y, xn, y);
    }
    const int headTop = g.RowLineY(0, FormArea::kFormHead);
    const int footLine = g.RowLineY(0, FormArea::kFoot);
    // The column lines run from the headings down to the foot, or only along the body rows,
    // depending on linesFromHeadings.
    const int yFrom = m_layout.linesFromHeadings ? headTop : g.RowLineY(s, FormArea::kText);
    const int yTo = m_layout.linesFromHeadings ? footLine : g.RowLineY(0, FormArea::kFormFoot);
    for (int j = 0; j <= n; ++j) {
        const int x = g.ColumnLineX(j);
        GridLine::Draw(p, x, yFrom, x, yTo);
    }
    GridLine::Draw(p, x0, headTop, xn, headTop);
    GridLine::Draw(p, xn, headTop, xn, footLine);
    GridLine::Draw(p, x0, footLine, xn, footLine);
    // The frame is three line widths thick and set off outward. With pw = 1 and x0 = 40 its left
    // side is centred on 39 and covers pixels 38 to 40; the right side covers xn to xn + 2. The
    // frame thus takes in the outermost grid lines.
    const int fl = x0 - pw;
    const int fr = xn + 1;
    const int ft = headTop - pw;
    const int fb = footLine + 1;
    p->setPen(QPen(ToQColor(m_PageSet.OutBox), 3 * pw, Qt::SolidLine, Qt::FlatCap));
    GridLine::Draw(p, fl, ft, fl, fb);
    GridLine::Draw(p, fr, ft, fr, fb);
    GridLine::Draw(p, fl, ft, fr, ft);
    GridLine::Draw(p, fl, fb, fr, fb);
    p->restore();
}

QRect CKvFormView::SelectionRect() const
{
    const CFormGridEditor::CursorState& cur = Cursor();
    // A selection is a rectangle of body cells; if either end lies in another area there is none.
    if (cur.anchorArea != FormArea::kText || cur.area != FormArea::kText)
        return QRect();
    const CGridGeometry& g = Geometry();
    // The anchor may lie on any side of the cursor, so the ends are sorted first.
    const int r0 = std::min(cur.anchorRow, cur.row);
    const int r1 = std::max(cur.anchorRow, cur.row);
    const int c0 = std::min(cur.anchorColumn, cur.column);
    const int c1 = std::max(cur.anchorColumn, cur.column);
    const int s = g.Surface().scrollRow;
    const int R = g.RowsPerPage();
    const int top = g.RowLineY(std::max(r0, s), FormArea::kText);
    const int bottom = g.RowLineY(std::min(r1 + 1, s + R), FormArea::kText);
    if (bottom <= top)
        return QRect();
    return QRect(QPoint(g.ColumnLineX(c0), top), QPoint(g.ColumnLineX(c1 + 1) - 1, bottom - 1));
}

void CKvFormView::DrawBody(QPainter* p)
{
    const CGridGeometry& g = Geometry();
    const int R = g.RowsPerPage();
    if (R <= 0)
        return;
    const int s = g.Surface().scrollRow;
    const int n = m_layout.ColumnCount();
    const bool several = Cursor().anchorRow != Cursor().row || Cursor().anchorColumn != Cursor().column;
    const QRect sel = SelectionRect();
    int first = 0;
    int last = n;
    if (!g.Printing()) {
        // On the screen only columns near the viewport are drawn. The list of left edges has one
        // more entry than there are columns, so x[j + 1] is the right edge of column j.
        const QList<int> x = g.ColumnLefts();
        const int left = horizontalScrollBar()->value();
        const int right = left + viewport()->width();
        for (int j = 0; j < n; ++j)
            if (x[j + 1] > left) {
                // If the first visible column is one of the last two, drawing starts at column 0
                // instead.
                first = j >= n - 2 ? 0 : j;
                break;
            }
        for (int j = 0; j < std::max(n - 2, 0); ++j)
            if (x[j] > right) {
                last = j;
                break;
            }
        // One more column is drawn on each side. If column 3 is the first visible one, drawing
        // starts at 2; if column 6 is the first one beyond the right edge, last becomes 7 and
        // column 6 is still drawn.
        first = std::max(0, first - 1);
        last = std::min(n, last + 1);
    }
    const int end = std::min(s + R, m_layout.bodyRows);
    // A clip of the caller's would be lost by the cells' own.
    const bool run = !g.Printing() && !p->hasClipping();
    // One save and restore encloses the whole block of cells. The run's state starts fresh for
    // each paint and is active only while these cells are drawn.
    if (run) {
        p->save();
        m_cellRun = CellRun{};
        m_cellRun.active = true;
    }
    for (int k = s; k < end; ++k)
        for (int j = first; j < last; ++j)
            DrawCell(p, k, j, FormArea::kText);
    if (run) {
        m_cellRun.active = false;
        p->restore();
    }
    // Paper shows neither cursor nor selection, so printing ends here, after the lines have been
    // drawn once more over the cells.
    if (g.Printing()) {
        if (!m_bOverprint)
            DrawGridLines(p);
        return;
    }
    if (several && !sel.isEmpty())
        DrawGridLines(p);
    if (Cursor().area == FormArea::kText && Cursor().row >= s && Cursor().row < s + R)
        PaintEditingCell(p);
    if (several && !sel.isEmpty()) {
        p->save();
        // Combining with white by exclusive-or inverts the pixels: black becomes white, red (255,
        // 0, 0) becomes (0, 255, 255). It has to come last, since anything drawn later would not
        // be inverted, and filling the same area twice would undo it.
        p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p->fillRect(sel, Qt::white);
        p->restore();
    }
}

void CKvFormView::DrawAreaText(int row, QPainter* p, const QString& text, const QString& align,
                               const QString& area)
{
    const CGridGeometry& g = Geometry();
    p->save();
    p->setFont(GetAreaFont(area, g.Printing()));
    p->setPen(ToQColor(GetAreaTextColor(area)));
    const int w = m_metrics->TextWidth(text, area, g.Printing());
    const int tw = g.TableWidth();
    int x = g.LeftMargin();
    // With a table 600 wide, a text of 100 and a left margin of 40, MID starts at 290 and LEFT at
    // 40; any other value aligns right, at 540.
    if (align == QLatin1String("MID"))
        x += (tw - w) / 2;
    else if (align != QLatin1String("LEFT"))
        x += tw - w;
    DrawTextLine(p, x, g.RowTop(row, area), g.FontHeight(area), text);
    p->restore();
}

void CKvFormView::DrawTextLine(QPainter* p, int x, int top, int height, const QString& text)
{
    ShapedText::DrawInBandOverGround(p, x, top, height, text);
}

void CKvFormView::DrawBoxWords(QPainter* p, const QRect& box, const QString& words, const QString& align,
                               const QString& area)
{
    const CGridGeometry& g = Geometry();
    // A single backslash starts a new line and a doubled one stands for the character itself. The
    // list starts with one empty line, so empty words still give count = 1 and the division below
    // never meets zero.
    QStringList lines{QString()};
    for (int i = 0; i < words.size(); ++i) {
        if (words[i] == u'\\') {
            if (i + 1 < words.size() && words[i + 1] == u'\\') {
                lines.last() += u'\\';
                ++i;
            } else {
                lines.append(QString());
            }
        } else {
            lines.last() += words[i];
        }
    }
    const int h = g.FontHeight(area);
    const int count = int(lines.size());
    const int boxHeight = box.height();
    // Spare height is spread evenly above and below each line. For a box of 60 and two lines of
    // 20, pad is 20 / 4 = 5 and each band is 30 high. Lines too high for the box get no padding.
    const int pad = count * h <= boxHeight ? (boxHeight - count * h) / (2 * count) : 0;
    p->save();
    p->setFont(GetAreaFont(area, g.Printing()));
    p->setPen(ToQColor(GetAreaTextColor(area)));
    for (int i = 0; i < count; ++i) {
        const int w = m_metrics->TextWidth(lines[i], area, g.Printing());
        int x;
        // With fewer than 5 pixels to spare, or none, the text starts at the left edge whatever
        // the alignment, so its beginning stays readable and the clip cuts its end.
        if (box.width() - w < 5)
            x = box.left();
        else if (align == QLatin1String("LEFT"))
            x = box.left() + 2;
        else if (align == QLatin1String("RIGHT"))
            x = box.left() + box.width() - 2 - w;
        else
            x = box.left() + (box.width() - w) / 2;
        const int bandTop = box.top() + i * (h + 2 * pad);
        const QRect band(box.left(), bandTop, box.width(), h + 2 * pad);
        // Each line is clipped to its own band; the call replaces the clip of the previous line,
        // and the final restore brings back the caller's.
        p->setClipRect(band);
        DrawTextLine(p, x, bandTop, h + 2 * pad, lines[i]);
    }
    p->restore();
}

void CKvFormView::DrawSpanText(QPainter* p, const QString& text, int firstColumn, int firstRow, int lastColumn,
                               int lastRow, const QString& area, const QString& align)
{
    const CGridGeometry& g = Geometry();
    const int left = g.ColumnLineX(firstColumn);
    // The last column and row belong to the span, hence the + 1 to reach their far edges.
    const int right = g.ColumnLineX(lastColumn + 1);
    const int top = g.RowLineY(firstRow, area);
    const int bottom = g.RowLineY(lastRow + 1, area);
    DrawBoxWords(p, QRect(left, top, right - left, bottom - top), text, align, area);
}

void CKvFormView::PaintEditingCell(QPainter* p)
{
    const CGridGeometry& g = Geometry();
    const QString area = Cursor().area;
    const int r = Cursor().row;
    const int c = Cursor().column;
    if (area == FormArea::kText) {
        // Nothing is painted for a cursor scrolled out of sight or past the present rows, columns
        // or fields, which can happen after the layout has shrunk.
        const int s = g.Surface().scrollRow;
        if (r < s || r >= s + g.RowsPerPage() || r >= m_layout.bodyRows || c >= m_layout.ColumnCount())
            return;
    } else if (c >= m_layout.FieldCount(area, r)) {
        return;
    }
    QString text, mask;
    int limit = 0, limit2 = 0;
    GetCellData(r, c, area, text, mask, limit, limit2, false);
    const QRect cell = g.CellRect(r, c, area);
    const QRect box(QPoint(cell.left(), cell.top()), QPoint(cell.right() - 1, cell.bottom() - 1));
    p->save();
    // Nothing is typed into a view that is not edited: its current cell
    // keeps what the view drew for it, as every other cell of its column (a
    // name in place of a code, a number where its column aligns it), and is
    // only framed.
    m_caretRect = QRect();
    if (Cursor().editable)
        PaintTypedText(p, text, cell);
    // PaintTypedText() clips to the box, but drawRect() puts its right and bottom edges one pixel
    // outside it, so they would be missing from the frame.
    p->setClipping(false);
    p->setPen(QPen(ToQColor(m_PageSet.OutBox), 1));
    p->setBrush(Qt::NoBrush);
    p->drawRect(box);
    if (m_bFocus && !m_caretRect.isEmpty())
        p->fillRect(m_caretRect.translated(horizontalScrollBar()->value(), 0), Qt::black);
    p->restore();
}

void CKvFormView::PaintTypedText(QPainter* p, const QString& text, const QRect& cell)
{
    const CGridGeometry& g = Geometry();
    const QString area = Cursor().area;
    const int r = Cursor().row;
    const int c = Cursor().column;
    const int t = g.TWidth(area);
    const int left = g.FieldLeft(c, area, r, true);
    int width;
    if (area == FormArea::kText) {
        const QList<int> x = g.ColumnLefts();
        width = x[c + 1] - x[c] - t;
    } else {
        // The room the field's text has when it is painted: from its left
        // to the edge of its cell, the cell's margin included.
        width = cell.right() - left;
    }
    const int y = g.RowTop(r, area);
    const int h = g.FontHeight(area);
    int& caret = Cursor().caret;
    // The text may have become shorter since the caret was set. The clamped value is written back
    // to the cursor state, so painting also repairs it.
    caret = std::clamp(caret, 0, int(text.size()));
    int offset = 0;
    // Leading characters are dropped until the part up to the caret fits, then trailing ones until
    // the rest fits. With 8 characters of 10 pixels, a width of 50 and the caret at 7, offset
    // becomes 2, characters 2 to 6 are shown and the caret stands at the right end, 50 pixels from
    // left.
    while (offset < caret && m_metrics->TextWidth(text.mid(offset, caret - offset), area, false) > width)
        ++offset;
    QString visible = text.mid(offset);
    while (!visible.isEmpty() && m_metrics->TextWidth(visible, area, false) > width)
        visible.chop(1);
    const QRect box(QPoint(cell.left(), cell.top()), QPoint(cell.right() - 1, cell.bottom() - 1));
    p->fillRect(box, Qt::white);
    p->setFont(GetAreaFont(area, false));
    p->setPen(ToQColor(GetAreaTextColor(area)));
    p->setClipRect(box);
    DrawTextLine(p, left, cell.top(), cell.height() - 1, visible);
    const int caretX = left + m_metrics->TextWidth(visible.left(caret - offset), area, false);
    // Stored in viewport coordinates, because inputMethodQuery() hands it to the input method,
    // which places its window by it.
    m_caretRect = QRect(caretX - horizontalScrollBar()->value(), y, 2, std::max(h, 1));
}

// ---- Navigation -------------------------------------------------------------------

int CKvFormView::TextIndexAt(const QString& text, const QString& area, int distance) const
{
    // Finds how many leading characters fit into the distance. With characters of 10 pixels a
    // distance of 25 gives 2 and one of 9 gives 0, so a click puts the caret before the character
    // it hits.
    int index = 0;
    for (int i = 1; i <= text.size(); ++i) {
        if (m_metrics->TextWidth(text.left(i), area, false) > distance)
            break;
        index = i;
    }
    return index;
}

void CKvFormView::UpdateRow(int row, const QString& area)
{
    if (area != FormArea::kText && !IsFieldArea(area)) {
        viewport()->update();
        return;
    }
    const CGridGeometry& g = Geometry();
    const QRect cell = g.CellRect(row, 0, area);
    // The whole row is repainted across the viewport, with 2 pixels more above and below for the
    // frame around the cell. Other areas repaint everything.
    viewport()->update(QRect(0, cell.top() - 2, viewport()->width(), cell.height() + 4));
}

void CKvFormView::ScrollToRow(int row)
{
    verticalScrollBar()->setValue(row);
}

void CKvFormView::EnsureCellVisible()
{
    const CGridGeometry& g = Geometry();
    const int R = g.RowsPerPage();
    if (R <= 0)
        return;
    const int s = verticalScrollBar()->value();
    const CFormGridEditor::CursorState& cur = Cursor();
    if (cur.area == FormArea::kText && (cur.row < s || cur.row >= s + R)) {
        // The cursor row is placed so that two rows follow it: with R = 10 and row 50 the first
        // row becomes 43 and rows 43 to 52 are shown. With fewer than four rows to a page it
        // becomes the last visible one.
        int first = R < 4 ? cur.row - R + 1 : cur.row - R + 3;
        // The limit at the end keeps the last page full, and the outer max covers a form shorter
        // than a page.
        first = std::max(0, std::min(first, m_layout.bodyRows - R));
        ScrollToRow(first);
    }
    if (cur.area != FormArea::kText && !IsFieldArea(cur.area))
        return;
    QScrollBar* h = horizontalScrollBar();
    if (cur.area == FormArea::kText) {
        // The outermost columns scroll all the way, so the margin beside them comes into view too,
        // not just the cell.
        if (cur.column == m_layout.ColumnCount() - 1 && h->maximum() > 0) {
            h->setValue(h->maximum());
            return;
        }
        if (cur.column == 0 && h->value() > 0) {
            h->setValue(0);
            return;
        }
    }
    // Measured again, since the rows may have been scrolled above.
    const CGridGeometry& g2 = Geometry();
    const QRect cell = g2.CellRect(cur.row, cur.column, cur.area);
    if (cell.left() < h->value()) {
        const int to = cell.left() - (g2.LeftMargin() + g2.TWidth(FormArea::kText));
        if (to >= 0)
            h->setValue(to);
    } else if (cell.right() > h->value() + viewport()->width()) {
        h->setValue(cell.right() - viewport()->width());
    }
}

void CKvFormView::AutoAppendRow()
{
    m_grid.AutoAppendRow();
}

// ---- The grid editor's window hooks ----------------------------------------------

int CKvFormView::GridScrollRow() const
{
    return verticalScrollBar()->value();
}

void CKvFormView::GridScrollToCorner(bool home)
{
    horizontalScrollBar()->setValue(home ? 0 : horizontalScrollBar()->maximum());
    verticalScrollBar()->setValue(home ? 0 : verticalScrollBar()->maximum());
}

void CKvFormView::GridRepaint()
{
    viewport()->update();
}

void CKvFormView::GridSelectionMoved()
{
    // Whether a command is enabled can depend on the selection. Before the table has been built
    // there is nothing to refresh.
    if (m_commands)
        m_commands->Refresh();
}

bool CKvFormView::GridExtendsSelection() const
{
    // A selection grows while the mouse is dragged with mode 1, or while Shift is held.
    return m_nMouseMode == 1 || (QApplication::keyboardModifiers() & Qt::ShiftModifier);
}

int CKvFormView::GridClickedCaret(const QString& text, int row, int column, const QString& area, int x, int)
{
    const int left = Geometry().FieldLeft(column, area, row, true);
    return TextIndexAt(text, area, x - left);
}

void CKvFormView::GridRefusedKey(const QString& note)
{
    KvShowStatusNote(this, note);
}

// ---- Events -------------------------------------------------------------------------

CKvCommandTable& CKvFormView::Commands()
{
    // The table is built on first use and not in the constructor, because AddCommands() is virtual
    // and a call from there would miss the derived classes' commands.
    if (!m_commands) {
        m_commands = new CKvCommandTable(this);
        AddCommands(*m_commands);
    }
    return *m_commands;
}

bool CKvFormView::RunCommand(int id)
{
    return Commands().Execute(id);
}

void CKvFormView::AddCommand(CKvCommandTable& table, int id, std::function<void()> handler,
                             std::function<bool()> enable, std::function<bool()> check)
{
    table.Define(id, FormViewMenus::Text(id), Qt::WidgetShortcut, std::move(handler),
              enable ? std::move(enable) : [] { return true; }, std::move(check));
}

void CKvFormView::keyPressEvent(QKeyEvent* event)
{
    // Shortcuts are tried first, so a key that belongs to a command is not typed into the cell.
    if (HandleShortcut(event))
        return;
    if (!RowFits())
        return;
    m_grid.PressKey(event->key(), event->modifiers(), event->text());
}

void CKvFormView::inputMethodEvent(QInputMethodEvent* event)
{
    // Only committed text is typed; events that carry just a composition in progress change
    // nothing.
    if (!event->commitString().isEmpty())
        TypeText(event->commitString());
    event->accept();
}

QVariant CKvFormView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled:
        return Cursor().editable;
    case Qt::ImCursorRectangle:
        return m_caretRect;
    case Qt::ImCursorPosition:
        return Cursor().caret;
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

QPoint CKvFormView::PagePoint(const QPoint& viewportPoint) const
{
    // Turns a viewport point into the page coordinates HitTest() expects. Only x is shifted, as
    // rows scroll through the geometry.
    return viewportPoint + QPoint(horizontalScrollBar()->value(), 0);
}

static bool IsHeaderHit(const QString& name)
{
    return name == QLatin1String("TEXTL") || name == QLatin1String("FORMHEAD") || name == QLatin1String("FORMHEADL");
}

void CKvFormView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !RowFits())
        return;
    const QPoint pt = PagePoint(event->position().toPoint());
    const CGridHit hit = Geometry().HitTest(pt.x(), pt.y());
    if (IsHeaderHit(hit.name))
        m_grid.SelectHeading(hit.name, hit.row, hit.column, GridExtendsSelection());
    else if (hit.name == FormArea::kText || IsFieldArea(hit.name))
        MoveToCell(hit.row, hit.column, 0, hit.name, pt.x(), pt.y(), true);
    else if (const int column = Geometry().BlankLineColumn(pt.x(), pt.y()); column >= 0 && Cursor().editable)
        m_grid.ClickBelowRows(column);
    // Set after the click has been handled, since GridExtendsSelection() takes mode 1 for a drag
    // and would extend the selection on a plain click. Resize() follows because it turns the mode
    // into 2 when the press was on a movable line.
    m_nMouseMode = 1;
    Resize(QStringLiteral("DOWN"), pt.x(), pt.y());
    setFocus();
}

void CKvFormView::mouseMoveEvent(QMouseEvent* event)
{
    if (!RowFits())
        return;
    const QPoint pt = PagePoint(event->position().toPoint());
    const CGridHit hit = Geometry().HitTest(pt.x(), pt.y());
    // Mode 0 means no button action is under way, so only the cursor shape follows the mouse; mode
    // 2 moves the guide line and mode 1 extends the selection.
    if (m_nMouseMode == 0) {
        Qt::CursorShape shape = Qt::ArrowCursor;
        if (hit.name == QLatin1String("TEXTV") || (hit.name == QLatin1String("FORMFOOTV") && hit.row == 0))
            shape = Qt::SizeVerCursor;
        else if (hit.name == QLatin1String("TEXTH"))
            shape = Qt::SizeHorCursor;
        else if (hit.name == QLatin1String("TEXTL"))
            shape = Qt::PointingHandCursor;
        else if (hit.name == QLatin1String("FORMHEAD"))
            shape = Qt::UpArrowCursor;
        else if (hit.name == QLatin1String("FORMHEADL"))
            shape = Qt::ArrowCursor;
        else if (hit.name == FormArea::kText || IsFieldArea(hit.name))
            shape = Qt::IBeamCursor;
        viewport()->setCursor(shape);
    } else if (m_nMouseMode == 2) {
        Resize(QStringLiteral("MOVE"), pt.x(), pt.y());
    } else if (m_nMouseMode == 1) {
        if (IsHeaderHit(hit.name))
            m_grid.SelectHeading(hit.name, hit.row, hit.column, GridExtendsSelection());
        else if (hit.name == FormArea::kText || IsFieldArea(hit.name))
            MoveToCell(hit.row, hit.column, 0, hit.name, pt.x(), pt.y(), true);
    }
}

void CKvFormView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_nMouseMode == 2) {
        const QPoint pt = PagePoint(event->position().toPoint());
        Resize(QStringLiteral("UP"), pt.x(), pt.y());
    }
    m_nMouseMode = 0;
    // Modes and guide are cleared on every release, so no drag can outlast it.
    m_nResizeLine = -1;
}

// Runs a resize in three phases: DOWN records the line that was hit, MOVE only shifts the guide,
// and UP changes the width or row spacing. A press elsewhere leaves the mode as it was.
void CKvFormView::Resize(const QString& phase, int x, int y)
{
    const CGridGeometry& g = Geometry();
    if (phase == QLatin1String("DOWN")) {
        const CGridHit hit = g.HitTest(x, y);
        if (hit.name != QLatin1String("TEXTH") && hit.name != QLatin1String("TEXTV"))
            return;
        m_resizeStart = QPoint(x, y);
        m_nResizeRow = hit.row;
        m_nResizeCol = hit.column;
        m_strResizeHit = hit.name;
        m_nMouseMode = 2;
    }
    const int n = m_layout.ColumnCount();
    const int x0 = g.ColumnLineX(0);
    const int y0 = g.RowLineY(0, FormArea::kFormHead);
    const int y1 = g.RowLineY(0, FormArea::kFoot);
    x = std::max(x, x0);
    y = std::max(y, y0);
    const int ym = std::min(y, y1);
    const bool column = m_strResizeHit == QLatin1String("TEXTH");
    if (phase != QLatin1String("UP")) {
        m_nResizeLine = column ? x : ym;
        viewport()->update();
        return;
    }
    m_nResizeLine = -1;
    if (column) {
        if (n == 0)
            return;
        const int k = std::clamp(m_nResizeCol - 1, 0, n - 1);
        const int t = std::max(g.TWidth(FormArea::kText), 1);
        if (x != m_resizeStart.x()) {
            // Widths are in units of t pixels. With t = 8, a width of 10 and a drag from 200 to
            // 225, the result is (225 + 80 - 200) / 8 = 13. A drag far to the left stops at 0.
            m_layout.widths[k] = std::max(0, x + t * m_layout.widths[k] - m_resizeStart.x()) / t;
            // The page settings get the same widths, keeping the two lists alike as
            // SyncColumnWidths() left them.
            m_PageSet.Widths = QList<qint32>(m_layout.widths.begin(), m_layout.widths.end());
        }
        UpdateScrollSizes(true);
        return;
    }
    if (ym == m_resizeStart.y())
        return;
    // PageRow is turned into screen pixels by spacingScale. With PageRow 40 and a scale of 0.2 the
    // spacing is 8; dragging down by 5 gives 13 and a new PageRow of 65. The smallest spacing
    // accepted is 3.
    const int lo = int(m_PageSet.PageRow * m_layout.spacingScale);
    int spacing = lo + (ym - m_resizeStart.y());
    if (spacing <= 2)
        spacing = 3;
    m_PageSet.PageRow = int(spacing / m_layout.spacingScale);
    // Cutting to whole numbers can lose a pixel and fall below 3 again; at a scale of 0.2 the
    // value 15 gives exactly 3.
    if (int(m_PageSet.PageRow * m_layout.spacingScale) < 3)
        m_PageSet.PageRow = 15;
    auto screenSpacing = [&] { return int(m_PageSet.PageRow * m_layout.spacingScale); };
    // The spacing shrinks until at least one row fits on the screen, and in the next loop on
    // paper, since drawing stops when RowsPerPage() is 0. Both loops give up at a spacing of 2.
    while (screenSpacing() > 2 && Geometry().RowsPerPage() <= 0)
        --m_PageSet.PageRow;
    CGridSurface paper;
    paper.printing = true;
    while (screenSpacing() > 2 && CGridGeometry(m_layout, m_PageSet, *m_metrics, paper).RowsPerPage() <= 0)
        --m_PageSet.PageRow;
    // If the spacing in pixels ends up unchanged, the scroll position is left alone; otherwise the
    // view goes back to the first row.
    if (screenSpacing() != lo) {
        UpdateScrollSizes(true);
        ScrollToRow(0);
        UpdateScrollSizes(false);
    }
}

void CKvFormView::wheelEvent(QWheelEvent* event)
{
    if (!RowFits())
        return;
    QScrollBar* v = verticalScrollBar();
    // Each wheel event moves by one row, however large its delta; the scroll bar itself keeps the
    // value in range.
    v->setValue(v->value() + (event->angleDelta().y() <= 0 ? 1 : -1));
    event->accept();
}

void CKvFormView::scrollContentsBy(int, int)
{
    // The headings and notes stay in place while the rows change, so the contents cannot be
    // shifted as a block and are painted anew.
    viewport()->update();
}

void CKvFormView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Qt may send resize events before InitView() has run, when there is no finished layout to
    // measure.
    if (m_bInitialised)
        UpdateScrollSizes(true);
}

void CKvFormView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    m_bFocus = true;
    // Enable rules may depend on the focus, so the commands are checked again once it has arrived.
    if (m_commands)
        m_commands->Refresh();
    // Only the current cell shows the focus (its caret).
    UpdateRow(Cursor().row, Cursor().area);
}

void CKvFormView::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    // Cleared before the row is repainted, so that PaintEditingCell() leaves out the caret.
    m_bFocus = false;
    UpdateRow(Cursor().row, Cursor().area);
}
