#pragma once

#include "forms/form_column.h"
#include "forms/form_column_model.h"
#include "forms/form_head_note.h"
#include "forms/kv_doc.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>

// A form document laid out by hand for the grid tests: shown columns with
// their type, alignment, width, decimals, kind, total kind and formula, and
// the rows.
struct GridTestColumn
{
    QString type = QStringLiteral("STRING NOT");
    QString align = QStringLiteral("LEFT");
    int width = 10;
    int lessDecimals = 0;
    int moreDecimals = 2;
    int kind = 0;
    int total = 0;
    QString formula;

    // A right-aligned number column of width 10 that is summed.
    static GridTestColumn SummedNumber()
    {
        GridTestColumn c;
        c.type = QStringLiteral("NUMBER");
        c.align = QStringLiteral("RIGHT");
        c.total = CFormColumn::TotalSum;
        return c;
    }
};

// A used input field of a head (tail 0) or foot (tail 1) note row.
inline CFormHeadNote GridTestNote(int tail, int row, int position, int length, const QString& words = QString())
{
    CFormHeadNote n;
    n.Set(tail, row, length * 100 + position, 1, 1, QStringLiteral("n"), words);
    return n;
}

// Note rows laid out by hand: per row the layout positions of its fields,
// their texts and marks.
inline CFormNoteRows GridTestNotes(const QList<QList<int>>& positions, const QList<QStringList>& texts,
                                   const QStringList& marks = {})
{
    CFormNoteRows rows;
    for (qsizetype r = 0; r < std::max(positions.size(), texts.size()); ++r)
        rows.AppendRow(positions.value(r), texts.value(r), marks.value(r));
    return rows;
}

class GridTestDoc : public CKvDoc
{
public:
    using CKvDoc::MutableColumns;
    void SetNotes(const CFormNoteRows& head, const CFormNoteRows& tail) { SetNoteRows(head, tail); }
    bool IsReadOnly() override { return readOnly; }

    void SetColumns(const QList<GridTestColumn>& columns)
    {
        ClearColumns();
        EditFormTemplate().m_aColumns.clear();
        for (int i = 0; i < columns.size(); ++i) {
            const GridTestColumn& c = columns[i];
            CFormColumnModel::Column a;
            a.align = c.align;
            a.valueType = c.type;
            a.editWidth = c.width;
            a.moreDecimals = c.moreDecimals;
            a.lessDecimals = c.lessDecimals;
            a.kind = c.kind;
            a.totalKind = c.total;
            a.formula = c.formula;
            MutableColumns().AppendShown(a, c.width);
            EditFormTemplate().m_aColumns.append(CFormColumn());
        }
    }

    void SetRows(const QList<QStringList>& rows) { MutableRows() = rows; }
    // The rows as the document's own building reaches them, for a test to
    // change them behind the document's operations.
    using CKvDoc::MutableRows;

    bool readOnly = false;
};
