#pragma once

#include <QList>
#include <QString>

#include <algorithm>

// One head (above the grid) or tail (below) note field of a form.
class CFormHeadNote
{
public:
    CFormHeadNote() = default;
    CFormHeadNote(const CFormHeadNote&) = default;
    CFormHeadNote& operator=(const CFormHeadNote&) = default;

    void Set(int isTail, int row, int colPercent, int isUse, int isSystem, const QString& note, const QString& words)
    {
        bIsTail = isTail;
        nRow = row;
        nColPecent = colPercent;
        bIsUse = isUse;
        bIsSystem = isSystem;
        sNote = note;
        sWords = words;
    }

    // Left edge in percent of the form's width (the last two digits).
    int Position() const { return nColPecent % 100; }
    // Edit length in characters.
    int EditLength() const { return nColPecent / 100; }

    bool operator==(const CFormHeadNote& o) const
    {
        return bIsTail == o.bIsTail && nRow == o.nRow && nColPecent == o.nColPecent && bIsUse == o.bIsUse
               && bIsSystem == o.bIsSystem && sNote == o.sNote && sWords == o.sWords;
    }
    bool operator!=(const CFormHeadNote& o) const { return !(*this == o); }

    int bIsTail = 0;    // 0 head, 1 tail
    int nRow = 0;       // note row of its side, from 0
    int nColPecent = 0; // edit length * 100 + position in percent
    int bIsUse = 0;     // 1: printed when overprinting ("套打")
    int bIsSystem = 0;  // 1: the document supplies the value and the user may edit it
    QString sNote;      // the prompt, the field's name within the form
    QString sWords;     // the shown content
};

// The left edges of one note row's notes as they are printed, given in their
// order along the row: a note starts where it was placed, or gap after the
// end of the one before it when that one's text would reach it. Edges,
// widths and gap share one unit.
inline QList<int> KeepNotesApart(const QList<int>& starts, const QList<int>& widths, int gap)
{
    QList<int> out;
    for (qsizetype i = 0; i < starts.size(); ++i) {
        const int start = i == 0 ? starts[i] : std::max(starts[i], out.last() + widths.value(i - 1) + gap);
        out.append(start);
    }
    return out;
}
