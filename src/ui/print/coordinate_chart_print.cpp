/*
 * Paints the whole chart in one OnPrint call, after scaling the painter so that the loops can
 * count in tenths of a millimetre.
 */
#include "ui/print/coordinate_chart_print.h"

#include "core/path/common_tools.h"
#include "ui/print/print_font.h"

#include <QPaintDevice>
#include <QPainter>

void CCoordinateChartPrint::OnPrint(QPainter* dc, CPrintInfo&)
{
    const QPaintDevice* device = dc->device();
    // Device pixels per 0.1 mm. At 600 dpi, 4960 pixels over 210 mm give about 2.36; a device that
    // reports no size in millimetres falls back to its dpi over 254.
    const double sx = device->widthMM() > 0 ? device->width() * 0.1 / device->widthMM() : device->logicalDpiX() / 254.0;
    const double sy = device->heightMM() > 0 ? device->height() * 0.1 / device->heightMM() : device->logicalDpiY() / 254.0;

    dc->save();
    dc->scale(sx, sy);   // from here on in 0.1 mm
    // A pen of width 0 is cosmetic: it stays one pixel wide in spite of the scale.
    dc->setPen(QPen(Qt::black, 0));
    dc->setBrush(Qt::NoBrush);
    for (int x = 50; x <= 1950; x += 50)
        for (int y = 50; y <= 2350; y += 50)
            dc->drawRect(QRect(x, y, 51, 51));

    LogFont lf;
    CCommonTools::GetDefaultFont(&lf);
    // The default height is in hundredths of an inch: 2.54 tenths of a millimetre each.
    const QFont font = MakePrintFont(lf, int(lf.lfHeight * 2.54));
    dc->setFont(font);
    // drawText places the baseline, so the ascent is added to make the offsets below refer to the
    // top of the text.
    const int ascent = QFontMetrics(font).ascent();
    for (int v = 200; v <= 2400; v += 200)
        dc->drawText(QPoint(0, v - 10 + ascent), QString::number(v));
    for (int v = 200; v <= 2000; v += 200)
        dc->drawText(QPoint(v - 20, 20 + ascent), QString::number(v));
    dc->restore();
}
