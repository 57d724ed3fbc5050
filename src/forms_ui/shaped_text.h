#pragma once

#include <QPoint>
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

} // namespace ShapedText
