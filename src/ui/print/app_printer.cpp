/*
 * Keeps one shared QPrinter, creates it on demand and fits its paper to what a job asks for.
 * SetPrinterPaper first runs EnsurePrinter and then the matching, which turns the printer's page
 * sizes into plain entries through PaperList and applies the entry found. Matching leaves the
 * resolution with the caller and the offsets in the object. SetLandscape has to come after it,
 * because a successful match puts the page back to portrait.
 */
#include "ui/print/app_printer.h"

#include "core/path/common_tools.h"

#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>

namespace {

// Rounds instead of cutting off, so that a driver's 209.97 mm becomes 2100 and not 2099.
int Tenths(qreal mm)
{
    return int(std::lround(mm * 10));
}

} // namespace

// Defined here because the unique_ptr needs the complete QPrinter type, which the header only
// declares.
CAppPrinter::CAppPrinter() = default;
CAppPrinter::~CAppPrinter() = default;

CAppPrinter& AppPrinter()
{
    static CAppPrinter printer;
    return printer;
}

bool CAppPrinter::EnsurePrinter()
{
    // A job that never ended would keep every setting from changing.
    if (m_printer && m_printer->printerState() == QPrinter::Active)
        m_printer->abort();
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        const QPrinterInfo def = QPrinterInfo::defaultPrinter();
        if (!def.isNull()) {
            m_printer->setPrinterName(def.printerName());
        } else {
            // A machine can have printers but no default one; the first in the list is then taken,
            // and PDF only when the list is empty.
            const QList<QPrinterInfo> all = QPrinterInfo::availablePrinters();
            if (!all.isEmpty())
                m_printer->setPrinterName(all.first().printerName());
            else
                m_printer->setOutputFormat(QPrinter::PdfFormat);
        }
    }
    return m_printer->isValid();
}

// The offsets and the file owner describe the printer being dropped, so they go with it.
void CAppPrinter::Reset()
{
    m_printer.reset();
    m_fileOwner.clear();
    m_nOffsetX = 0;
    m_nOffsetY = 0;
}

bool CAppPrinter::OnFilePrintSetup(QWidget* parent)
{
    if (!EnsurePrinter())
        return false;
    QPrintDialog dlg(m_printer.get(), parent);
    // setOptions replaces Qt's whole default set, so whatever is not named here, such as the page
    // range, is not offered.
    QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintShowPageSize;
    // Without a print queue the dialog offers a PDF file.
    if (QPrinterInfo::availablePrinters().isEmpty() || m_printer->outputFormat() == QPrinter::PdfFormat)
        options |= QAbstractPrintDialog::PrintToFile;
    dlg.setOptions(options);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    // Cleared only after the user accepts; a cancelled dialog leaves the owner as it was.
    m_fileOwner.clear();
    return true;
}

// Both lists grow together in add, so one index serves both: sizes[i] is the page size behind
// out[i]. The user-defined entry carries an invalid QPageSize and sides of -10, since an empty
// QSizeF is -1 by -1.
QList<PaperSizeEntry> CAppPrinter::PaperList(const QPrinter& printer, QList<QPageSize>* sizes)
{
    QList<PaperSizeEntry> out;
    if (sizes)
        sizes->clear();
    auto add = [&](int id, const QPageSize& size) {
        const QSizeF mm = size.isValid() ? size.size(QPageSize::Millimeter) : QSizeF();
        out.append({id, Tenths(mm.width()), Tenths(mm.height())});
        if (sizes)
            sizes->append(size);
    };
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        add(kUserDefinedPaper, QPageSize());
        return out;
    }
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer.printerName());
    const QList<QPageSize> supported = info.supportedPageSizes();
    // The index keeps the printer's own sizes apart: one at i = 2 gets kUserDefinedPaper + 3.
    for (int i = 0; i < supported.size(); ++i) {
        const QPageSize& s = supported[i];
        // Named sizes the printer defines itself get numbers beyond the user-defined one.
        add(s.id() == QPageSize::Custom ? kUserDefinedPaper + 1 + i : int(s.id()), s);
    }
    if (info.supportsCustomPageSizes())
        add(kUserDefinedPaper, QPageSize());
    return out;
}

// True means only that a printer exists. The result of the matching is not passed on; when that
// fails, both resolutions come back as 0.
bool CAppPrinter::SetPrinterPaper(int& width, int& length, int& xResolution, int& yResolution)
{
    if (!EnsurePrinter())
        return false;
    MatchPaperSize(width, length, xResolution, yResolution);
    return true;
}

bool CAppPrinter::MatchPaperSize(int& width, int& length, int& xResolution, int& yResolution)
{
    // Zeroed first, so that an early return below reports no resolution.
    xResolution = 0;
    yResolution = 0;
    if (!m_printer)
        return false;
    QString port;
    if (!CCommonTools::GetPrinterPort(m_printer->printerName(), port))
        return false;

    QList<QPageSize> sizes;
    const QList<PaperSizeEntry> papers = PaperList(*m_printer, &sizes);
    if (papers.isEmpty())
        return true;

    // The leading :: selects the free function; without it the name would mean this member.
    const PaperMatch m = ::MatchPaperSize(papers, width, length);
    if (m.found()) {
        QPageSize size = sizes[m.index];
        // Such an entry has no size of its own, so one is built from the matched sides: 2100
        // becomes 210.0 mm. ExactMatch keeps Qt from replacing it with a nearby standard size.
        if (papers[m.index].id == kUserDefinedPaper || !size.isValid())
            size = QPageSize(QSizeF(m.width / 10.0, m.length / 10.0), QPageSize::Millimeter, QString(),
                             QPageSize::ExactMatch);
        m_printer->setPageOrientation(QPageLayout::Portrait);
        m_printer->setPageSize(size);
        width = m.width;
        length = m.length;
    } else {
        // Nothing fits: the printer keeps its present paper and the caller gets that paper's
        // sides.
        const QSizeF mm = m_printer->pageLayout().pageSize().size(QPageSize::Millimeter);
        width = Tenths(mm.width());
        length = Tenths(mm.height());
    }
    // The page's origin is the printable area's corner, as on a printer.
    m_printer->setFullPage(false);
    // With the margins at the printer's minimum, the paint rectangle read below is the whole
    // printable area, which the offsets depend on.
    const QPageLayout layout = m_printer->pageLayout();
    m_printer->setPageMargins(layout.minimumMargins(), layout.units());

    if (!m_printer->isValid())
        return false;
    xResolution = m_printer->resolution();
    yResolution = m_printer->resolution();
    const QRectF printable = m_printer->pageLayout().paintRect(QPageLayout::Millimeter);
    // The unprintable strip is taken as equal on both sides: a sheet of 2100 with 2020 printable
    // gives 40.
    m_nOffsetX = (width - Tenths(printable.width())) / 2;
    m_nOffsetY = (length - Tenths(printable.height())) / 2;
    return true;
}

void CAppPrinter::SetLandscape(bool landscape)
{
    if (m_printer)
        m_printer->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}
