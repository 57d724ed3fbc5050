#pragma once

#include <QList>
#include <QPair>

// Per field of a head or foot row: (position in thousandths of the usable
// page width, edit length in characters).
using CIntPairArray = QList<QPair<int, int>>;

// The page model of a grid view: area row counts, column widths, the head
// and foot field positions and the screen margins.
struct CGridLayout
{
    int left = 10;
    int top = 10;
    int right = 10;
    int bottom = 20;
    int headRows = 0;
    int headingRows = 0;
    int bodyRows = 1;
    int totalsRows = 0;
    int footRows = 0;
    // Column widths in characters.
    QList<int> widths;
    QList<CIntPairArray> headFields;
    QList<CIntPairArray> footFields;
    // 1: column lines run from the headings' top to the foot; 0: from the
    // first body line to the totals row.
    bool linesFromHeadings = true;

    double hScale = 0.7085;
    double vScale = 0.7085;
    double spacingScale = 0.2;
    double fontScale = 1.8;

    int ColumnCount() const { return int(widths.size()); }

    // Stores the counts (body at least 1, the others at least 0) and empties
    // the head and foot fields.
    void SetAreaCounts(int body, int headings, int totals, int head, int foot);
    // "TAIL" means "FOOT"; other areas, rows out of range and empty lists
    // change nothing.
    void SetAreaFields(const QString& area, int row, const CIntPairArray& pairs);
    const CIntPairArray* Fields(const QString& area, int row) const;
    // Fields of the row of a head or foot area (0 otherwise).
    int FieldCount(const QString& area, int row) const;
};
