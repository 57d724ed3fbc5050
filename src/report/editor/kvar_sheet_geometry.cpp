/*
 * Keeps a sheet's row and column axes in step with its sizes and drawn zoom, and converts pixels
 * back to lengths.
 */
#include "report/editor/kvar_sheet_geometry.h"

#include "report/engine/kvar_data.h"

#include <algorithm>

int CKvarSheetGeometry::DrawnZoom(int stored)
{
    return std::clamp(stored, kMinZoom, kMaxZoom);
}

bool CKvarSheetGeometry::Update(const CKvarData& sheet, double scaleX, double scaleY)
{
    m_zoom = DrawnZoom(sheet.nScrFact);
    m_scaleX = scaleX;
    m_scaleY = scaleY;
    // Both calls run before the results are joined; an || between them would skip the rows
    // whenever the columns changed.
    const bool columns = m_columns.Update(sheet.arColWidth, sheet.nColNum, m_zoom, scaleX);
    const bool rows = m_rows.Update(sheet.arRowHeight, sheet.nRowNum, m_zoom, scaleY);
    return columns || rows;
}

// At zoom 100 and scale 0.5 a millimetre is 5 pixels, so 50 pixels give 10. A scale of 0 gives 0.
double CKvarSheetGeometry::PixelsToMillimetres(int pixels, bool vertical) const
{
    const double scale = vertical ? m_scaleY : m_scaleX;
    return scale > 0 ? pixels / (m_zoom * scale * 0.01 * 10) : 0;
}
