#pragma once

#include <QtGlobal>

// A pending insertion (positive change) or deletion (negative) of columns
// or rows since the last save, which saving carries into the sub-tables.
struct KvarRowColChange
{
    qint32 nStartCol = 0;
    qint32 nStartRow = 0;
    qint32 nColChange = 0;
    qint32 nRowChange = 0;
};
