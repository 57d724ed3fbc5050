#pragma once

#include "report/engine/kvar_pair.h"

#include <array>

// The formats of one cell as drawing and printing need them: edges in the
// order left, top, right, bottom.
struct CKvarCellFormat
{
    std::array<qint32, 4> edgeStyle{};
    std::array<qint32, 4> edgeColor{};
    qint32 background = 0xFFFFFF;
    KvarPair align;
    KvarPair spanStart;
    KvarPair spanEnd;
};
