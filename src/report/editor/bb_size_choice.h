#pragma once

#include "report/engine/kvar_selection_sizes.h"

#include <QList>
#include <QString>

// The row height and column width dialog apart from its widgets: the texts
// of its two parts (start and end row from 1 and height in millimetres;
// start and end column letters and width), its two keep buttons, the spin
// steps, the range tests on leaving an edit and the OK checks.
class CBbSizeChoice
{
public:
    enum Field { StartRow = 0, EndRow, Height, StartColumn, EndColumn, Width, FieldCount };
    enum Control {
        StartRowEdit = 1004,
        EndRowEdit = 1007,
        HeightEdit = 1009,
        StartColumnEdit = 1024,
        EndColumnEdit = 1027,
        WidthEdit = 1032,
    };
    // The largest size, in 0.1 mm.
    static constexpr int kMaxSize = 2000;
    struct Failure
    {
        QString message; // empty: accepted
        int focus = 0;
    };

    CBbSizeChoice(const KvarSelectionSizes& current, const QList<qint32>& heights, const QList<qint32>& widths,
                  int rowCount, int columnCount);

    // "%d 行", "%d 栏", "%.1f厘米" of all heights and of all widths.
    QString RowTotal() const;
    QString ColumnTotal() const;
    QString HeightTotal() const;
    QString WidthTotal() const;

    bool KeepRows() const { return m_keepRows; }
    bool KeepColumns() const { return m_keepColumns; }
    // Turned on, the part is emptied; turned off, refilled as opened.
    void SetKeepRows(bool on);
    void SetKeepColumns(bool on);

    // One spin step; false, nothing changed, at a limit.
    bool Step(Field field, bool up);
    // Whether the text's value lies in its range (checked on leaving it).
    bool InRange(Field field) const;
    // The OK checks; on success the result is read.
    Failure Check();

    QString texts[FieldCount];
    // The result after a passed check.
    KvarSelectionSizes result;
    bool setWidths = false;
    bool setHeights = false;

private:
    void FillRows();
    void FillColumns();
    qint32 Value(Field field) const;

    KvarSelectionSizes m_start;
    qint64 m_totalHeight = 0;
    qint64 m_totalWidth = 0;
    int m_rowCount;
    int m_columnCount;
    bool m_keepRows;
    bool m_keepColumns;
};
