/*
 * Shows a popup grid of colours and hands the choice back through m_bPicked and m_colour. The cell
 * area is a plain widget whose paint and mouse events are handled in eventFilter(); drawing and
 * hit testing both use CellRect(), so what is seen and what is clicked agree. A picked cell and
 * the keep button both end in accept(), so after Accepted the caller must read IsPicked() before
 * using Colour().
 */
#include "ui/font/color_picker_dlg.h"

#include "ui/sys/colours.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

struct Cell
{
    const char* label;
    ColorRef colour;
};

// Left column top to bottom, then the right column.
constexpr Cell kCellTable[CColorPickerDlg::kCells] = {
    {"黑色", KvRgb(0, 0, 0)},       {"白色", KvRgb(255, 255, 255)}, {"深灰", KvRgb(128, 128, 128)},
    {"灰色", KvRgb(192, 192, 192)}, {"紫色", KvRgb(128, 0, 128)},   {"红色", KvRgb(255, 0, 0)},
    {"深黄", KvRgb(128, 128, 0)},   {"黄色", KvRgb(255, 255, 0)},   {"绿色", KvRgb(0, 128, 0)},
    {"鲜绿", KvRgb(0, 255, 0)},     {"青色", KvRgb(0, 128, 128)},   {"蓝绿", KvRgb(0, 255, 255)},
    {"深蓝", KvRgb(0, 0, 128)},     {"蓝色", KvRgb(0, 0, 255)},     {"深红", KvRgb(128, 0, 0)},
    {"粉红", KvRgb(255, 0, 255)},
};

} // namespace

CColorPickerDlg::CColorPickerDlg(std::optional<ColorRef> current, int x, int y, int buttonHeight, QWidget* parent)
    : QDialog(parent, Qt::Popup), m_nX(x), m_nY(y), m_nButtonHeight(buttonHeight)
{
    // A colour outside the table is still stored, but CellOf() gives -1 for it and no cell starts
    // highlighted.
    if (current) {
        m_colour = *current;
        m_nHighlighted = CellOf(*current);
    }
    m_pArea = new QWidget(this);
    m_pArea->setObjectName(QStringLiteral("cells"));
    m_pArea->setMinimumSize(150, 168);
    // Without tracking, Qt sends mouse moves only while a button is held, and the highlight would
    // not follow a hovering mouse.
    m_pArea->setMouseTracking(true);
    m_pArea->installEventFilter(this);

    auto* keep = new QPushButton(QStringLiteral("保持原状"), this);
    keep->setObjectName(QStringLiteral("keep"));
    auto* cancel = new QPushButton(QStringLiteral("取消选择"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    // Push buttons in a dialog are auto-default unless told otherwise, so Enter could press one of
    // these.
    keep->setAutoDefault(false);
    cancel->setAutoDefault(false);
    connect(keep, &QPushButton::clicked, this, [this] { KeepAsIs(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(keep);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_pArea, 1);
    layout->addLayout(buttons);
}

ColorRef CColorPickerDlg::CellColour(int cell)
{
    return cell >= 0 && cell < kCells ? kCellTable[cell].colour : 0;
}

QString CColorPickerDlg::CellLabel(int cell)
{
    return cell >= 0 && cell < kCells ? QString::fromUtf8(kCellTable[cell].label) : QString();
}

int CColorPickerDlg::CellOf(ColorRef colour)
{
    for (int cell = 0; cell < kCells; ++cell) {
        if (kCellTable[cell].colour == colour)
            return cell;
    }
    return -1;
}

QRect CColorPickerDlg::CellRect(const QRect& area, int cell)
{
    const QRect inner = area.adjusted(2, 4, -2, -4);
    // An area of 150 by 168 leaves 146 by 160 inside, so a quarter is 36 and a row 20. Cell 9 is
    // column 1, row 1, at x 2 + 72 = 74 and y 4 + 20 = 24.
    const int quarter = inner.width() / 4;
    const int rowHeight = inner.height() / 8;
    const int column = cell / 8;
    const int row = cell % 8;
    return QRect(inner.left() + column * 2 * quarter, inner.top() + row * rowHeight, quarter, rowHeight);
}

QPoint CColorPickerDlg::PopupPosition(int x, int y, int buttonHeight, int popupHeight, int screenBottom)
{
    // y is the button's bottom. With y 1000, popup 200, button 24 and screen bottom 1079, the
    // popup would end at 1200, so y becomes 1000 - 200 - 30 = 770, a quarter of a button above its
    // top edge.
    if (y + popupHeight > screenBottom)
        y = y - popupHeight - buttonHeight * 5 / 4;
    return {x, y};
}

int CColorPickerDlg::CellAt(const QPoint& pos) const
{
    // The labels lie outside these rectangles, so a point on a label gives -1.
    for (int cell = 0; cell < kCells; ++cell) {
        if (CellRect(m_pArea->rect(), cell).contains(pos))
            return cell;
    }
    return -1;
}

void CColorPickerDlg::PickCell(int cell)
{
    // A click beside the swatches arrives here as -1 and leaves the popup open.
    if (cell < 0 || cell >= kCells)
        return;
    m_colour = CellColour(cell);
    m_bPicked = true;
    accept();
}

void CColorPickerDlg::KeepAsIs()
{
    m_bPicked = false;
    accept();
}

void CColorPickerDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The size must be settled before height() is used to choose the position.
    adjustSize();
    const QScreen* screen = this->screen();
    // Without a screen the limit equals the popup's own bottom, so it stays below the button.
    const int bottom = screen ? screen->geometry().bottom() : m_nY + height();
    move(PopupPosition(m_nX, m_nY, m_nButtonHeight, height(), bottom));
}

void CColorPickerDlg::PaintCells()
{
    QPainter p(m_pArea);
    const QRect area = m_pArea->rect();
    const QColor border = m_pArea->palette().color(QPalette::Inactive, QPalette::Mid);
    for (int cell = 0; cell < kCells; ++cell) {
        const QRect r = CellRect(area, cell);
        const QRect inside = r.adjusted(1, 1, -1, -1);
        // The larger rectangle goes first and the colour over it, which leaves a frame 2 pixels
        // wide around the swatch.
        p.fillRect(inside.adjusted(-2, -2, 2, 2), cell == m_nHighlighted ? QColor(Qt::black) : border);
        p.fillRect(inside, ToQColor(CellColour(cell)));
        const QRect label = r.translated(r.width(), 0);
        p.setPen(m_pArea->palette().color(QPalette::WindowText));
        p.drawText(label.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, CellLabel(cell));
    }
}

bool CColorPickerDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_pArea)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Paint:
        PaintCells();
        return true;
    case QEvent::MouseMove: {
        const int cell = CellAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        // Off the swatches the last highlight stays, and a repaint is requested only when the cell
        // changes.
        if (cell >= 0 && cell != m_nHighlighted) {
            m_nHighlighted = cell;
            m_pArea->update();
        }
        return true;
    }
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton)
            PickCell(CellAt(mouse->position().toPoint()));
        return true;
    }
    default:
        return QDialog::eventFilter(watched, event);
    }
}
