/*
 * Carries one inventory item at a time from last year's file into the current one. An item is
 * either copied row by row, using the key columns from CopyKeys, or handed to a step that another
 * library put in with InstallStep. HasStep tells whether either way exists, and Run relies on it
 * before doing anything.
 */
#include "inventory/catalogue/ch_carry_forward.h"

#include "core/db/kv_dbset.h"

#include <QHash>

namespace ChCarryForward {

namespace {

QHash<int, Step>& Steps()
{
    static QHash<int, Step> steps;
    return steps;
}

// The key columns of the items carried as plain row copies.
QStringList CopyKeys(int number)
{
    switch (number) {
    case 0: return {QStringLiteral("KNo")};
    case 2: return {QStringLiteral("Yw"), QStringLiteral("KNo")};
    case 5: return {QStringLiteral("KNo")};
    default: return {};
    }
}

const Item* Find(int number)
{
    for (const Item& item : Items())
        if (item.number == number)
            return &item;
    return nullptr;
}

} // namespace

const QList<Item>& Items()
{
    static const QList<Item> items = {
        {0, "仓库目录", "GdLib"},   {1, "存货目录", "Ch"},          {2, "往来客户或存货领用单位", "Frd"},
        {3, "存货价目", "GdPrice"}, {4, "存货储量", "GdNum"},       {5, "货币资金账户目录", "MoneyDir"},
        {6, "存货明细账", "P3"},    {7, "往来结算", "MoneySheet"},
    };
    return items;
}

void InstallStep(int number, Step step)
{
    // A second step for the same number replaces the first. For 0, 2 and 5 a step would go unused,
    // since Run prefers the key columns.
    Steps().insert(number, std::move(step));
}

void UninstallSteps()
{
    Steps().clear();
}

bool HasStep(int number)
{
    return Find(number) && (!CopyKeys(number).isEmpty() || Steps().contains(number));
}

int Run(int number, CDaoDatabase* previous, CDaoDatabase* current, const Progress& progress)
{
    // Item 0 has copy keys and always passes, so a result of 0 can only mean done.
    if (!HasStep(number))
        return number;
    const QStringList keys = CopyKeys(number);
    bool ok = false;
    if (!keys.isEmpty())
        ok = DaoCopyTableRows(previous, current, QString::fromLatin1(Find(number)->table), progress, keys);
    else
        ok = Steps().value(number)(previous, current, progress);
    return ok ? 0 : -1;
}

} // namespace ChCarryForward
