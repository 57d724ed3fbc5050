#pragma once

#include <QRect>

// The first column right of a rectangle and the first row below it (QRect's
// right() and bottom() are the last ones inside).
inline int RectEndX(const QRect& r)
{
    return r.x() + r.width();
}

inline int RectEndY(const QRect& r)
{
    return r.y() + r.height();
}
