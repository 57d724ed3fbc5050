#pragma once

#include <QRect>

#include <functional>

class QPainter;

// Longest band PaintInBands paints at once. The raster engine hands a fill
// of 96 spans or more (rows of a fill, pixels of a thin line) to its thread
// pool and waits for it; a band this long stays below that.
inline constexpr int kPaintBand = 90;

// Calls paint once for each band of area along its longer side, with the
// painter clipped to that band, when painter draws on the screen or an image
// and area is longer than one band; else calls it once as it is. paint is
// told whether its call is the last. What paint draws clipped band by band
// gives the same pixels as drawn whole.
void PaintInBands(QPainter* painter, const QRect& area, const std::function<void(bool last)>& paint);

// Calls paint once for each rectangle of the region the painter may draw in
// (the widget's paint region and the painter's own clip), with the painter
// clipped to that rectangle alone, when painter draws on the screen or an
// image without turning or scaling; else calls it once as it is. Under a
// clip of several rectangles (a widget round opaque children) the raster
// engine draws a thin line as spans of single pixels and hands a long run
// of them to its thread pool; under one rectangle it writes the pixels
// itself. Each pixel is drawn once, as drawn whole.
void PaintPerClipRect(QPainter* painter, const std::function<void()>& paint);
