#pragma once

#include <QList>

// One paper a printer offers: its number and the sides of the portrait
// sheet in 0.1 mm.
struct PaperSizeEntry
{
    int id = 0;
    int width = 0;
    int length = 0;
};

// The number of the user-defined paper size: a printer that lists it takes
// any size asked for.
constexpr int kUserDefinedPaper = 256;

// The paper chosen for a requested size: its position in the list (-1 when
// none fits) and the sides of the sheet to print on.
struct PaperMatch
{
    int index = -1;
    int width = 0;
    int length = 0;

    bool found() const { return index >= 0; }
};

// Chooses a paper for a sheet of width x length (0.1 mm), in three passes
// over the list in the printer's order:
//   a. the first paper within 1 of both sides, or the user-defined size,
//      whichever comes first; the sheet keeps the requested sides;
//   b. else the first paper at least as wide and at least as long; the
//      sheet takes that paper's sides;
//   c. else the first paper at least as wide or at least as long; likewise.
// Without a match the result has index -1 and the requested sides.
PaperMatch MatchPaperSize(const QList<PaperSizeEntry>& papers, int width, int length);
