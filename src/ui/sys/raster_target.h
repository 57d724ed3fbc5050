#pragma once

class QImage;
class QPainter;

// The image a plain raster paint lands on, or null: a painter of the raster
// engine on an image of 32-bit pixels (device pixel ratio 1), moved by whole
// pixels and not otherwise transformed, opaque, drawing over what is there.
// What it draws can be read back from the image and copied there again.
const QImage* RasterTargetOf(const QPainter* p);
