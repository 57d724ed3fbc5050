#pragma once

#include <QString>

// One block of the multi-row column heading: the cells from (nCol1, nRow1)
// to (nCol2, nRow2), shown columns and heading rows counted from 1, and the
// words written in it.
class CFormTopWord
{
public:
    CFormTopWord() = default;
    CFormTopWord(const CFormTopWord&) = default;
    CFormTopWord& operator=(const CFormTopWord&) = default;

    void Set(int col1, int row1, int col2, int row2, const QString& words)
    {
        nCol1 = col1;
        nRow1 = row1;
        nCol2 = col2;
        nRow2 = row2;
        sWords = words;
    }

    bool operator==(const CFormTopWord& o) const
    {
        return nCol1 == o.nCol1 && nRow1 == o.nRow1 && nCol2 == o.nCol2 && nRow2 == o.nRow2 && sWords == o.sWords;
    }
    bool operator!=(const CFormTopWord& o) const { return !(*this == o); }

    int nCol1 = 0;
    int nRow1 = 0;
    int nCol2 = 0;
    int nRow2 = 0;
    QString sWords;
};
