/*
 * Turns the Qt events of one pane into calls on the editor, and paints the pane from the editor's
 * state. The editor holds the first row and column of each split, and the scroll bars are set from
 * those. Geometry is built afresh from the split place and viewport size whenever it is needed,
 * and it converts between client and logical coordinates. The pane itself keeps the mouse state,
 * the two timers and the caret's blink phase.
 */
#include "report/editor_ui/kvar_view.h"

#include "core/session/command_ids.h"
#include "report/editor/kvar_editor.h"
#include "report/editor/kvar_screen_painter.h"
#include "report/editor_ui/kvar_child_frm.h"
#include "report/editor_ui/kvar_qt_canvas.h"
#include "report/engine/kvar_doc.h"
#include "ui/frame/kv_command_table.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

constexpr int kAutoScrollMs = 100;
constexpr int kCaretBlinkMs = 500;

// The rowBorder flag counts only for the two border kinds; a hidden border gets a split cursor, so
// it can be told from a visible one.
Qt::CursorShape CursorOf(int kind, bool rowBorder)
{
    switch (kind) {
    case kHitHeader:
    case kHitCell: return Qt::CrossCursor;
    case kHitBorder: return rowBorder ? Qt::SizeVerCursor : Qt::SizeHorCursor;
    case kHitHiddenBorder: return rowBorder ? Qt::SplitVCursor : Qt::SplitHCursor;
    case kHitCurrentCell: return Qt::IBeamCursor;
    default: return Qt::ArrowCursor;
    }
}

} // namespace

CKvarView::CKvarView(CKvarChildFrm& frame, CKvarEditor& editor, int splitRow, int splitColumn, QWidget* parent)
    : QAbstractScrollArea(parent), m_frame(frame), m_editor(editor), m_splitRow(splitRow), m_splitColumn(splitColumn),
      m_mouse(editor)
{
    setObjectName(QStringLiteral("reportPane%1%2").arg(splitRow).arg(splitColumn));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setMinimumSize(1, 1);
    // Moves must arrive with no button down too, or the hover cursor in mouseMoveEvent would not
    // follow the mouse.
    viewport()->setMouseTracking(true);
    // Qt no longer clears the background before a paint, so paintEvent has to cover the whole
    // exposed area.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Bars that stay shown keep the viewport's size independent of their ranges; a bar coming or
    // going would cause a resize and another sync.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this, [this](int a) { OnScrollAction(false, a); });
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this](int a) { OnScrollAction(true, a); });
    m_autoScroll.setInterval(kAutoScrollMs);
    connect(&m_autoScroll, &QTimer::timeout, this, [this] {
        // A drag can end without a mouse release here, so the timer switches itself off once
        // nothing is captured.
        if (!m_mouse.IsCaptured()) {
            m_autoScroll.stop();
            return;
        }
        m_mouse.Tick(Place(), viewport()->size());
    });
    m_caretBlink.setInterval(kCaretBlinkMs);
    connect(&m_caretBlink, &QTimer::timeout, this, [this] {
        m_caretOn = !m_caretOn;
        RedrawCaret();
    });
}

KvarPanePlace CKvarView::Place() const
{
    KvarPanePlace place;
    place.splitRow = m_splitRow;
    place.splitColumn = m_splitColumn;
    // The column split count is asked from the frame on each call, while this pane's own split
    // indexes are set once at construction.
    place.splitColumns = m_frame.SplitColumns();
    return place;
}

CKvarPaneGeometry CKvarView::Geometry() const
{
    return m_editor.Pane(Place(), viewport()->size());
}

QPoint CKvarView::Logical(QPoint client) const
{
    return Geometry().ToLogical(client);
}

void CKvarView::SyncScrollBars()
{
    const CKvarData& sheet = m_editor.Doc().Sheet();
    const CKvarPaneGeometry pane = Geometry();
    // While this is set, OnScrollAction ignores the bars, so values written here are not taken for
    // the user's scrolling.
    m_syncing = true;
    const auto sync = [](QScrollBar* bar, int count, int first, const CKvarAxis& axis, int visible) {
        const int start = axis.Start(first);
        // The page step is the number of columns or rows in view, which sizes the thumb. With
        // first 5 and an index after the visible end of 12 it is 7; a pane too small for one still
        // gives 1.
        const int shown = std::max(axis.IndexAfter(start + visible, first) - first, 1);
        // The last column or row may become the first one shown: 20 rows give a range of 0 to 19,
        // and an empty sheet gives 0 to 0.
        bar->setRange(0, std::max(count - 1, 0));
        bar->setPageStep(shown);
        bar->setSingleStep(1);
        // The value goes in after the range, because Qt clamps it to the range in force.
        bar->setValue(first);
    };
    sync(horizontalScrollBar(), sheet.nColNum, pane.FirstColumn(), pane.Columns(), pane.VisibleWidth());
    sync(verticalScrollBar(), sheet.nRowNum, pane.FirstRow(), pane.Rows(), pane.VisibleHeight());
    m_syncing = false;
}

