#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// One report held as a grid of cell texts for formulas to read: loaded by
// reference (a report file, a sub-table file or a report of a year file) or
// given the data of the report being computed.
class CReportSource
{
public:
    // Not loaded, empty reference, no cells, counts 0, today's local date.
    CReportSource();
    virtual ~CReportSource() = default;
    CReportSource(const CReportSource&) = default;
    CReportSource& operator=(const CReportSource&) = default;

    // Not loaded, empty reference, cell position and counts 0; the cells stay.
    void Reset();
    // Loads the report a reference names: ".JVQ" and ".BSJ" files (which
    // must exist) and database references (no extension). False, with the
    // source unchanged, when it cannot be read.
    bool Load(const QString& reference);
    // Takes a report's data directly.
    void SetData(const QString& reference, int rows, int columns, const QStringList& cells);
    // Turns a cell text of this source into the value formulas see: for a
    // report file (".JVQ") the part before the first byte 0x01 without its
    // inline format codes; other texts unchanged.
    void CleanCellText(QString& text) const;
    bool IsLoaded() const { return m_bLoaded; }
    // The cell text at (column, row), empty outside the grid.
    QString CellText(int column, int row) const;

    bool m_bLoaded = false;
    int m_nYear = 0;
    int m_nMonth = 0;
    int m_nDay = 0;
    QString m_strRef;
    // The cell being computed (from 0).
    int m_nCol = 0;
    int m_nRow = 0;
    QStringList m_cells;
    int m_nRows = 0;
    int m_nCols = 0;

private:
    bool LoadThrough(const QString& reference);
};
