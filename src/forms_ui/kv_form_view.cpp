#include "forms_ui/kv_form_view.h"

#include "forms_ui/form_view_commands.h"
#include "ui/frame/kv_command_table.h"

#include "core/mask/input_mask.h"
#include "core/mask/masked_paste.h"
#include "core/text/number_text.h"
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
#include <cmath>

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
    setAttribute(Qt::WA_InputMethodEnabled);
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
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
    text = QStringLiteral("派生类无值提供");
    limit = 20;
    limit2 = 0;
}

ColorRef CKvFormView::GetCellTextColor(int, int, const QString& area)
{
    return GetAreaTextColor(area);
}

void CKvFormView::InitView()
{
    m_bOverprint = false;
    m_nMouseMode = 0;
    m_nResizeLine = -1;
    m_bEditable = m_bModified = m_bExtendSel = false;
    m_nCurRow = m_nCurCol = m_nCurCaret = 0;
    m_strCurArea = FormArea::kText;
    m_layout.hScale = m_layout.vScale = 0.7085;
    m_layout.spacingScale = 0.2;
    m_layout.fontScale = 1.8;
    SetAreaCounts(1, 0, 0, 0, 0);
    m_strFieldMode = QStringLiteral("0");
    InitLayout();
    LoadCurrentCell();
    if (CDaoDatabase* db = PageSetDatabase())
        m_PageSet.Load(db, m_nTemplateId, m_strFieldMode);
    else
        m_PageSet.SetDefaults();
    SyncColumnWidths();
    m_metrics->Reset();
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
    if (m_pPass)
        return *m_pPass;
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
    const int perPage = std::max(g.RowsPerPage(), 1);
    QScrollBar* v = verticalScrollBar();
    v->setRange(0, std::max(0, m_layout.bodyRows - perPage));
    v->setPageStep(perPage);
    v->setSingleStep(1);
    const int width = g.PageSize().width();
    QScrollBar* h = horizontalScrollBar();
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
    p.translate(-horizontalScrollBar()->value(), 0);
    DrawPage(&p, ScreenSurface());
}

