#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

class QPainter;

// Texts of the form views drawn on the screen from glyphs shaped once per
// text and font (kept for the process, for every view) rather than shaped
// anew on every paint. On paper a text is laid out for the printer's
// metrics as before.
namespace ShapedText {

// Draws a single line of text starting at the point on its baseline, in the
// painter's font and pen, as drawText(baseline, text) does.
void Draw(QPainter* p, QPoint baseline, const QString& text);

// Draws a single line of text from x, centred in the band of the given top
// and height: its baseline at top + (height + ascent - descent) / 2 of the
// painter's font on its device.
void DrawInBand(QPainter* p, int x, int top, int height, const QString& text);

// Draws a single line of text as DrawInBand does, over pixels that are white
// within clip, with the painter clipped to clip (or not cutting into it).
// On the screen the first drawing of a text in a font, pen and place in its
// clip leaves a picture of the clip's pixels, which later drawings of it
// copy rather than draw the glyphs again: over the same white they are the
// pixels the drawing gives.
void DrawInBandOverWhite(QPainter* p, int x, int top, int height, const QString& text, const QRect& clip);

// Draws a single line of text as DrawInBand does, over any ground. On the
// screen the first drawing of a text in a font, pen and place in its band
// keeps the pixels its glyphs reach, before and after; a later drawing there
// over the same pixels copies them rather than draw the glyphs again.
void DrawInBandOverGround(QPainter* p, int x, int top, int height, const QString& text);

// Fills cell white and draws the text in it as DrawInBandOverWhite does
// within clip (which lies in cell), when that is a copy of a picture kept
// before, or the text is empty: the pixels are written straight into the
// image painted on. False, with nothing drawn, where that cannot be done
// (no picture yet, not a plain raster paint, or the cell reaching beyond
// the pixels this paint may touch); the caller then fills and draws.
bool CopyCellOverWhite(QPainter* p, int x, int top, int height, const QString& text, const QRect& clip,
                       const QRect& cell);

// How many drawings DrawInBandOverWhite, DrawInBandOverGround and
// CopyCellOverWhite copied from a picture so far.
qsizetype CopiedPictures();

} // namespace ShapedText
