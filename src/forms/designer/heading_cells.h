#pragma once

#include "forms/form_top_word.h"

#include <QList>
#include <QString>

class CFormTemplate;

// The cells of a form's column heading: shown columns (from 1) by heading
// rows (from 1, up to nTopNum), covered by the blocks of the heading words.
class CHeadingCells
{
public:
    // Columns of the layout that are shown (nType of 100 or more).
    static int ShownColumnCount(const CFormTemplate& t);
    // The highest heading row any word reaches, at least 1.
    static int HighestUsedRow(const CFormTemplate& t);
    // Empty when the words cover every heading cell exactly once; else the
    // warning that asks whether to store the layout anyway.
    static QString CheckCoverage(const CFormTemplate& t);
    // The warning of a heading that leaves cells uncovered or reaches
    // beyond the shown columns: it names the columns without a whole
    // heading and the words beyond them.
    static QString IncompleteWarning(const CFormTemplate& t);

    // The heading follows its columns when one is shown, hidden, added or
    // deleted, so that no word comes to stand over another column.
    // The shown number (from 1) a column at a layout position has, or
    // would have once shown.
    static int ShownIndex(const CFormTemplate& t, int position);
    // Takes shown column `shown` out of the heading: its own words are
    // removed and returned, spans over it narrow, the words right of it
    // move one column left.
    static QList<CFormTopWord> RemoveColumn(CFormTemplate& t, int shown);
    // Makes room for a column shown at `shown`: the words from there on
    // move one column right, a span over its two neighbours widens over
    // it; the column's own words (own, as RemoveColumn gave them) come back
    // where they fit, and the heading rows still uncovered get blocks with
    // its name. A layout without heading words is left without.
    static void InsertColumn(CFormTemplate& t, int shown, const QString& name, const QList<CFormTopWord>& own = {});
    // Shows or hides the column at a layout position, the heading following
    // as above; a column already so is left as it is.
    static void SetShown(CFormTemplate& t, int position, bool shown);
    // The first cell no word covers, row by row and within a row column by
    // column; false when every cell is covered.
    static bool FirstUncovered(const CFormTemplate& t, int* col, int* row);
    // True when any cell of the block lies inside a word of the layout other
    // than the one at position skip (-1: none).
    static bool Overlaps(const CFormTemplate& t, const CFormTopWord& block, int skip);
    // True when the block's corners lie within the heading (1..shown
    // columns, 1..nTopNum) and are in order.
    static bool IsInside(const CFormTemplate& t, const CFormTopWord& block);
};
