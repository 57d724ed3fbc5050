#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class CListPrintSet;

// Page arithmetic of the list printer, in whatever unit the sizes are given
// (0.1 mm when counting pages, printer pixels when placing rows).
namespace ListPage {

// Body rows that fit on one page: the page length less the top and bottom
// margins, the page-head and page-foot lines, the title row and the row of
// column titles, divided by the body row height. 0 when none fits.
int RowsPerPage(int pageLength, int topMargin, int bottomMargin, int headLines, int headRowHeight,
                int footLines, int footRowHeight, int titleRowHeight, int bodyRowHeight);
// The same figure from a list's settings (the page as printed).
int RowsPerPage(const CListPrintSet& set, int headLines, int footLines);

// Pages for a number of items: at least 1 (an empty list prints one page).
int PageCount(int items, int rowsPerPage);

// Spreads screen widths over a printed width in proportion; widths whose
// sum is not above 0 share the width equally.
QList<int> SpreadWidths(const QList<int>& widths, int printedWidth);

// A page-head or page-foot line for page n of count: "%0" becomes n, "%1"
// the count, "%" before any other character is dropped (the character
// stays), a "%" at the end is dropped.
QString SubstitutePageNumbers(const QString& line, int page, int pageCount);

// The lines of a page-head or page-foot text, split at CR LF; an empty text
// has no lines and a CR LF at the end starts no further line.
QStringList SplitLines(const QString& text);

// The sides ("左", "上", "右", "下" in that order) whose margin is below the
// printer's unprintable offset (horizontal for left and right, vertical for
// top and bottom), followed by "边纸边距太小！"; empty when every margin fits.
QString MarginWarning(const int margins[4], int offsetX, int offsetY);

} // namespace ListPage
