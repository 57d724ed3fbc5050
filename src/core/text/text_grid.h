#pragma once

#include <QString>

// Texts holding a grid of cells, as the clipboard carries them: cells
// separated by TAB, rows ended by a line feed.

struct TextGridSize
{
    int rows = 1;
    int columns = 1;
};

// rows = the number of line feeds; columns = 1 + the largest number of TABs
// within one line, a TAB that is the text's very last character not
// counting. A text with neither a line feed nor a TAB (also the empty text)
// is one cell. A text with TABs and no line feed therefore has 0 rows.
TextGridSize CountTextGrid(const QString& text);

// The characters of line `row` after `column` TABs, up to the next TAB or
// line feed; empty when the line or the cell is missing. Carriage returns
// are kept.
QString GetTextGridCell(const QString& text, int row, int column);

// A range of a pasted text's lines or columns in a message, counted from 1:
// "第3行", "第3至5栏".
QString TextGridRangeName(int first, int last, const QString& unit);