void CKvarView::OnScrollAction(bool vertical, int action)
{
    if (m_syncing || m_editor.IsEmpty())
        return;
    QScrollBar* bar = vertical ? verticalScrollBar() : horizontalScrollBar();
    const CKvarPaneGeometry pane = Geometry();
    KvarScrollCode code = KvarScrollCode::Thumb;
    int position = 0;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: code = KvarScrollCode::LineForward; break;
    case QAbstractSlider::SliderSingleStepSub: code = KvarScrollCode::LineBack; break;
    case QAbstractSlider::SliderPageStepAdd: code = KvarScrollCode::PageForward; break;
    case QAbstractSlider::SliderPageStepSub: code = KvarScrollCode::PageBack; break;
    case QAbstractSlider::SliderToMinimum: code = KvarScrollCode::First; break;
    case QAbstractSlider::SliderToMaximum: code = KvarScrollCode::Last; break;
    case QAbstractSlider::SliderMove: {
        const CKvarAxis& axis = vertical ? pane.Rows() : pane.Columns();
        // The bar counts rows or columns but the editor takes a distance along the axis, so the
        // dragged index is turned into its start. Only this action carries a position; the others
        // pass 0.
        position = axis.Start(bar->sliderPosition());
        break;
    }
    default: return;
    }
    if (vertical)
        m_editor.ScrollVert(pane, code, position);
    else
        m_editor.ScrollHorz(pane, code, position);
    // Qt raises this signal before it takes over the slider's value. Writing the editor's
    // resulting first row or column back now makes the bar settle where the sheet really went.
    bar->setSliderPosition(vertical ? m_editor.FirstRow(m_splitRow) : m_editor.FirstColumn(m_splitColumn));
}

void CKvarView::scrollContentsBy(int, int)
{
    // The panes scroll by the editor's first rows and columns; every change
    // repaints them.
}

// Repaints the rectangle around a cell. For a spanned cell, the first and last cells of the span
// are united with it, and their bounding rectangle covers everything between them.
void CKvarView::RedrawCell(int column, int row)
{
    const CKvarPaneGeometry pane = Geometry();
    CKvarCellFormat format;
    QRect rect = pane.CellRect(column, row);
    const CKvarData& sheet = m_editor.Doc().Sheet();
    // Only a cell inside the sheet has its format looked up; for other indexes the plain rectangle
    // is repainted.
    if (column >= 0 && row >= 0 && column < sheet.nColNum && row < sheet.nRowNum) {
        m_editor.Doc().GetCellFormat(column, row, &format);
        format = CKvarCellPainter::DrawnFormat(sheet, column, row, format);
        if (CKvarCellPainter::IsHorizontalSpan(format) || CKvarCellPainter::IsVerticalSpan(format)) {
            // A direction without a span keeps the cell's own index. Cell (4, 2) in a horizontal
            // span over columns 3 to 5 gives first (3, 2) and last (5, 2).
            const KvarPair first{CKvarCellPainter::IsHorizontalSpan(format) ? format.spanStart.first : column,
                                 CKvarCellPainter::IsVerticalSpan(format) ? format.spanStart.second : row};
            const KvarPair last{CKvarCellPainter::IsHorizontalSpan(format) ? format.spanEnd.first : column,
                                CKvarCellPainter::IsVerticalSpan(format) ? format.spanEnd.second : row};
            rect = rect.united(pane.CellRect(first.first, first.second)).united(pane.CellRect(last.first, last.second));
        }
    }
    // The lines straddle the grid: the neighbours' edges are repainted too.
    viewport()->update(pane.ToClient(rect.adjusted(-3, -3, 4, 4)));
}

void CKvarView::RedrawCaret()
{
    // An empty rectangle means there is no caret to repaint in this pane. The same test guards the
    // drawing in paintEvent.
    const QRect caret = m_editor.CaretInPane(Geometry());
    if (!caret.isEmpty())
        viewport()->update(Geometry().ToClient(caret.adjusted(-1, -1, 1, 1)));
}

void CKvarView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const CKvarPaneGeometry pane = Geometry();
    const QPoint scroll = pane.ScrollPosition();
    // From here on everything is drawn in logical coordinates, so the exposed rectangle is shifted
    // the other way. With a scroll of 300 down, client y 20 is logical y 320 and lands at 20
    // again.
    painter.translate(-scroll);
    CKvarQtCanvas canvas(painter);
    CKvarScreenPainter screen(m_editor.Doc(), pane, canvas);
    screen.Paint(event->rect().translated(scroll), true);
    // The caret goes over the finished sheet, and only in the pane that has the focus, during the
    // lit half of the blink.
    if (hasFocus() && m_caretOn && !m_editor.IsReadOnly()) {
        const QRect caret = m_editor.CaretInPane(pane);
        if (!caret.isEmpty())
            painter.fillRect(caret, Qt::black);
    }
    const KvarTrackLine& line = m_editor.TrackLine();
    // The editor has one tracking line for all panes. A row border shows in panes of its split
    // row, a column border in panes of its split column.
    if (line.active && line.split == (line.rowBorder ? m_splitRow : m_splitColumn)) {
        // XOR with white inverts the pixels below, so the line shows black on white and white on
        // black. It comes last, as the mode stays set on the painter.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        const QRect client(scroll, viewport()->size());
        if (line.rowBorder)
            painter.fillRect(QRect(client.x(), line.position, client.width(), 1), Qt::white);
        else
            painter.fillRect(QRect(line.position, client.y(), 1, client.height()), Qt::white);
    }
}

