#pragma once

#include <QString>

// What the list printer reads of a list: its columns (title, width in screen
// pixels, alignment) and the texts of its rows. A list control implements
// it; tests give a plain table.
class IListPrintData
{
public:
    enum Align { AlignLeft = 0, AlignRight = 1, AlignCenter = 2 };

    virtual ~IListPrintData() = default;
    virtual int ColumnCount() const = 0;
    virtual QString ColumnTitle(int column) const = 0;
    virtual int ColumnWidth(int column) const = 0;
    virtual Align ColumnAlign(int column) const = 0;
    virtual int ItemCount() const = 0;
    virtual QString ItemText(int item, int column) const = 0;
};
