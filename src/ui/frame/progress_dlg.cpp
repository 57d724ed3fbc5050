/*
 * Shows a frameless bar with a percentage while a long job runs. The job calls Create with its
 * number of steps, Begin, StepIt once per step, then End.
 */
#include "ui/frame/progress_dlg.h"

#include "ui/frame/main_window_ref.h"

#include <QPainter>
#include <QPalette>

int ProgressPercent(int position, int range)
{
    if (range <= 0)
        return 0;
    // The 64-bit product cannot overflow, and the division rounds down: 3 of 8 gives 37.
    return int(qint64(position) * 100 / range);
}

double ProgressSplit(int left, int width, int position, int range)
{
    if (range <= 0)
        return left;
    return left + double(width) * position / range;
}

QString ProgressText(int position, int range)
{
    return QStringLiteral("%1％").arg(ProgressPercent(position, range));
}

CProgressDlg::CProgressDlg(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    // 187 x 20: quarters of the font's average character width, eighths of
    // its height.
    const QFontMetrics fm = fontMetrics();
    // Multiplying before dividing keeps the fractions: a 7 by 16 font gives 327 by 40 pixels.
    setFixedSize(fm.averageCharWidth() * 187 / 4, fm.height() * 20 / 8);
}

bool CProgressDlg::Create(int range, QWidget* parent)
{
    m_nRange = range;
    // The flags are passed again because setParent without them would turn the dialog into an
    // embedded child.
    if (parent)
        setParent(parent, windowFlags());
    if (QWidget* main = KvMainWindow()) {
        const QRect m = main->frameGeometry();
        // Leaves one dialog height free below: in a frame 600 high, a dialog 40 high starts 520
        // down.
        move(m.left() + (m.width() - width()) / 2, m.top() + m.height() - 2 * height());
    }
    return true;
}

void CProgressDlg::Begin()
{
    m_nPos = 1;
    show();
    // Draws at once, without waiting for the event loop that the running job may hold up.
    repaint();
}

void CProgressDlg::End()
{
    hide();
}

// Paints the present position, then advances, stopping at the range: with range 4 the calls show
// 25, 50, 75, 100, and further ones stay at 100.
void CProgressDlg::StepIt()
{
    m_shown = ProgressText(m_nPos, m_nRange);
    if (isVisible())
        repaint();
    if (m_nPos < m_nRange)
        ++m_nPos;
}

void CProgressDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DrawProgress(painter);
}

void CProgressDlg::DrawProgress(QPainter& painter)
{
    const QRect r = rect().adjusted(2, 2, -2, -2);
    const QString text = ProgressText(m_nPos, m_nRange);
    const int x = r.left() + r.width() / 2 - 16;
    const int y = r.top() + qMax(0, (r.height() - painter.fontMetrics().height()) / 2);
    const QRect textRect(x, y, r.right() - x, painter.fontMetrics().height());
    const int split = int(ProgressSplit(r.left(), r.width(), m_nPos, m_nRange));
    const QRect done(r.left(), r.top(), split - r.left(), r.height());
    // QRect::right is left + width - 1, hence the + 1, which makes both parts meet exactly: left
    // 2, width 200 and split 77 give 75 and 125 pixels.
    const QRect rest(split, r.top(), r.right() + 1 - split, r.height());

    // The text changes colour where the bar ends.
    painter.fillRect(done, m_barColor);
    painter.save();
    painter.setClipRect(done);
    painter.setPen(palette().color(QPalette::Base));
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignTop, text);
    // Lifts the clip, which would otherwise keep the next fill from painting the rest.
    painter.restore();
    painter.fillRect(rest, palette().color(QPalette::Base));
    painter.save();
    painter.setClipRect(rest);
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignTop, text);
    painter.restore();
}
