#pragma once

#include "formula/caculate_child.h"

#include <QHash>
#include <QString>

#include <memory>

// The application evaluator with the column variables of a form: "#c1",
// "#c2", ... hold the values of one row as typed values (a number as
// canonical number text, a text as it stands), so a cell's content is never
// read as formula text. Other variables and functions go to the application
// evaluator. Nested evaluators (function arguments) see the same column
// values.
class CFormColumnCaculate : public CCaculateChild
{
public:
    CFormColumnCaculate() = default;
    ~CFormColumnCaculate() override = default;

    // Defines or replaces a column variable (name with its "#").
    void SetColumnValue(const QString& name, const QString& value, int type);
    // Defines or replaces "#c<number>" from a form cell as the row holds
    // it: a number column's cell (thousands commas dropped) is read as its
    // number, in canonical number text, once a formula reads it; a text
    // column's cell as it stands.
    void SetColumnCell(int number, const QString& cell, int type);
    void ClearColumnValues();
    bool HasColumnValue(const QString& name) const { return Find(name) != nullptr; }

    bool GetVariable(const QString& name, QString* value, int* type) override;
    // The column variables are bound values: built-in arguments reading
    // them are evaluated in place.
    bool IsBoundVariable(const QString& name) const override;
    void CopySettingsTo(CCaculate* other) override;
    std::unique_ptr<CCaculate> Clone() const override;

private:
    struct ColumnValue
    {
        QString text;
        int type = CALC_TYPE_NUMBER;
        bool set = false;
        bool cellText = false; // a number column's cell, not yet read as a number
    };
    const ColumnValue* Find(const QString& name) const;

    // "#c1", "#c2", ... by their number; other names by name.
    QList<ColumnValue> m_numbered;
    QHash<QString, ColumnValue> m_columns;
};
