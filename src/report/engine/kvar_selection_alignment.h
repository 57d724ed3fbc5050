#pragma once

#include "report/engine/kvar_pair.h"

// The alignment of a selection, for the alignment dialog and the format
// bar: the codes of its reference cell and whether every cell shares them.
struct KvarSelectionAlignment
{
    KvarPair codes; // (horizontal, vertical)
    bool horizontalUniform = true;
    bool verticalUniform = true;
    bool multiArea = false; // several areas are selected
};
