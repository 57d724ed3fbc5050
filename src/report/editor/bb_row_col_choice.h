#pragma once

#include <QString>

// The insert and delete dialog of rows and columns apart from its widgets:
// the four texts (start row from 1, start column letters, how many rows,
// how many columns), the spin steps and the OK checks.
class CBbRowColChoice
{
public:
    enum Field { StartRow = 0, StartColumn, Rows, Columns };
    enum Control { StartRowEdit = 1025, StartColumnEdit = 1027, RowsEdit = 1029, ColumnsEdit = 1031 };
    struct Failure
    {
        QString message; // empty: accepted
        int focus = 0;
    };

    // insert: true to insert, false to delete; the start texts are the
    // current cell's.
    CBbRowColChoice(bool insert, int rowCount, int columnCount, int currentRow, int currentColumn);

    bool Insert() const { return m_insert; }
    // One spin step; false, nothing changed, at a limit.
    bool Step(Field field, bool up);
    // The OK checks in order; on success the four results are read.
    Failure Check();

    QString texts[4];
    // Results after a passed check: 0-based starts and the counts.
    int startRow = 0;
    int startColumn = 0;
    int rows = 0;
    int columns = 0;

private:
    bool m_insert;
    int m_rowCount;
    int m_columnCount;
};
