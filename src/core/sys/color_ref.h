#pragma once

#include <QtGlobal>

// A colour as stored: 0x00BBGGRR. It becomes a QColor only where drawn.
using ColorRef = quint32;

constexpr ColorRef KvRgb(int r, int g, int b)
{
    return ColorRef(r & 0xFF) | (ColorRef(g & 0xFF) << 8) | (ColorRef(b & 0xFF) << 16);
}
constexpr int KvRed(ColorRef c) { return int(c & 0xFF); }
constexpr int KvGreen(ColorRef c) { return int((c >> 8) & 0xFF); }
constexpr int KvBlue(ColorRef c) { return int((c >> 16) & 0xFF); }
