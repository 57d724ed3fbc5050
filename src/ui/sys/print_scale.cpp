/*
 * Divides the width in pixels by that in quarter millimetres: 9600 pixels over 200 mm give 12.
 */
#include "ui/sys/print_scale.h"

#include <QPaintDevice>

int GetPrintScale(const QPaintDevice* device)
{
    if (!device || device->devType() != QInternal::Printer || device->widthMM() <= 0)
        return 1;
    const int scale = device->width() / (device->widthMM() * 4);
    return scale < 1 ? 1 : scale;
}
