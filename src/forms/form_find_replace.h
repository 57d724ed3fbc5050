#pragma once

#include "forms/form_search_range.h"

#include <QString>

class IFormBodyCells;

// What a grid's find and replace look for and where: the find text, the
// replace texts, whole-cell matching (shared by both) and the range a find
// keeps for "find next". The searches walk the range in its scan order
// (CFormSearchRange) over a cell interface.
class CFormFindReplace
{
public:
    // The find text and matching chosen for a find.
    void SetFind(const QString& find, bool wholeMatch);
    // The texts and matching chosen for a replace; the find text stays.
    void SetReplace(const QString& find, const QString& with, bool wholeMatch);

    const QString& FindText() const { return m_find; }
    const QString& ReplaceFindText() const { return m_replaceFind; }
    const QString& ReplaceWithText() const { return m_replaceWith; }
    bool IsWholeMatch() const { return m_wholeMatch; }
    // "Find next" has something to look for.
    bool CanFindNext() const { return !m_find.isEmpty(); }

    // The range a find walks; "find next" goes on in it.
    void SetSearchRange(const CFormSearchRange& range) { m_searchRange = range; }
    const CFormSearchRange& SearchRange() const { return m_searchRange; }

    // A cell text the find text matches: the whole text, or within it.
    bool MatchesFind(const QString& text) const;
    // The first existing matching cell of the search range, its first cell
    // examined first and its last cell at the end; false, with row and column
    // unchanged, when none matches.
    bool FindInRange(IFormBodyCells& cells, int& row, int& column) const;
    // The next existing matching cell of the search range after (row,
    // column), as CFormSearchRange::FindNext walks; false (nothing moved)
    // when there is no find text or no match.
    bool FindNext(IFormBodyCells& cells, int& row, int& column) const;
    // Replaces the replace-find text in every existing editable cell of the
    // range that holds it (when whole matching, only cells holding exactly
    // it), visiting from the start cell; returns how many cells took their
    // new text. Nothing without a replace-find text.
    int ReplaceIn(const CFormSearchRange& range, int startRow, int startColumn, IFormBodyCells& cells) const;

private:
    QString m_find;
    QString m_replaceFind;
    QString m_replaceWith;
    bool m_wholeMatch = false;
    CFormSearchRange m_searchRange;
};
