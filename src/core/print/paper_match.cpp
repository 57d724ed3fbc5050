/*
 * Chooses a paper by scanning the printer's list up to three times, loosening the test each time;
 * the first hit wins, not the closest size.
 */
#include "core/print/paper_match.h"

#include <cstdlib>

PaperMatch MatchPaperSize(const QList<PaperSizeEntry>& papers, int width, int length)
{
    PaperMatch m;
    m.width = width;
    m.length = length;
    for (int i = 0; i < papers.size(); ++i) {
        const PaperSizeEntry& p = papers[i];
        if ((std::abs(p.width - width) <= 1 && std::abs(p.length - length) <= 1) || p.id == kUserDefinedPaper) {
            m.index = i;
            return m;
        }
    }
    auto take = [&](int i) {
        m.index = i;
        m.width = papers[i].width;
        m.length = papers[i].length;
        return m;
    };
    for (int i = 0; i < papers.size(); ++i)
        if (papers[i].width >= width && papers[i].length >= length)
            return take(i);
    // One side may fall short here: a 2100 x 2970 request can get a 2200 x 1000 paper.
    for (int i = 0; i < papers.size(); ++i)
        if (papers[i].width >= width || papers[i].length >= length)
            return take(i);
    return m;
}
