#pragma once

#include <QString>

class CForthView;
class QPainter;

// A form whose name column may be hidden keeps the name of each row in the
// row's first extra cell; while the name column is hidden the code cells
// show that name instead of the code. Draws it and answers true for a body
// cell of the code column while the name column is hidden; false for every
// other cell (drawn the default way).
bool DrawNameInCodeCell(CForthView& view, QPainter* p, int row, int column, const QString& area, int codeId,
                        int nameId);
