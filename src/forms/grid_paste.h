#pragma once

#include "core/text/text_grid.h"

#include <QList>
#include <QString>
#include <QStringList>

// A clipboard text pasted into the body of a form's grid: the text split
// once into lines and cells (TAB between cells, a line feed ending each
// line, carriage returns kept), and where its lines and cells go. The grid
// asks it line by line, so a paste's time grows with its lines.
class CGridPaste
{
public:
    explicit CGridPaste(const QString& text);

    // The size as CountTextGrid gives it: Lines() is the number of line
    // feeds, so a text with TABs and no line feed has no line.
    int Lines() const { return m_size.rows; }
    int Columns() const { return m_size.columns; }
    // One value without a TAB or a second line: typed in at the caret.
    bool IsOneCell() const { return m_size.rows == 1 && m_size.columns == 1; }
    // The text of a cell; empty when the line or the cell is missing.
    QString Cell(int line, int column) const;

    // Pasted in the body's first column, lines at least as wide as the body
    // are inserted as whole rows at the current row; any other paste
    // overwrites a block from the current cell.
    bool InsertsWholeRows(int column, int columnCount) const { return column == 0 && m_size.columns >= columnCount; }

    struct Piece
    {
        int column = 0; // the body column
        QString text;
    };
    // The cells of one line pasted from the body column firstColumn, in the
    // order they are entered, as the user would type them: first those the
    // line leaves empty (to be cleared), then the others left to right, so
    // an empty cell never undoes what another cell of the line set. Columns
    // beyond the body's last are not among them.
    QList<Piece> LineCells(int line, int firstColumn, int columnCount) const;

    // The part of the message after the paste that names what found no
    // place: the lines from placed + 1 on (counted from 1) that found no
    // row, and the clipboard columns beyond the body's last column that
    // hold text in a placed line. Empty when everything found its place.
    QString LeftOut(int placed, int firstColumn, int columnCount) const;

private:
    TextGridSize m_size;
    QList<QStringList> m_lines;
};
