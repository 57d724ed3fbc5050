#pragma once

#include "core/sys/color_ref.h"
#include "core/sys/log_font.h"

#include <QPoint>
#include <QRect>
#include <QString>

// Measures texts for the report's rich-text walk: the widths and line
// heights of runs in a font, in the device's pixels. The screen and the
// printer measure with their fonts; tests give fixed widths.
class IKvarTextMeasurer
{
public:
    virtual ~IKvarTextMeasurer() = default;
    // The width of a run in the font.
    virtual int TextWidth(const QString& text, const LogFont& font) = 0;
    // The height of a line of text in the font.
    virtual int TextHeight(const LogFont& font) = 0;
};

// What the report's painters draw on: the screen pane, a printed page or,
// in tests, a recorder. Rectangles are QRects (right() is the last pixel).
class IKvarCanvas : public IKvarTextMeasurer
{
public:
    enum SysColour { Window, WindowText, ButtonFace, Highlight };

    virtual ColorRef System(SysColour which) = 0;
    // The colour a selected cell shows in place of a colour.
    virtual ColorRef Inverse(ColorRef colour) = 0;
    virtual void FillRect(const QRect& rect, ColorRef colour) = 0;
    // One run in one font, its line box (width, as TextWidth measured it,
    // x TextHeight) with its bottom-left at bottomLeft, filled with back
    // first; clipped to clip.
    virtual void DrawRun(QPoint bottomLeft, const QString& text, int width, const LogFont& font, ColorRef fore,
                         ColorRef back, const QRect& clip) = 0;
    // A text centred on centreX with its baseline at baseline, clipped.
    virtual void DrawCentredText(const QRect& clip, int centreX, int baseline, const QString& text, const LogFont& font,
                                 ColorRef colour) = 0;
    // A dotted line one unit wide from a to b (both drawn).
    virtual void DrawDottedLine(QPoint a, QPoint b, int width, ColorRef colour) = 0;
};
