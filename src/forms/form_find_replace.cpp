/*
 * Holds the find and replace texts and runs them over a range of cells. FindInRange begins a
 * search and FindNext goes on from a given cell, both testing cells with MatchesFind, while
 * ReplaceIn works from the replace texts and leaves the find text alone. One whole-match flag
 * serves both, so the later of SetFind and SetReplace decides it.
 */
#include "forms/form_find_replace.h"

#include "core/text/text_helpers.h"
#include "forms/form_body_cells.h"

void CFormFindReplace::SetFind(const QString& find, bool wholeMatch)
{
    m_find = find;
    m_wholeMatch = wholeMatch;
}

void CFormFindReplace::SetReplace(const QString& find, const QString& with, bool wholeMatch)
{
    m_replaceFind = find;
    m_replaceWith = with;
    m_wholeMatch = wholeMatch;
}

bool CFormFindReplace::MatchesFind(const QString& text) const
{
    return m_wholeMatch ? text == m_find : text.contains(m_find);
}

bool CFormFindReplace::FindInRange(IFormBodyCells& cells, int& row, int& column) const
{
    const auto match = [&](int r, int c) { return cells.CellExists(r, c) && MatchesFind(cells.CellText(r, c)); };
    // From the range's last cell, so that its first cell is examined first
    // and the last one at the end.
    int r = m_searchRange.nLastRow;
    int c = m_searchRange.nLastCol;
    // When the walk finds nothing, r and c still stand on the last cell, which match then tests
    // itself.
    if (!m_searchRange.FindNext(r, c, match) && !match(r, c))
        return false;
    row = r;
    column = c;
    return true;
}

bool CFormFindReplace::FindNext(IFormBodyCells& cells, int& row, int& column) const
{
    if (!CanFindNext())
        return false;
    return m_searchRange.FindNext(
        row, column, [&](int r, int c) { return cells.CellExists(r, c) && MatchesFind(cells.CellText(r, c)); });
}

int CFormFindReplace::ReplaceIn(const CFormSearchRange& range, int startRow, int startColumn,
                                IFormBodyCells& cells) const
{
    if (m_replaceFind.isEmpty())
        return 0;
    int count = 0;
    range.ForEach(startRow, startColumn, [&](int r, int c) {
        if (!cells.CellExists(r, c) || !cells.IsCellEditable(r, c))
            return;
        const QString text = cells.CellText(r, c);
        if (m_wholeMatch && text != m_replaceFind)
            return;
        if (!text.contains(m_replaceFind))
            return;
        // A cell counts once however often it holds the text, and not when StoreText turns the new
        // text down.
        if (cells.StoreText(r, c, ReplaceAll(text, m_replaceFind, m_replaceWith)))
            ++count;
    });
    return count;
}
