#pragma once

#include "ui/print/special_print.h"

// The coordinate chart by which the user measures pre-printed stationery:
// on an A4 sheet, squares 5.1 mm wide every 5 mm (left edges 5 to 195 mm,
// top edges 5 to 235 mm), labelled every 20 mm down the left side and
// along the top. Drawn in tenths of a millimetre, like the fields it helps
// to place. Printed directly, without a print dialog.
class CCoordinateChartPrint : public CSpecialPrint
{
public:
    void OnPrint(QPainter* dc, CPrintInfo& info) override;
};
