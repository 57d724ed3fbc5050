#pragma once

#include <QString>

// Conditions of the log viewer's reads; every value is bound as a parameter.
// An empty text or a negative number means "any".

// Conditions on the tasks (KvTask).
struct KvTaskCondition
{
    // Start time prefix: "yyyymm" for a month or "yyyymmdd" for a day.
    QString datePrefix;
    // Computer name, compared whole.
    QString computer;

    bool IsEmpty() const { return datePrefix.isEmpty() && computer.isEmpty(); }
};

// Conditions on the lines (KvLog).
struct KvLogLineCondition
{
    // Operator log name, compared whole.
    QString op;
    // Categories from categoryFrom up to but not including categoryTo.
    int categoryFrom = -1;
    int categoryTo = -1;

    bool IsEmpty() const { return op.isEmpty() && categoryFrom < 0 && categoryTo < 0; }

    // One category.
    void SetCategory(int category)
    {
        categoryFrom = category;
        categoryTo = category + 1;
    }
    // Every category of a module (module id × 100 to module id × 100 + 99).
    void SetModule(int module)
    {
        categoryFrom = module * 100;
        categoryTo = module * 100 + 100;
    }
};
