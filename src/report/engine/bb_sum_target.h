#pragma once

#include "core/text/decimal_sum.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class CDaoDatabase;
class CReportSource;

// The cells a consolidation adds into, each kept as a running total
// between sources. A cell whose format (fewest, most decimals) has
// negative fewest decimals is text and takes no sums, nor does one whose
// text is not a number, nor one whose source text is not. A source adds
// over the rows and columns both have, its values scaled by 10^-scale and
// each sum rounded to `decimals` places, half away from zero.
class CBbSumTarget
{
public:
    // formats: per cell, in this target's layout.
    void Reset(int rows, int columns, const QStringList& cells, const QList<QPair<int, int>>& formats, int scale,
               int decimals);
    int Rows() const { return m_rows; }
    int Columns() const { return m_columns; }

    // Adds a loaded report's cell texts (a report or sub-table file), each
    // as formulas read it (of a report file its mother text without
    // codes) and cleaned as a stored part is; one that is not loaded
    // changes nothing.
    void Add(const CReportSource& source);
    // Adds the values report nNo's sub-table sSubNo has in a year file (the
    // sub-table's cell texts as the sheet would load them, cells without
    // a value empty), rows and columns the report's counts. Raises
    // CDaoException on a database failure, with nothing added.
    void AddStored(CDaoDatabase* db, int nNo, const QString& sSubNo, int rows, int columns);

    // The cells' texts, row by row.
    QStringList Values() const;

private:
    // What a source holds in one cell.
    enum Kind : std::uint8_t { Empty, Plain, NotNumber, Text };
    void AddCells(int rows, int columns);
    void SetCellText(int i, const QString& text);

    int m_rows = 0;
    int m_columns = 0;
    int m_scale = 0;
    int m_decimals = 2;
    std::vector<DecimalSum::Total> m_totals;
    std::vector<bool> m_textFormat;
    // The source being added, one entry per cell of its layout.
    std::vector<Kind> m_kinds;
    std::vector<DecimalSum::Number> m_numbers;
    QList<QString> m_texts;
};
