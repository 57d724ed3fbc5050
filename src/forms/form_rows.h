#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <initializer_list>

// The rows of a form, held compactly: each row is one buffer with its cell
// count, the end offset of every cell and the cells' text in UTF-8. A row is
// encoded once when it is added; a cell is decoded when it is read. Empty
// cells read as null strings. Rows may differ in their number of cells.
//
// Each row carries its mark, a text the form gives it (for a document's
// rows, one character per shown column, '1' where the cell is marked). A
// row's mark comes and goes with the row: rows added without one have an
// empty mark, and inserting, removing or replacing rows never shifts a mark
// onto another row.
class CFormRows
{
public:
    CFormRows() = default;
    CFormRows(const QList<QStringList>& rows);
    CFormRows(std::initializer_list<QStringList> rows);

    qsizetype size() const { return m_rows.size(); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    void clear()
    {
        m_rows.clear();
        m_marks.clear();
    }
    void reserve(qsizetype count)
    {
        m_rows.reserve(count);
        m_marks.reserve(count);
    }

    void append(const QStringList& cells, const QString& mark = QString())
    {
        m_rows.append(Encode(cells));
        m_marks.append(mark);
    }
    void insert(qsizetype at, const QStringList& cells, const QString& mark = QString())
    {
        m_rows.insert(at, Encode(cells));
        m_marks.insert(at, mark);
    }
    // Inserts count rows of the same cells and mark at once.
    void insert(qsizetype at, qsizetype count, const QStringList& cells, const QString& mark = QString())
    {
        m_rows.insert(at, count, Encode(cells));
        m_marks.insert(at, count, mark);
    }
    void remove(qsizetype from, qsizetype count = 1)
    {
        m_rows.remove(from, count);
        m_marks.remove(from, count);
    }

    // The cells of a row; value gives an empty list outside the rows.
    QStringList row(qsizetype r) const;
    QStringList value(qsizetype r) const { return r >= 0 && r < size() ? row(r) : QStringList(); }
    // Replaces the row's cells; its mark stays.
    void setRow(qsizetype r, const QStringList& cells) { m_rows[r] = Encode(cells); }
    QList<QStringList> toList() const;

    // Number of cells of the row; 0 outside the rows.
    int cellCount(qsizetype r) const;
    // The cell's text; a null string outside the rows or the row's cells.
    QString cell(qsizetype r, int c) const;
    // Replaces the cell's text; nothing happens outside the row's cells.
    void setCell(qsizetype r, int c, const QString& text);

    // The row's mark; a null string outside the rows.
    QString mark(qsizetype r) const { return m_marks.value(r); }
    // Replaces the row's mark; nothing happens outside the rows.
    void setMark(qsizetype r, const QString& mark)
    {
        if (r >= 0 && r < m_marks.size())
            m_marks[r] = mark;
    }
    // Every row's mark, in the rows' order.
    const QStringList& marks() const { return m_marks; }

    // Read-only iteration yielding each row's cells.
    class const_iterator
    {
    public:
        const_iterator(const CFormRows* rows, qsizetype r) : m_p(rows), m_r(r) {}
        QStringList operator*() const { return m_p->row(m_r); }
        const_iterator& operator++()
        {
            ++m_r;
            return *this;
        }
        bool operator!=(const const_iterator& o) const { return m_r != o.m_r; }
        bool operator==(const const_iterator& o) const { return m_r == o.m_r; }

    private:
        const CFormRows* m_p;
        qsizetype m_r;
    };
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size()); }

private:
    static QByteArray Encode(const QStringList& cells);

    QList<QByteArray> m_rows;
    // One per row, kept in step with m_rows by every operation above.
    QStringList m_marks;
};
