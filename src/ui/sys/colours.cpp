/*
 * Converts between packed colours and Qt's, and finds a selected cell's colour in a table of pairs
 * searched both ways.
 */
#include "ui/sys/colours.h"

#include <QGuiApplication>
#include <QPalette>

QColor ToQColor(ColorRef c)
{
    return QColor(KvRed(c), KvGreen(c), KvBlue(c));
}

ColorRef ToColorRef(const QColor& c)
{
    // The alpha of c is dropped, so a see-through colour comes back opaque after a round trip.
    return KvRgb(c.red(), c.green(), c.blue());
}

ColorRef InverseStandardColour(ColorRef colour, bool bKeep)
{
    if (bKeep)
        return colour;
    static constexpr ColorRef kPairs[][2] = {
        {KvRgb(0, 0, 0), KvRgb(255, 255, 255)},
        {KvRgb(128, 0, 0), KvRgb(0, 255, 255)},
        {KvRgb(255, 0, 0), KvRgb(0, 128, 128)},
        {KvRgb(0, 128, 0), KvRgb(255, 0, 255)},
        {KvRgb(128, 128, 0), KvRgb(0, 0, 255)},
        {KvRgb(0, 255, 0), KvRgb(128, 0, 128)},
        {KvRgb(255, 255, 0), KvRgb(0, 0, 128)},
        {KvRgb(128, 128, 128), KvRgb(192, 192, 192)},
    };
    // Only the low 24 bits are compared. For example, (128, 0, 0) matches the second row's left
    // side and gives (0, 255, 255), which gives (128, 0, 0) back.
    const ColorRef rgb = colour & 0xFFFFFF;
    for (const auto& pair : kPairs) {
        if (rgb == pair[0])
            return pair[1];
        if (rgb == pair[1])
            return pair[0];
    }
    return ToColorRef(QGuiApplication::palette().color(QPalette::WindowText));
}