void CKvFormView::DrawPage(QPainter* p, const CGridSurface& surface)
{
    CGridGeometry g(m_layout, m_PageSet, *m_metrics, surface);
    g.BeginPass();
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
        if (m_strCurArea != FormArea::kText)
            PaintEditingCell(p);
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
    const int yFrom = m_layout.linesFromHeadings ? headTop : g.RowLineY(s, FormArea::kText);
    const int yTo = m_layout.linesFromHeadings ? footLine : g.RowLineY(0, FormArea::kFormFoot);
    for (int j = 0; j <= n; ++j) {
        const int x = g.ColumnLineX(j);
        GridLine::Draw(p, x, yFrom, x, yTo);
    }
    GridLine::Draw(p, x0, headTop, xn, headTop);
    GridLine::Draw(p, xn, headTop, xn, footLine);
    GridLine::Draw(p, x0, footLine, xn, footLine);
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
    if (m_strAnchorArea != FormArea::kText || m_strCurArea != FormArea::kText)
        return QRect();
    const CGridGeometry& g = Geometry();
    const int r0 = std::min(m_nAnchorRow, m_nCurRow);
    const int r1 = std::max(m_nAnchorRow, m_nCurRow);
    const int c0 = std::min(m_nAnchorCol, m_nCurCol);
    const int c1 = std::max(m_nAnchorCol, m_nCurCol);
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
    const bool several = m_nAnchorRow != m_nCurRow || m_nAnchorCol != m_nCurCol;
    const QRect sel = SelectionRect();
    int first = 0;
    int last = n;
    if (!g.Printing()) {
        const QList<int> x = g.ColumnLefts();
        const int left = horizontalScrollBar()->value();
        const int right = left + viewport()->width();
        for (int j = 0; j < n; ++j)
            if (x[j + 1] > left) {
                first = j >= n - 2 ? 0 : j;
                break;
            }
        for (int j = 0; j < std::max(n - 2, 0); ++j)
            if (x[j] > right) {
                last = j;
                break;
            }
        first = std::max(0, first - 1);
        last = std::min(n, last + 1);
    }
    const int end = std::min(s + R, m_layout.bodyRows);
    // A clip of the caller's would be lost by the cells' own.
    const bool run = !g.Printing() && !p->hasClipping();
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
    if (g.Printing()) {
        if (!m_bOverprint)
            DrawGridLines(p);
        return;
    }
    if (several && !sel.isEmpty())
        DrawGridLines(p);
    if (m_strCurArea == FormArea::kText && m_nCurRow >= s && m_nCurRow < s + R)
        PaintEditingCell(p);
    if (several && !sel.isEmpty()) {
        p->save();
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
    const int pad = count * h <= boxHeight ? (boxHeight - count * h) / (2 * count) : 0;
    p->save();
    p->setFont(GetAreaFont(area, g.Printing()));
    p->setPen(ToQColor(GetAreaTextColor(area)));
    for (int i = 0; i < count; ++i) {
        const int w = m_metrics->TextWidth(lines[i], area, g.Printing());
        int x;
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
    const int right = g.ColumnLineX(lastColumn + 1);
    const int top = g.RowLineY(firstRow, area);
    const int bottom = g.RowLineY(lastRow + 1, area);
    DrawBoxWords(p, QRect(left, top, right - left, bottom - top), text, align, area);
}

void CKvFormView::PaintEditingCell(QPainter* p)
{
    const CGridGeometry& g = Geometry();
    const QString area = m_strCurArea;
    const int r = m_nCurRow;
    const int c = m_nCurCol;
    if (area == FormArea::kText) {
        const int s = g.Surface().scrollRow;
        if (r < s || r >= s + g.RowsPerPage() || r >= m_layout.bodyRows || c >= m_layout.ColumnCount())
            return;
    } else if (c >= m_layout.FieldCount(area, r)) {
        return;
    }
    QString text, mask;
    int limit = 0, limit2 = 0;
    GetCellData(r, c, area, text, mask, limit, limit2, false);
    m_strMask = mask;
    m_nLimit = limit;
    m_nLimit2 = limit2;
    const QRect cell = g.CellRect(r, c, area);
    const QRect box(QPoint(cell.left(), cell.top()), QPoint(cell.right() - 1, cell.bottom() - 1));
    p->save();
    // Nothing is typed into a view that is not edited: its current cell
    // keeps what the view drew for it, as every other cell of its column (a
    // name in place of a code, a number where its column aligns it), and is
    // only framed.
    m_caretRect = QRect();
    if (m_bEditable)
        PaintTypedText(p, text, cell);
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
    const QString area = m_strCurArea;
    const int r = m_nCurRow;
    const int c = m_nCurCol;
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
    m_nCurCaret = std::clamp(m_nCurCaret, 0, int(text.size()));
    int offset = 0;
    while (offset < m_nCurCaret && m_metrics->TextWidth(text.mid(offset, m_nCurCaret - offset), area, false) > width)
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
    const int caretX = left + m_metrics->TextWidth(visible.left(m_nCurCaret - offset), area, false);
    m_caretRect = QRect(caretX - horizontalScrollBar()->value(), y, 2, std::max(h, 1));
}

// ---- Navigation -------------------------------------------------------------------

void CKvFormView::LoadCurrentCell()
{
    m_nAnchorRow = m_nEnteredRow = m_nCurRow;
    m_nAnchorCol = m_nEnteredCol = m_nCurCol;
    m_strAnchorArea = m_strEnteredArea = m_strCurArea;
    m_nAnchorCaret = m_nCurCaret;
    QString mask;
    GetCellData(m_nCurRow, m_nCurCol, m_strCurArea, m_strEnteredText, mask, m_nLimit, m_nLimit2, true);
    m_strMask = mask;
}

int CKvFormView::TextIndexAt(const QString& text, const QString& area, int distance) const
{
    int index = 0;
    for (int i = 1; i <= text.size(); ++i) {
        if (m_metrics->TextWidth(text.left(i), area, false) > distance)
            break;
        index = i;
    }
    return index;
}

void CKvFormView::MoveToCell(int row, int column, int caret, const QString& area, int clickX, int clickY,
                             bool resetAnchor)
{
    if (area != FormArea::kText && !IsFieldArea(area))
        return;
    const bool entered = row == m_nEnteredRow && column == m_nEnteredCol && area == m_strEnteredArea;
    // Moving from one cell to another with nothing changed repaints the two
    // rows; a change or a selection of several cells repaints the page.
    const int oldRow = m_nCurRow;
    const QString oldArea = m_strCurArea;
    bool onlyRows = m_nAnchorRow == m_nCurRow && m_nAnchorCol == m_nCurCol && m_strAnchorArea == m_strCurArea;
    if (m_bEditable && !entered) {
        QString text, mask;
        int l1 = 0, l2 = 0;
        GetCellData(m_nEnteredRow, m_nEnteredCol, m_strEnteredArea, text, mask, l1, l2, false);
        onlyRows = onlyRows && text == m_strEnteredText;
        if (text != m_strEnteredText)
            OnCellChanged(text, m_nEnteredRow, m_nEnteredCol, m_strEnteredArea);
        m_nEnteredRow = row;
        m_nEnteredCol = column;
        m_strEnteredArea = area;
        GetCellData(row, column, area, m_strEnteredText, mask, l1, l2, true);
    }
    const bool same = row == m_nCurRow && column == m_nCurCol && area == m_strCurArea;
    if (!same)
        OnLeaveCell(m_nCurRow, m_nCurCol, m_strCurArea);

    QString text, mask;
    int limit = 0, limit2 = 0;
    GetCellData(row, column, area, text, mask, limit, limit2, false);
    m_strMask = mask;
    m_nLimit = limit;
    m_nLimit2 = limit2;
    caret = std::clamp(caret, 0, int(text.size()));
    if (clickX != 0 || clickY != 0) {
        const CGridGeometry& g = Geometry();
        const int left = g.FieldLeft(column, area, row, true);
        caret = TextIndexAt(text, area, clickX - left);
    }
    const bool extending = m_bExtendSel || m_nMouseMode == 1 || (QApplication::keyboardModifiers() & Qt::ShiftModifier);
    if (resetAnchor && !extending) {
        m_nAnchorRow = row;
        m_nAnchorCol = column;
        m_strAnchorArea = area;
        m_nAnchorCaret = caret;
    }
    m_nCurRow = row;
    m_nCurCol = column;
    m_strCurArea = area;
    m_nCurCaret = caret;
    if (!same)
        ShowCellInfo(row, column, area);
    // The window's buttons follow the selection and the undo stacks.
    if (m_commands)
        m_commands->Refresh();
    if (onlyRows && m_nAnchorRow == row && m_nAnchorCol == column && m_strAnchorArea == area) {
        UpdateRow(oldRow, oldArea);
        UpdateRow(row, area);
    } else {
        viewport()->update();
    }
}

void CKvFormView::UpdateRow(int row, const QString& area)
{
    if (area != FormArea::kText && !IsFieldArea(area)) {
        viewport()->update();
        return;
    }
    const CGridGeometry& g = Geometry();
    const QRect cell = g.CellRect(row, 0, area);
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
    if (m_strCurArea == FormArea::kText && (m_nCurRow < s || m_nCurRow >= s + R)) {
        int first = R < 4 ? m_nCurRow - R + 1 : m_nCurRow - R + 3;
        first = std::max(0, std::min(first, m_layout.bodyRows - R));
        ScrollToRow(first);
    }
    if (m_strCurArea != FormArea::kText && !IsFieldArea(m_strCurArea))
        return;
    QScrollBar* h = horizontalScrollBar();
    if (m_strCurArea == FormArea::kText) {
        if (m_nCurCol == m_layout.ColumnCount() - 1 && h->maximum() > 0) {
            h->setValue(h->maximum());
            return;
        }
        if (m_nCurCol == 0 && h->value() > 0) {
            h->setValue(0);
            return;
        }
    }
    const CGridGeometry& g2 = Geometry();
    const QRect cell = g2.CellRect(m_nCurRow, m_nCurCol, m_strCurArea);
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
    if (!CanAutoAppendRow() || !m_bEditable)
        return;
    bool used = false;
    for (int c = 0; c < m_layout.ColumnCount() && !used; ++c) {
        QString text, mask;
        int l1 = 0, l2 = 0;
        GetCellData(m_nCurRow, c, FormArea::kText, text, mask, l1, l2, false);
        if (mask.contains(QLatin1String("NUMBER")))
            used = std::fabs(TextToDouble(text)) > 0.0000001;
        else if (mask.contains(QLatin1String("CLASSNOSTRING")) || mask.contains(QLatin1String("STRING")))
            used = !text.isEmpty();
    }
    if (!used)
        return;
    AppendRows(1);
    m_layout.bodyRows += 1;
    UpdateScrollSizes(false);
}

void CKvFormView::NextField(bool enter)
{
    const int last = m_strCurArea == FormArea::kText ? m_layout.ColumnCount() - 1
                                                      : m_layout.FieldCount(m_strCurArea, m_nCurRow) - 1;
    if (m_nCurCol < last) {
        MoveToCell(m_nCurRow, m_nCurCol + 1, 0, m_strCurArea, 0, 0, true);
        return;
    }
    if (!enter)
        return;
    MoveToCell(m_nCurRow, 0, 0, m_strCurArea, 0, 0, true);
    MoveDown();
}

void CKvFormView::PreviousField()
{
    if (m_nCurCol > 0)
        MoveToCell(m_nCurRow, m_nCurCol - 1, 0, m_strCurArea, 0, 0, true);
}

void CKvFormView::MoveUp()
{
    const int caret = m_nCurCaret;
    const int R = Geometry().RowsPerPage();
    if (m_strCurArea == FormArea::kText) {
        if (m_nCurRow > 0) {
            if (m_nCurRow == verticalScrollBar()->value())
                ScrollToRow(m_nCurRow - 1);
            MoveToCell(m_nCurRow - 1, m_nCurCol, caret, FormArea::kText, 0, 0, true);
            return;
        }
        for (int r = m_layout.headRows - 1; r >= 0; --r)
            if (HasFieldsIn(FormArea::kHead, r)) {
                MoveToCell(r, std::min(m_nCurCol, m_layout.FieldCount(FormArea::kHead, r) - 1), caret,
                           FormArea::kHead, 0, 0, true);
                return;
            }
        return;
    }
    for (int r = m_nCurRow - 1; r >= 0; --r)
        if (HasFieldsIn(m_strCurArea, r)) {
            MoveToCell(r, std::min(m_nCurCol, m_layout.FieldCount(m_strCurArea, r) - 1), caret, m_strCurArea, 0, 0,
                       true);
            return;
        }
    if (m_strCurArea == FormArea::kFoot) {
        const int s = verticalScrollBar()->value();
        const int row = std::min(s + R, m_layout.bodyRows) - 1;
        MoveToCell(row, std::min(m_nCurCol, m_layout.ColumnCount() - 1), caret, FormArea::kText, 0, 0, true);
    }
}

void CKvFormView::MoveDown()
{
    const int caret = m_nCurCaret;
    const int R = Geometry().RowsPerPage();
    const int s = verticalScrollBar()->value();
    if (m_strCurArea == FormArea::kText) {
        if (m_nCurRow == m_layout.bodyRows - 1)
            AutoAppendRow();
        if (m_nCurRow + 1 < m_layout.bodyRows) {
            if (m_nCurRow + 1 >= s + R)
                ScrollToRow(s + 1);
            MoveToCell(m_nCurRow + 1, m_nCurCol, caret, FormArea::kText, 0, 0, true);
            return;
        }
        for (int r = 0; r < m_layout.footRows; ++r)
            if (HasFieldsIn(FormArea::kFoot, r)) {
                MoveToCell(r, std::min(m_nCurCol, m_layout.FieldCount(FormArea::kFoot, r) - 1), caret,
                           FormArea::kFoot, 0, 0, true);
                return;
            }
        return;
    }
    const int rows = m_strCurArea == FormArea::kHead ? m_layout.headRows : m_layout.footRows;
    for (int r = m_nCurRow + 1; r < rows; ++r)
        if (HasFieldsIn(m_strCurArea, r)) {
            MoveToCell(r, std::min(m_nCurCol, m_layout.FieldCount(m_strCurArea, r) - 1), caret, m_strCurArea, 0, 0,
                       true);
            return;
        }
    if (m_strCurArea == FormArea::kHead)
        MoveToCell(s, std::min(m_nCurCol, m_layout.ColumnCount() - 1), caret, FormArea::kText, 0, 0, true);
}

// ---- Editing ------------------------------------------------------------------------

bool CKvFormView::BeginCellInput()
{
    if (m_nAnchorRow != m_nCurRow || m_nAnchorCol != m_nCurCol || m_strAnchorArea != m_strCurArea) {
        EnsureCellVisible();
        return false;
    }
    if (m_nAnchorCaret != m_nCurCaret)
        DeleteInCell();
    return true;
}

void CKvFormView::TypeText(const QString& input)
{
    if (!m_bEditable || !RowFits() || !IsCellEditable(m_nCurRow, m_nCurCol, m_strCurArea))
        return;
    QString typed;
    for (QChar ch : input)
        if (ch.unicode() >= 128 || ch.isPrint())
            typed += ch;
    if (typed.isEmpty())
        return;
    if (!BeginCellInput())
        return;
    QString text, mask;
    int limit = 0, limit2 = 0;
    GetCellData(m_nCurRow, m_nCurCol, m_strCurArea, text, mask, limit, limit2, false);
    const int caret = std::clamp(m_nCurCaret, 0, int(text.size()));
    const CFormUndoRecord before = NoteUndo();
    if (mask.contains(QLatin1String("NUMBER")))
        typed.replace(QStringLiteral("。"), QStringLiteral("."));
    if (!IsValidInput(typed, text, caret, mask, limit, limit2)) {
        KvShowStatusNote(this, MaskedPaste::RefusedKeyNote(typed, text, caret, mask, limit2));
        return;
    }
    const QString changed = text.left(caret) + typed + text.mid(caret);
    m_nAnchorCaret = caret + int(typed.size());
    SetCellData(m_nCurRow, m_nCurCol, m_strCurArea, changed);
    MoveToCell(m_nCurRow, m_nCurCol, caret + int(typed.size()), m_strCurArea, 0, 0, false);
    EnsureCellVisible();
    m_bModified = true;
    PushUndo(before);
}

void CKvFormView::DeleteChar(bool backspace)
{
    if (!m_bEditable || !IsCellEditable(m_nCurRow, m_nCurCol, m_strCurArea))
        return;
    QString text, mask;
    int limit = 0, limit2 = 0;
    GetCellData(m_nCurRow, m_nCurCol, m_strCurArea, text, mask, limit, limit2, false);
    int caret = std::clamp(m_nCurCaret, 0, int(text.size()));
    const CFormUndoRecord before = NoteUndo();
    if (backspace) {
        if (caret == 0)
            return;
        text.remove(--caret, 1);
    } else {
        if (caret >= text.size())
            return;
        text.remove(caret, 1);
    }
    SetCellData(m_nCurRow, m_nCurCol, m_strCurArea, text);
    m_nAnchorCaret = caret;
    MoveToCell(m_nCurRow, m_nCurCol, caret, m_strCurArea, 0, 0, false);
    m_bModified = true;
    PushUndo(before);
}

// ---- Events -------------------------------------------------------------------------

CKvCommandTable& CKvFormView::Commands()
{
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
    if (HandleShortcut(event))
        return;
    if (!RowFits())
        return;
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int R = Geometry().RowsPerPage();
    switch (event->key()) {
    case Qt::Key_Backspace:
        DeleteChar(true);
        break;
    case Qt::Key_Delete:
        DeleteChar(false);
        break;
    case Qt::Key_Backtab:
        PreviousField();
        break;
    case Qt::Key_Tab:
        if (mods & Qt::ShiftModifier)
            PreviousField();
        else
            NextField(false);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        NextField(true);
        break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (m_strCurArea == FormArea::kText) {
            const bool up = event->key() == Qt::Key_PageUp;
            QScrollBar* v = verticalScrollBar();
            v->setValue(v->value() + (up ? -R : R));
            const int row = up ? std::max(m_nCurRow - R, 0) : std::min(m_nCurRow + R, m_layout.bodyRows - 1);
            MoveToCell(row, m_nCurCol, m_nCurCaret, FormArea::kText, 0, 0, true);
        }
        break;
    case Qt::Key_Home:
    case Qt::Key_End: {
        const bool home = event->key() == Qt::Key_Home;
        if (mods & Qt::ControlModifier) {
            horizontalScrollBar()->setValue(home ? 0 : horizontalScrollBar()->maximum());
            verticalScrollBar()->setValue(home ? 0 : verticalScrollBar()->maximum());
            if (home)
                MoveToCell(0, 0, 0, FormArea::kText, 0, 0, true);
            else
                MoveToCell(m_layout.bodyRows - 1, m_layout.ColumnCount() - 1, 0, FormArea::kText, 0, 0, true);
        } else if (!m_bEditable) {
            const int last = m_strCurArea == FormArea::kText ? m_layout.ColumnCount() - 1
                                                              : m_layout.FieldCount(m_strCurArea, m_nCurRow) - 1;
            MoveToCell(m_nCurRow, home ? 0 : last, 0, m_strCurArea, 0, 0, true);
        } else {
            QString text, mask;
            int l1 = 0, l2 = 0;
            GetCellData(m_nCurRow, m_nCurCol, m_strCurArea, text, mask, l1, l2, false);
            MoveToCell(m_nCurRow, m_nCurCol, home ? 0 : int(text.size()), m_strCurArea, 0, 0, true);
        }
        break;
    }
    case Qt::Key_Left:
        if (m_bEditable && m_nCurCaret > 0)
            MoveToCell(m_nCurRow, m_nCurCol, m_nCurCaret - 1, m_strCurArea, 0, 0, true);
        else
            PreviousField();
        break;
    case Qt::Key_Right: {
        QString text, mask;
        int l1 = 0, l2 = 0;
        GetCellData(m_nCurRow, m_nCurCol, m_strCurArea, text, mask, l1, l2, false);
        if (m_bEditable && m_nCurCaret < text.size())
            MoveToCell(m_nCurRow, m_nCurCol, m_nCurCaret + 1, m_strCurArea, 0, 0, true);
        else
            NextField(false);
        break;
    }
    case Qt::Key_Up:
        MoveUp();
        break;
    case Qt::Key_Down:
        MoveDown();
        break;
    default:
        if (!event->text().isEmpty() && !(mods & (Qt::ControlModifier | Qt::AltModifier)))
            TypeText(event->text());
        return;
    }
    EnsureCellVisible();
}

void CKvFormView::inputMethodEvent(QInputMethodEvent* event)
{
    if (!event->commitString().isEmpty())
        TypeText(event->commitString());
    event->accept();
}

QVariant CKvFormView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled:
        return m_bEditable;
    case Qt::ImCursorRectangle:
        return m_caretRect;
    case Qt::ImCursorPosition:
        return m_nCurCaret;
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

QPoint CKvFormView::PagePoint(const QPoint& viewportPoint) const
{
    return viewportPoint + QPoint(horizontalScrollBar()->value(), 0);
}

void CKvFormView::HeaderSelect(const CGridHit& hit)
{
    int r1, c1, r2, c2;
    const int lastRow = m_layout.bodyRows - 1;
    const int lastCol = m_layout.ColumnCount() - 1;
    if (hit.name == QLatin1String("TEXTL")) {
        r1 = hit.row, c1 = lastCol, r2 = hit.row, c2 = 0;
    } else if (hit.name == QLatin1String("FORMHEAD")) {
        r1 = lastRow, c1 = hit.column, r2 = 0, c2 = hit.column;
    } else {
        r1 = lastRow, c1 = lastCol, r2 = 0, c2 = 0;
    }
    if (m_nMouseMode != 1 && !(QApplication::keyboardModifiers() & Qt::ShiftModifier))
        MoveToCell(r1, c1, 0, FormArea::kText, 0, 0, true);
    m_bExtendSel = true;
    MoveToCell(r2, c2, 0, FormArea::kText, 0, 0, true);
    EnsureCellVisible();
    m_bExtendSel = false;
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
        HeaderSelect(hit);
    else if (hit.name == FormArea::kText || IsFieldArea(hit.name))
        MoveToCell(hit.row, hit.column, 0, hit.name, pt.x(), pt.y(), true);
    else if (const int column = Geometry().BlankLineColumn(pt.x(), pt.y()); column >= 0 && m_bEditable)
        ClickBelowRows(column);
    m_nMouseMode = 1;
    Resize(QStringLiteral("DOWN"), pt.x(), pt.y());
    setFocus();
}

void CKvFormView::ClickBelowRows(int column)
{
    // The next keys are meant for a new line, not for the cell being left:
    // the click goes to the last row when it is blank, else to a row
    // appended after it, as Down from the last row does.
    const int last = m_layout.bodyRows - 1;
    MoveToCell(last, column, 0, FormArea::kText, 0, 0, true);
    AutoAppendRow();
    if (m_layout.bodyRows > last + 1)
        MoveToCell(last + 1, column, 0, FormArea::kText, 0, 0, true);
    EnsureCellVisible();
}

void CKvFormView::mouseMoveEvent(QMouseEvent* event)
{
    if (!RowFits())
        return;
    const QPoint pt = PagePoint(event->position().toPoint());
    const CGridHit hit = Geometry().HitTest(pt.x(), pt.y());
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
            HeaderSelect(hit);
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
    m_nResizeLine = -1;
}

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
            m_layout.widths[k] = std::max(0, x + t * m_layout.widths[k] - m_resizeStart.x()) / t;
            m_PageSet.Widths = QList<qint32>(m_layout.widths.begin(), m_layout.widths.end());
        }
        UpdateScrollSizes(true);
        return;
    }
    if (ym == m_resizeStart.y())
        return;
    const int lo = int(m_PageSet.PageRow * m_layout.spacingScale);
    int spacing = lo + (ym - m_resizeStart.y());
    if (spacing <= 2)
        spacing = 3;
    m_PageSet.PageRow = int(spacing / m_layout.spacingScale);
    if (int(m_PageSet.PageRow * m_layout.spacingScale) < 3)
        m_PageSet.PageRow = 15;
    auto screenSpacing = [&] { return int(m_PageSet.PageRow * m_layout.spacingScale); };
    while (screenSpacing() > 2 && Geometry().RowsPerPage() <= 0)
        --m_PageSet.PageRow;
    CGridSurface paper;
    paper.printing = true;
    while (screenSpacing() > 2 && CGridGeometry(m_layout, m_PageSet, *m_metrics, paper).RowsPerPage() <= 0)
        --m_PageSet.PageRow;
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
    v->setValue(v->value() + (event->angleDelta().y() <= 0 ? 1 : -1));
    event->accept();
}

void CKvFormView::scrollContentsBy(int, int)
{
    viewport()->update();
}

void CKvFormView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    if (m_bInitialised)
        UpdateScrollSizes(true);
}

void CKvFormView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    m_bFocus = true;
    if (m_commands)
        m_commands->Refresh();
    // Only the current cell shows the focus (its caret).
    UpdateRow(m_nCurRow, m_strCurArea);
}

void CKvFormView::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    m_bFocus = false;
    UpdateRow(m_nCurRow, m_strCurArea);
}
