/*
 * Derives the portrait sheet size and the printing scales for a form print job, and judges its
 * page count.
 */
#include "forms/form_print_sheet.h"

#include "core/pageset/page_set.h"
#include "forms/grid_layout.h"

namespace {
// Printer dots per inch to pixels per 0.1 mm.
constexpr double kPrintDotsPerTenthMm = 0.003937824;
} // namespace

// m_landscape must stay declared before the two sizes, since their initialisers read it. A
// landscape page of 2970 by 2100 gives width 2100 and length 2970.
CFormPrintSheet::CFormPrintSheet(const CPageSet& pageSet)
    : m_landscape(pageSet.PageCopies == 0), m_width(m_landscape ? pageSet.PageLength : pageSet.PageWidth),
      m_length(m_landscape ? pageSet.PageWidth : pageSet.PageLength)
{
}

void CFormPrintSheet::SetPrinterScales(CGridLayout& layout, int xDpi, int yDpi)
{
    layout.hScale = xDpi * kPrintDotsPerTenthMm;
    layout.vScale = yDpi * kPrintDotsPerTenthMm;
    layout.fontScale = yDpi * 0.01;
}

CFormPrintSheet::PageCheck CFormPrintSheet::CheckPageCount(int pages, int bodyRows)
{
    if (pages == 0)
        return NoPage;
    return pages > bodyRows ? TooManyPages : Prints;
}
