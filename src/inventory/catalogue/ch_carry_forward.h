#pragma once

#include <QList>
#include <QString>

#include <functional>

class CDaoDatabase;

// The inventory items of the year-end carry-forward, from the previous
// year's file into the open one. The warehouse list, the parties and the
// money accounts are plain row copies (rows whose key the current file
// lacks are inserted); the catalogue, prices, stock limits, stock balances
// and settlements have steps of their own, which the libraries that keep
// those data install. Only items with a step are offered.
namespace ChCarryForward {

struct Item
{
    int number;
    const char* caption;
    const char* table;
};

// Every item in offering order.
const QList<Item>& Items();

using Progress = std::function<void(const QString&)>;
// True when the item was carried.
using Step = std::function<bool(CDaoDatabase* previous, CDaoDatabase* current, const Progress& progress)>;

void InstallStep(int number, Step step);
void UninstallSteps();
bool HasStep(int number);

// Carries one item: 0 when done, -1 when it failed, the number itself when
// no item of that number can be carried.
int Run(int number, CDaoDatabase* previous, CDaoDatabase* current, const Progress& progress);

} // namespace ChCarryForward
