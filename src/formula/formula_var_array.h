#pragma once

#include "formula/formula_var.h"

#include <QList>

// The variables of a set, in the order they were added or loaded.
class CFormulaVarArray
{
public:
    // Appends a copy and returns its index.
    int Add(const CFormulaVar& var)
    {
        m_items.append(var);
        return int(m_items.size() - 1);
    }
    CFormulaVar GetAt(int index) const { return m_items.at(index); }
    void SetAt(int index, const CFormulaVar& var) { m_items[index] = var; }
    void InsertAt(int index, const CFormulaVar& var) { m_items.insert(index, var); }
    void RemoveAt(int index) { m_items.removeAt(index); }
    void RemoveAll() { m_items.clear(); }
    int GetSize() const { return int(m_items.size()); }

    const CFormulaVar& operator[](int index) const { return m_items.at(index); }
    CFormulaVar& operator[](int index) { return m_items[index]; }
    bool operator==(const CFormulaVarArray& other) const { return m_items == other.m_items; }

private:
    QList<CFormulaVar> m_items;
};
