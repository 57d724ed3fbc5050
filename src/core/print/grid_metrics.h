#pragma once

#include <QString>

// Text measurement for the grid geometry: the width of a text in the font of
// a page area, on the screen or as printed. The widget side measures with
// font metrics; tests give fixed widths.
class IGridMetrics
{
public:
    virtual ~IGridMetrics() = default;
    virtual int TextWidth(const QString& text, const QString& area, bool printing) = 0;
};
