/*
 * Maps a running page counter to the page actually printed, for ranges counted up or down.
 * PageList clamps the range and calls PrintedPage until it returns 0 or the counter reaches the
 * end.
 */
#include "forms/form_print_pages.h"

#include <algorithm>

namespace {
// The page counter's "no upper limit" value.
constexpr int kNoLimit = 65535;
} // namespace

int CFormPrintPages::PrintedPage(int counter, int from, int to, int mode)
{
    const int d = to < from ? -1 : 1;
    const int end = to == kNoLimit ? kNoLimit : to + d;
    int p = counter;
    if (mode == OddPages || mode == EvenPages) {
        // Odd and even modes advance two pages per count. For odd pages of 2 to 6, counters 2 and
        // 3 give 3 and 5, and counter 4 gives 7, which ends the job.
        p = 2 * counter - from;
        if ((mode == OddPages) != (from % 2 != 0))
            p += d;
    }
    const bool passed = d > 0 ? p >= end : p <= end;
    return passed ? 0 : p;
}

QList<int> CFormPrintPages::PageList(int from, int to, int minPage, int maxPage, int mode)
{
    const int lo = std::min(minPage, maxPage);
    const int hi = std::max(minPage, maxPage);
    const int a = std::clamp(from, lo, hi);
    const int b = std::clamp(to, lo, hi);
    const int d = b < a ? -1 : 1;
    QList<int> pages;
    for (int c = a;; c += d) {
        const int p = PrintedPage(c, a, b, mode);
        if (p == 0)
            break;
        pages.append(p);
        if (c == b)
            break;
    }
    return pages;
}
