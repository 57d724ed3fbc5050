#pragma once

#include "core/sys/color_ref.h"
#include "core/sys/log_font.h"

#include <QList>
#include <QString>

class ITextMeasurer;

// One run of a laid-out cell text: visible characters in one font, one
// colour and one selection state.
struct KvarTextRun
{
    QString text;
    LogFont font;
    ColorRef colour = 0; // the text colour the codes set
    bool inTextSelection = false;
    int x = 0;           // from the start of the walk, spacing not counted
    int marksBefore = 0; // spacing marks (ESC I) passed before it
    int width = 0;
    int height = 0;
};

// How a walk runs: the font zoom, the spacing a mark adds, the range of
// visible positions to lay out, a point to find, and the selection.
struct KvarTextWalk
{
    double k = 1;     // font zoom: heights are multiplied by it, truncated
    int spacing = 0;  // what every ESC I adds
    int from = 0;     // the first visible position laid out
    int to = -1;      // where the walk stops; -1 the end
    int hitX = -1;    // the x to find (from the walk's start); -1 none
    int selFrom = -1; // a text selection (visible positions, either order)
    int selTo = -1;
    bool printing = false; // page characters become the page number and count
    int pageNo = 0;
    int pageCount = 0;
};

// The walk's result.
struct KvarTextLayout
{
    QList<KvarTextRun> runs;
    int width = 0;  // with the spacing of the marks passed
    int height = 0; // the greatest run height; the font's height with no run
    int marks = 0;
    int reached = 0; // the visible position reached: the hit, else where the walk stopped
    LogFont endFont; // the state where the walk stopped
    ColorRef endColour = 0;
    bool endInSelection = false;
    QString visible; // the visible characters passed
};

// A cell text with inline codes (ESC and a letter; O, P and Q with a value
// up to FS) walked from the front: A/B italic, C/D underline, E/F
// strike-out, G/H weight 700/400, O face, P height (x k), Q colour, I a
// spacing mark; any other letter is dropped with its ESC, and a code that
// reaches the end of the text ends the walk. Positions count GBK widths; a
// cut never splits a character. Heights are drawn within 1 .. 500 pixels.
namespace KvarRichText {

constexpr int kMinHeight = 1;
constexpr int kMaxHeight = 500;
// The page number and page count characters of a cell text.
constexpr QChar kPageNumber = QChar(20);
constexpr QChar kPageCount = QChar(21);

// The sheet's default font with its height zoomed by k.
LogFont StartFont(double k);
// A height as drawn: value x k truncated, within the limits.
int ZoomedHeight(qint64 height, double k);

KvarTextLayout Walk(ITextMeasurer& measurer, const QString& text, const KvarTextWalk& walk, ColorRef windowText);

// The visible width (GBK) of a text with codes.
int VisibleLength(const QString& text);

// A copy of the text prepared for distributed alignment: blanks dropped, an
// ESC I mark between words of single-byte characters and around every
// double-byte character; the number of marks back.
int InsertSpacingCodes(QString& text);

} // namespace KvarRichText
