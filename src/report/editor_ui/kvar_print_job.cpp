/*
 * Checks paper, margins and page count before the print dialog, then draws pages one by one
 * through a layout fitted to the device. A failed check returns false before the page range is
 * set. The layout is kept between pages and made again when the painter's resolution changes.
 */
#include "report/editor_ui/kvar_print_job.h"

#include "core/app/message_sink.h"
#include "report/editor_ui/kvar_qt_canvas.h"
#include "report/engine/kvar_doc.h"
#include "ui/print/app_printer.h"

#include <QPaintDevice>
#include <QPainter>

CKvarPrintJob::CKvarPrintJob(const CKvarDoc& doc) : m_doc(doc) {}

CKvarPrintJob::~CKvarPrintJob() = default;

bool CKvarPrintJob::OnPreparePrinting(CPrintInfo& info)
{
    const CKvarData& d = m_doc.Sheet();
    const KvarPair paper = CKvarPrintLayout::RequestedPaper(d);
    m_nPaperWidth = paper.first;
    m_nPaperLength = paper.second;
    int width = paper.first, length = paper.second, xRes = 0, yRes = 0;
    // Copies are passed, so the members keep the paper the sheet asked for.
    if (!AppPrinter().SetPrinterPaper(width, length, xRes, yRes)) {
        KvMessageBox(QStringLiteral("未安装打印机！"), MsgIcon::Error);
        return false;
    }
    const KvarPair minimum{AppPrinter().PrintableOffsetX(), AppPrinter().PrintableOffsetY()};
    const QString warning = CKvarPrintLayout::MarginWarning(d.rectBound, minimum);
    if (!warning.isEmpty())
        KvMessageBox(warning, MsgIcon::Error);
    // Pages are counted in 0.1 mm: the device's scale does not change them.
    m_nPages = CKvarPrintLayout(m_doc, 1, 1, minimum).PageCount();
    if (m_nPages <= 0) {
        KvMessageBox(QStringLiteral("报表没有可打印的页！"), MsgIcon::Error);
        return false;
    }
    AppPrinter().SetLandscape(d.IsLandscape());
    info.m_nMinPage = info.m_nFromPage = 1;
    info.m_nMaxPage = info.m_nToPage = m_nPages;
    return DoPreparePrinting(info);
}

// The reference holds only until a call with another resolution replaces the layout.
const CKvarPrintLayout& CKvarPrintJob::Layout(QPainter* dc)
{
    const QPaintDevice* device = dc->device();
    const int dpiX = device->logicalDpiX(), dpiY = device->logicalDpiY();
    if (!m_layout || dpiX != m_dpiX || dpiY != m_dpiY) {
        m_dpiX = dpiX;
        m_dpiY = dpiY;
        // Device pixels per 0.1 mm from the resolution.
        const KvarPair minimum{AppPrinter().PrintableOffsetX(), AppPrinter().PrintableOffsetY()};
        // An inch is 254 tenths of a millimetre: at 600 dpi the scale is 600 / 254.0, about 2.36
        // pixels per 0.1 mm.
        m_layout = std::make_unique<CKvarPrintLayout>(m_doc, dpiX / 254.0, dpiY / 254.0, minimum);
    }
    return *m_layout;
}

void CKvarPrintJob::OnBeginPrinting(QPainter* dc, CPrintInfo&)
{
    // Without a painter here, the first OnPrint that has one builds the layout.
    if (dc)
        Layout(dc);
}

void CKvarPrintJob::OnPrint(QPainter* dc, CPrintInfo& info)
{
    if (!dc)
        return;
    // Each page is drawn from its start.
    CKvarQtCanvas canvas(*dc, CKvarQtCanvas::Page::Blank);
    Layout(dc).PaintPage(info.m_nCurPage, canvas);
}
