#pragma once

#include <QtGlobal>

// Four 32-bit values: margins (0.1 mm), fixed reference columns and rows,
// or a cell area (left column, top row, right column, bottom row; rectSel
// holds anchor column, anchor row, end column, end row, not normalised).
struct KvarRect
{
    qint32 left = 0;
    qint32 top = 0;
    qint32 right = 0;
    qint32 bottom = 0;

    friend bool operator==(const KvarRect& a, const KvarRect& b)
    {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
    friend bool operator!=(const KvarRect& a, const KvarRect& b) { return !(a == b); }
};
