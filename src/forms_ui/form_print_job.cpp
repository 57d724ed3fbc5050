#include "forms_ui/form_print_job.h"

#include "forms/form_print_pages.h"
#include "forms_ui/form_preview_dlg.h"
#include "forms_ui/third_view.h"

#include <QPrinter>

#include <algorithm>

CFormPrintJob::CFormPrintJob(CThirdView* view) : m_pView(view) {}

bool CFormPrintJob::OnPreparePrinting(CPrintInfo& info)
{
    if (!m_pView->PreparePrintJob(info, m_paper))
        return false;
    m_nRowsPerPage = m_pView->MakeGeometry(m_paper).RowsPerPage();
    if (!DoPreparePrinting(info))
        return false;
    if (info.m_bDirect)
        return true;
    // The print dialog may have set a paper of its own, or another printer:
    // paper, orientation and margins are the form's page set-up's, on the
    // printer chosen; the pages chosen stay within the form's pages.
    const int from = info.m_nFromPage;
    const int to = info.m_nToPage;
    CPrintInfo again = info;
    if (!m_pView->PreparePrintJob(again, m_paper))
        return false;
    m_nRowsPerPage = m_pView->MakeGeometry(m_paper).RowsPerPage();
    info.m_nMinPage = again.m_nMinPage;
    info.m_nMaxPage = again.m_nMaxPage;
    info.m_nFromPage = std::clamp(from, info.m_nMinPage, info.m_nMaxPage);
    info.m_nToPage = std::clamp(to, info.m_nMinPage, info.m_nMaxPage);
    return true;
}

void CFormPrintJob::OnPrepareDC(QPainter*, CPrintInfo& info)
{
    const int lo = std::min(info.m_nMinPage, info.m_nMaxPage);
    const int hi = std::max(info.m_nMinPage, info.m_nMaxPage);
    const int from = std::clamp(info.m_nFromPage, lo, hi);
    const int to = std::clamp(info.m_nToPage, lo, hi);
    m_nPage = CFormPrintPages::PrintedPage(info.m_nCurPage, from, to, m_pView->m_nOddEven);
    if (m_nPage == 0)
        info.m_bContinuePrinting = false;
}

void CFormPrintJob::OnPrint(QPainter* dc, CPrintInfo&)
{
    CGridSurface page = m_paper;
    page.scrollRow = (m_nPage - 1) * m_nRowsPerPage;
    m_pView->DrawPage(dc, page);
}

bool CFormPrintJob::Preview(QWidget* parent)
{
    CPrintInfo info;
    // The preview shows every page, without the print dialog.
    info.m_bDirect = true;
    if (!OnPreparePrinting(info) || !info.m_pPrinter)
        return false;
    // The counters that print a page, as the print loop runs them.
    QList<int> counters;
    const int lo = std::min(info.m_nMinPage, info.m_nMaxPage);
    const int hi = std::max(info.m_nMinPage, info.m_nMaxPage);
    const int from = std::clamp(info.m_nFromPage, lo, hi);
    const int to = std::clamp(info.m_nToPage, lo, hi);
    const int step = to >= from ? 1 : -1;
    for (int counter = from;; counter += step) {
        CPrintInfo probe = info;
        probe.m_nCurPage = counter;
        OnPrepareDC(nullptr, probe);
        if (!probe.m_bContinuePrinting)
            break;
        counters.append(counter);
        if (counter == to)
            break;
    }
    QPrinter* printer = info.m_pPrinter;
    // Each page is drawn when the preview shows it.
    auto draw = [this, info](QPainter* dc, int counter) {
        CPrintInfo page = info;
        page.m_nCurPage = counter;
        OnPrepareDC(dc, page);
        if (page.m_bContinuePrinting)
            OnPrint(dc, page);
    };
    // The preview's print is a print of the same job: the same paper, the
    // file asked for once, the printer left usable.
    auto print = [this, info] {
        CPrintInfo pages = info;
        PrintPages(pages);
    };
    CFormPreviewDlg dlg(counters, QSize(printer->width(), printer->height()), printer->logicalDpiX(),
                        printer->logicalDpiY(), draw, print, parent);
    dlg.exec();
    ReleasePrinter();
    return true;
}
