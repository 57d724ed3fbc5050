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
class CFormRows
{
public:
    CFormRows() = default;
    CFormRows(const QList<QStringList>& rows);
    CFormRows(std::initializer_list<QStringList> rows);

    qsizetype size() const { return m_rows.size(); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    void clear() { m_rows.clear(); }
    void reserve(qsizetype count) { m_rows.reserve(count); }

    void append(const QStringList& cells) { m_rows.append(Encode(cells)); }
    void insert(qsizetype at, const QStringList& cells) { m_rows.insert(at, Encode(cells)); }
    // Inserts count rows of the same cells at once.
    void insert(qsizetype at, qsizetype count, const QStringList& cells) { m_rows.insert(at, count, Encode(cells)); }
    void remove(qsizetype from, qsizetype count = 1) { m_rows.remove(from, count); }

    // The cells of a row; value gives an empty list outside the rows.
    QStringList row(qsizetype r) const;
    QStringList value(qsizetype r) const { return r >= 0 && r < size() ? row(r) : QStringList(); }
    void setRow(qsizetype r, const QStringList& cells) { m_rows[r] = Encode(cells); }
    QList<QStringList> toList() const;

    // Number of cells of the row; 0 outside the rows.
    int cellCount(qsizetype r) const;
    // The cell's text; a null string outside the rows or the row's cells.
    QString cell(qsizetype r, int c) const;
    // Replaces the cell's text; nothing happens outside the row's cells.
    void setCell(qsizetype r, int c, const QString& text);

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
};
