#pragma once

#include "report/editor/kvar_axis.h"

class CKvarData;

// A sheet's rows and columns on the screen at its zoom, and the header
// sizes there. The zoom drawn is the stored one brought into 25 .. 200 %,
// so a stored zoom outside (0, 1000) is drawn at the nearest limit and never
// divided by.
class CKvarSheetGeometry
{
public:
    static constexpr int kMinZoom = 25;
    static constexpr int kMaxZoom = 200;
    static int DrawnZoom(int stored);

    // Takes the sheet's sizes, counts and zoom at the screen scales (pixels
    // per 0.1 mm at 100 %); true when anything changed.
    bool Update(const CKvarData& sheet, double scaleX, double scaleY);

    int Zoom() const { return m_zoom; }
    double ScaleX() const { return m_scaleX; }
    double ScaleY() const { return m_scaleY; }
    // zoom x 30 / 100 and zoom x 20 / 100.
    int RowHeaderWidth() const { return m_zoom * 30 / 100; }
    int ColumnHeaderHeight() const { return m_zoom * 20 / 100; }
    const CKvarAxis& Columns() const { return m_columns; }
    const CKvarAxis& Rows() const { return m_rows; }
    // Screen pixels back into 0.1 mm: how the status bar names a dragged size.
    double PixelsToMillimetres(int pixels, bool vertical) const;

private:
    int m_zoom = 100;
    double m_scaleX = 0;
    double m_scaleY = 0;
    CKvarAxis m_columns;
    CKvarAxis m_rows;
};
