/*
 * Shows a print job page by page: the page is recorded at the printer's size and resolution, then
 * replayed scaled to the window. ShowPage records through the caller's drawer, and the canvas only
 * replays, so resizing does not run the drawer again. The dialog moves by position in the list of
 * counters, and the drawer gets the counter stored there.
 */
#include "ui/print/page_preview_dlg.h"

#include "ui/frame/window_placement.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPaintEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A recorded page that reports the printer's size and resolution to the
// code drawing on it, so it is drawn as on paper.
class PrinterPicture : public QPicture
{
public:
    PrinterPicture(const QSize& pixels, int dpiX, int dpiY) : m_pixels(pixels), m_dpiX(dpiX), m_dpiY(dpiY) {}

protected:
    // Drawing code such as CSpecialPrint::PrintField works out its pixels per 0.1 mm from these
    // answers. Millimetres are cut to whole ones: 4960 pixels at 600 dpi are 209.97 mm and give
    // 209.
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return m_pixels.width();
        case PdmHeight: return m_pixels.height();
        case PdmWidthMM: return m_dpiX > 0 ? int(m_pixels.width() * 25.4 / m_dpiX) : 0;
        case PdmHeightMM: return m_dpiY > 0 ? int(m_pixels.height() * 25.4 / m_dpiY) : 0;
        case PdmDpiX:
        case PdmPhysicalDpiX: return m_dpiX;
        case PdmDpiY:
        case PdmPhysicalDpiY: return m_dpiY;
        default: return QPicture::metric(m);
        }
    }

private:
    QSize m_pixels;
    int m_dpiX;
    int m_dpiY;
};

} // namespace

class CPagePreviewDlg::Canvas : public QWidget
{
public:
    explicit Canvas(CPagePreviewDlg* dlg) : QWidget(dlg), m_dlg(dlg) { setMinimumSize(300, 400); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::gray);
        const QSize page = m_dlg->m_pagePixels;
        // A page without width or height would divide by zero below.
        if (page.isEmpty())
            return;
        // The smaller ratio lets the whole page fit, with 10 grey pixels left at each end of the
        // tighter direction. On a canvas of 800 x 900, a page of 4960 x 7016 gives 0.157 across
        // and 0.125 down, so the height decides.
        const double scale = std::min((width() - 20) / double(page.width()), (height() - 20) / double(page.height()));
        if (scale <= 0)
            return;
        const QSizeF shown(page.width() * scale, page.height() * scale);
        // Moved before scaling, so the offset counts in canvas pixels and the picture's origin
        // falls on the corner of the white sheet.
        p.translate((width() - shown.width()) / 2, (height() - shown.height()) / 2);
        p.fillRect(QRectF(QPointF(0, 0), shown), Qt::white);
        // Scaled down, a line thinner than a pixel is drawn as a paler one
        // instead of falling between the pixels.
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        p.drawPicture(0, 0, m_dlg->m_picture);
    }

private:
    CPagePreviewDlg* m_dlg;
};

CPagePreviewDlg::CPagePreviewDlg(const QList<int>& pages, const QSize& pagePixels, int dpiX, int dpiY,
                                 PageDrawer draw, std::function<void()> print, QWidget* parent)
    : QDialog(parent)
    , m_pages(pages)
    , m_pagePixels(pagePixels)
    , m_dpiX(dpiX)
    , m_dpiY(dpiY)
    , m_draw(std::move(draw))
{
    setWindowTitle(QStringLiteral("打印预览"));
    m_canvas = new Canvas(this);
    m_pageLabel = new QLabel(this);
    m_previous = new QPushButton(QStringLiteral("上一页"), this);
    m_next = new QPushButton(QStringLiteral("下一页"), this);
    m_print = new QPushButton(QStringLiteral("打印"), this);
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_previous);
    buttons->addWidget(m_next);
    buttons->addWidget(m_pageLabel);
    buttons->addStretch();
    buttons->addWidget(m_print);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_canvas, 1);
    connect(m_previous, &QPushButton::clicked, this, [this] { ShowPage(m_current - 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { ShowPage(m_current + 1); });
    // Printing does not close the preview, so the user can go on paging or print again.
    connect(m_print, &QPushButton::clicked, this, [print] {
        if (print)
            print();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    resize(800, 900);
    // Never taller or wider than the screen it opens on.
    KvWindowPlacement::KeepOnScreen(this);
    ShowPage(0);
}

QString CPagePreviewDlg::PageText() const
{
    return QStringLiteral("第 %1 页 / 共 %2 页").arg(m_current + 1).arg(m_pages.size());
}

void CPagePreviewDlg::ShowPage(int index)
{
    // The buttons pass m_current - 1 and m_current + 1 unchecked and rely on this test. m_current
    // starts at -1, so the constructor's ShowPage(0) gets through and draws.
    if (m_pages.isEmpty() || index < 0 || index >= m_pages.size() || index == m_current)
        return;
    m_current = index;
    PrinterPicture picture(m_pagePixels, m_dpiX, m_dpiY);
    {
        // The inner scope ends the painter, and with it the recording, before the picture is
        // copied.
        QPainter p(&picture);
        if (m_draw)
            m_draw(&p, m_pages[index]);
    }
    // The copy is a plain QPicture: it keeps the recorded drawing but not the printer's metrics,
    // which are needed only while the page is drawn.
    m_picture = picture;
    ++m_drawn;
    m_pageLabel->setText(PageText());
    m_previous->setEnabled(index > 0);
    m_next->setEnabled(index + 1 < m_pages.size());
    m_canvas->update();
}
