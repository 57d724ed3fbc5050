#pragma once

#include "forms/form_body_cells.h"

#include <QList>
#include <QPoint>
#include <QSet>
#include <QStringList>

// A table of cell texts behind the editing rules' cell interface: rows may
// be shorter than others (their missing cells do not exist), some cells are
// read-only and some refuse what is stored. Every store is logged in order.
class CFakeBodyCells final : public IFormBodyCells
{
public:
    explicit CFakeBodyCells(QList<QStringList> rows) : m_rows(std::move(rows)) {}

    bool CellExists(int row, int column) override
    {
        return row >= 0 && row < m_rows.size() && column >= 0 && column < m_rows[row].size();
    }
    QString CellText(int row, int column) override { return m_rows.value(row).value(column); }
    bool IsCellEditable(int row, int column) override { return !readOnly.contains(QPoint(column, row)); }
    bool StoreText(int row, int column, const QString& text) override
    {
        stored.append(QPoint(column, row));
        if (refused.contains(QPoint(column, row)))
            return false;
        m_rows[row][column] = text;
        return true;
    }
    const QList<QStringList>& Rows() const { return m_rows; }

    // Cells as (column, row).
    QSet<QPoint> readOnly;
    QSet<QPoint> refused;
    QList<QPoint> stored;

private:
    QList<QStringList> m_rows;
};
