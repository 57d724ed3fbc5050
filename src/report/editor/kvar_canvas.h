#pragma once

#include "core/print/text_measurer.h"
#include "core/sys/color_ref.h"
#include "core/sys/log_font.h"

#include <QPoint>
#include <QRect>
#include <QString>

// What the report's painters draw on: the screen pane, a printed page or,
// in tests, a recorder. Rectangles are QRects (right() is the last pixel).
class IKvarCanvas : public ITextMeasurer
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
