#pragma once

#include <QString>

// One undo or redo step of a grid view: a cell and its caret and text as
// they were. Two records are equal when all five members are.
class CFormUndoRecord
{
public:
    CFormUndoRecord() = default;
    CFormUndoRecord(int caret, int row, int column, const QString& area, const QString& text)
        : nCaret(caret), nRow(row), nCol(column), sArea(area), sText(text)
    {
    }
    virtual ~CFormUndoRecord() = default;
    CFormUndoRecord(const CFormUndoRecord&) = default;
    CFormUndoRecord& operator=(const CFormUndoRecord&) = default;

    bool operator==(const CFormUndoRecord& o) const
    {
        return nCaret == o.nCaret && nRow == o.nRow && nCol == o.nCol && sArea == o.sArea && sText == o.sText;
    }
    bool operator!=(const CFormUndoRecord& o) const { return !(*this == o); }
    bool SameCell(const CFormUndoRecord& o) const { return nRow == o.nRow && nCol == o.nCol && sArea == o.sArea; }

    int nCaret = 0;
    int nRow = 0;
    int nCol = 0;
    QString sArea;
    QString sText;
};