void CKvarView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new size changes how many rows and columns fit, and with them the page steps.
    SyncScrollBars();
}

void CKvarView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    // Taking the focus first lets focusInEvent make this pane active and set the current cell
    // before the press acts on it.
    setFocus(Qt::MouseFocusReason);
    const Qt::KeyboardModifiers keys = event->modifiers();
    if (m_mouse.Press(Place(), viewport()->size(), Logical(event->position().toPoint()), keys & Qt::ShiftModifier,
                      keys & Qt::ControlModifier))
        m_autoScroll.start();
    // The caret shows at once after a click instead of waiting for the next blink.
    m_caretOn = true;
}

void CKvarView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = Logical(event->position().toPoint());
    // During a drag the move belongs to the drag alone; the cursor keeps its shape.
    if (m_mouse.IsCaptured()) {
        m_mouse.Move(Place(), viewport()->size(), point);
        return;
    }
    const int kind = m_mouse.Hover(Place(), viewport()->size(), point);
    // Only a border hit needs the second test, which tells a row border from a column border.
    const bool rowBorder =
        kind == kHitBorder || kind == kHitHiddenBorder ? KvarHitTest::Header(Geometry(), point).rowBorder : false;
    viewport()->setCursor(CursorOf(kind, rowBorder));
}

void CKvarView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_autoScroll.stop();
    m_mouse.Release(Place(), viewport()->size());
}

void CKvarView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click does nothing: it acts as one click.
    event->accept();
}

void CKvarView::wheelEvent(QWheelEvent* event)
{
    if (!m_editor.IsEmpty()) {
        const int delta = event->angleDelta().y();
        // One event scrolls one line whatever the size of its delta: 120 and 240 both move back by
        // one.
        if (delta != 0)
            m_editor.ScrollVert(Geometry(), delta > 0 ? KvarScrollCode::LineBack : KvarScrollCode::LineForward);
    }
    // Accepted even when nothing scrolled, so the wheel does not pass on to a parent widget.
    event->accept();
}

// Drops a drag without the release step. Losing the focus and opening the menu both need this,
// since the button's release may then never reach the pane.
void CKvarView::StopDrag()
{
    m_autoScroll.stop();
    m_mouse.Cancel();
}

void CKvarView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    m_frame.SetActivePane(this);
    m_caretOn = true;
    if (!m_editor.IsReadOnly())
        m_caretBlink.start();
    // The current cell stays the same, but the editor is handed it again with the geometry of the
    // pane now in use.
    m_editor.SetCurrentCell(Geometry(), m_editor.Doc().Sheet().ptCurCell, 1);
    RedrawCaret();
}

void CKvarView::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    StopDrag();
    m_caretBlink.stop();
    // The caret is drawn only with the focus, so a repaint is needed to remove it.
    viewport()->update();
}

QMenu* CKvarView::MakeContextMenu()
{
    CKvCommandTable& commands = m_frame.Commands();
    // The enabled states are read just below, so the rules must be brought up to date first.
    commands.Refresh();
    auto* menu = new QMenu(this);
    // Every item follows its command's rule: one greyed there would do
    // nothing here (the dialogs' items on a read-only report).
    const auto command = [&](int id, const QString& text) {
        QAction* a = menu->addAction(text);
        a->setEnabled(commands.IsEnabled(id));
        // This runs after the function has returned: the id is held by copy, and the reference
        // leads to the frame's own command table.
        connect(a, &QAction::triggered, this, [&commands, id] { commands.Execute(id); });
    };
    command(CommandId::EditUndo, QStringLiteral("撤消(&U)\tCtrl+Z"));
    command(CommandId::EditRedo, QStringLiteral("恢复撤消(&R)\tCtrl+Y"));
    menu->addSeparator();
    command(CommandId::EditCut, QStringLiteral("剪切(&T)\tCtrl+X"));
    command(CommandId::EditCopy, QStringLiteral("复制(&C)\tCtrl+C"));
    command(CommandId::EditPaste, QStringLiteral("粘贴(&P)\tCtrl+V"));
    menu->addSeparator();
    command(CommandId::ReportCalculate, QStringLiteral("报表计算...\tF5"));
    menu->addSeparator();
    command(CommandId::ReportFont, QStringLiteral("字体 ..."));
    command(CommandId::ReportLines, QStringLiteral("表线、背景色 ..."));
    command(CommandId::ReportCellLayout, QStringLiteral("单元格版面 ..."));
    command(CommandId::ReportNumberFormat, QStringLiteral("单元格数值格式..."));
    return menu;
}

void CKvarView::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_editor.IsEmpty())
        return;
    StopDrag();
    QMenu* menu = MakeContextMenu();
    // popup returns at once and nobody here waits for the menu, so it deletes itself when closed.
    // Otherwise each right click would leave one more child on the pane.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}
