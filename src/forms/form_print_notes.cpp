/*
 * Chooses the head and foot labels to print and works out where each one starts on the paper.
 * Printed filters and sorts the notes, and Place walks the result row by row, so Place needs the
 * order that Printed produces.
 */
#include "forms/form_print_notes.h"

#include <algorithm>
#include <cmath>
#include <tuple>

QList<CFormHeadNote> CFormPrintNotes::Printed(const QList<CFormHeadNote>& filled, bool overprinting)
{
    QList<CFormHeadNote> notes;
    for (const CFormHeadNote& note : filled)
        if (!note.sWords.isEmpty() && note.bIsSystem == 0 && (!overprinting || note.bIsUse))
            notes.append(note);
    // Along a row by the place alone: the hundreds of nColPecent are the
    // field's edit length.
    std::stable_sort(notes.begin(), notes.end(), [](const CFormHeadNote& a, const CFormHeadNote& b) {
        // The sort is stable, so labels with the same side, row and place keep the template's
        // order.
        return std::make_tuple(a.bIsTail, a.nRow, a.nColPecent % 100)
               < std::make_tuple(b.bIsTail, b.nRow, b.nColPecent % 100);
    });
    return notes;
}

QList<CFormPrintNotes::Placed> CFormPrintNotes::Place(const QList<CFormHeadNote>& printed, double usableWidth,
                                                      const std::function<int(bool, const QString&)>& width)
{
    // Rounding up keeps a label from being taken as narrower than it is: 7 units of 1800 are 3.9
    // thousandths and count as 4. usableWidth must be above zero.
    const auto thousandths = [usableWidth](int w) { return int(std::ceil(w * 1000.0 / usableWidth)); };
    QList<Placed> out;
    for (qsizetype first = 0; first < printed.size();) {
        const bool tail = printed[first].bIsTail != 0;
        qsizetype end = first;
        QList<int> starts, widths;
        // A group is a run of neighbours with the same side and row; a row split up in the input
        // would be spaced as separate groups.
        for (; end < printed.size() && printed[end].bIsTail == printed[first].bIsTail
               && printed[end].nRow == printed[first].nRow;
             ++end) {
            starts.append((printed[end].nColPecent % 100) * 10);
            widths.append(thousandths(width(tail, printed[end].sWords)));
        }
        const QList<int> placed = KeepNotesApart(starts, widths, thousandths(width(tail, QStringLiteral(" "))));
        for (qsizetype k = first; k < end; ++k)
            out.append({tail, printed[k].nRow, placed[k - first], printed[k].sWords});
        first = end;
    }
    return out;
}
