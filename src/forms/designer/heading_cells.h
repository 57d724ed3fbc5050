#pragma once

#include <QString>

class CFormTemplate;
class CFormTopWord;

// The cells of a form's column heading: shown columns (from 1) by heading
// rows (from 1, up to nTopNum), covered by the blocks of the heading words.
class CHeadingCells
{
public:
    // Columns of the layout that are shown (nType of 100 or more).
    static int ShownColumnCount(const CFormTemplate& t);
    // The highest heading row any word reaches, at least 1.
    static int HighestUsedRow(const CFormTemplate& t);
    // Empty when the words cover every heading cell exactly once; else the
    // warning that asks whether to store the layout anyway.
    static QString CheckCoverage(const CFormTemplate& t);
    // The first cell no word covers, row by row and within a row column by
    // column; false when every cell is covered.
    static bool FirstUncovered(const CFormTemplate& t, int* col, int* row);
    // True when any cell of the block lies inside a word of the layout other
    // than the one at position skip (-1: none).
    static bool Overlaps(const CFormTemplate& t, const CFormTopWord& block, int skip);
    // True when the block's corners lie within the heading (1..shown
    // columns, 1..nTopNum) and are in order.
    static bool IsInside(const CFormTemplate& t, const CFormTopWord& block);
};
