#pragma once

#include "report/engine/kvar_rect.h"

// The sizes of a selection, for the size dialog.
struct KvarSelectionSizes
{
    KvarRect range;            // left, top, right, bottom, inclusive
    qint32 width = 0;          // of its first column
    qint32 height = 0;         // of its first row
    bool widthsUniform = true; // every column of the range has that width
    bool heightsUniform = true;
};
