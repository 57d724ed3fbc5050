#pragma once

#include <QList>

// Which pages a form print job prints: the chosen range, counted up or down,
// and the odd/even mode (0 every page, 1 odd pages only, 2 even pages only).
// The job's page counter runs from the first chosen page as usual; each
// counter value is mapped to the page actually printed.
class CFormPrintPages
{
public:
    enum Mode { AllPages = 0, OddPages = 1, EvenPages = 2 };

    // The page printed for the counter value (from, from +/- 1, ...) of a
    // range already kept within its pages; 0 when the job stops there.
    static int PrintedPage(int counter, int from, int to, int mode);
    // Every page printed for the range from..to (each kept within
    // minPage..maxPage), in printing order.
    static QList<int> PageList(int from, int to, int minPage, int maxPage, int mode);
    // The mode after the odd- or even-pages command (chosen OddPages or
    // EvenPages): the chosen mode, or every page when it was on already.
    static int Toggled(int mode, int chosen) { return mode == chosen ? AllPages : chosen; }
};
