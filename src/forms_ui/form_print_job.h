#pragma once

#include "forms/grid_geometry.h"
#include "ui/print/special_print.h"

class CThirdView;

// The print job of a form view: the view prepares it (paper, margins,
// scales, page count), the page counter is mapped to the page printed
// (odd or even pages), and each page is the view's page drawn with the
// body rows of that page.
class CFormPrintJob : public CSpecialPrint
{
public:
    explicit CFormPrintJob(CThirdView* view);

    bool OnPreparePrinting(CPrintInfo& info) override;
    // Maps the page counter to the page printed; stops the job past the
    // chosen range.
    void OnPrepareDC(QPainter* dc, CPrintInfo& info) override;
    void OnPrint(QPainter* dc, CPrintInfo& info) override;

    // The page the counter stands for (0 before any).
    int CurrentPage() const { return m_nPage; }

private:
    CThirdView* m_pView;
    CGridSurface m_paper;
    int m_nRowsPerPage = 0;
    int m_nPage = 0;
};
