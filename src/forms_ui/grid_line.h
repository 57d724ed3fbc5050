#pragma once

class QPainter;

// The straight lines of the form views. On the screen a horizontal or
// vertical line of a solid, opaque, flat-capped pen is filled as the
// rectangle of pixels the raster engine strokes for it, at a fraction of the
// cost of stroking; any other line, and every line on paper or in a picture,
// is drawn as a line.
namespace GridLine {

// Draws the line from (x1, y1) to (x2, y2) as QPainter::drawLine does.
void Draw(QPainter* p, int x1, int y1, int x2, int y2);

} // namespace GridLine
