#pragma once

#include <QString>

// The report tree as the report module's logic sees it: the widget layer
// makes the tree in the template box and hands it to the descriptor.
class IReportTreeWindow
{
public:
    virtual ~IReportTreeWindow() = default;
    // Rebuilds the tree from the catalogue and selects the remembered node.
    virtual void Fill() = 0;
    // Remembers the node of a report (empty sub-number) or sub-table to
    // select at the next Fill.
    virtual void SetPath(int nNo, const QString& sSubNo) = 0;
    // The tree's new and open commands, and whether each may run now.
    virtual void OnNew() = 0;
    virtual void OnOpen() = 0;
    virtual bool CanRun(int command) = 0;
};
