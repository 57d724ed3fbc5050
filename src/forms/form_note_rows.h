#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The note rows of one side of a form (its head or its foot): per note row,
// the input fields on it, each with its position in the layout's note fields
// (CFormTemplate::m_aHeadNotes), its current text and one mark character
// ('0' unmarked, '1' marked). Reads outside the rows or fields give -1, an
// empty text or no mark; writes outside them change nothing.
class CFormNoteRows
{
public:
    CFormNoteRows() = default;

    void Clear() { m_rows.clear(); }
    // Adds a note row with the fields at the layout positions, their texts
    // and marks (a mark string shorter than the fields leaves the rest
    // unmarked).
    void AppendRow(const QList<int>& positions, const QStringList& texts, const QString& marks = QString());

    int RowCount() const { return int(m_rows.size()); }
    int FieldCount(int noteRow) const;
    // The layout positions of the row's fields, in field order.
    QList<int> Positions(int noteRow) const;
    int Position(int noteRow, int field) const;
    QString Text(int noteRow, int field) const;
    // The row's mark characters, one per marked field from the first.
    QString Marks(int noteRow) const;

    void SetText(int noteRow, int field, const QString& text);
    // Marks or unmarks a field; the row's marks are first padded with '0'
    // up to the field.
    void SetMark(int noteRow, int field, bool marked);

    bool operator==(const CFormNoteRows& other) const = default;

private:
    struct Row
    {
        QList<int> positions;
        QStringList texts;
        QString marks;
        bool operator==(const Row& other) const = default;
    };
    bool HasField(int noteRow, int field) const;

    QList<Row> m_rows;
};
