#include "forms_ui/form_print_job.h"

#include "forms/form_print_pages.h"
#include "forms_ui/third_view.h"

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
    m_nPage = CFormPrintPages::PrintedPage(info.m_nCurPage, from, to, m_pView->OddEven());
    if (m_nPage == 0)
        info.m_bContinuePrinting = false;
}

void CFormPrintJob::OnPrint(QPainter* dc, CPrintInfo&)
{
    CGridSurface page = m_paper;
    page.scrollRow = (m_nPage - 1) * m_nRowsPerPage;
    m_pView->DrawPage(dc, page);
}
