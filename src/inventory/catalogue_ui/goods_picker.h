#pragma once

#include <QString>

class CDaoDatabase;
class QWidget;

// Picking from the inventory catalogue for bills, ledgers and queries.
namespace GoodsPicker {

// Pick modes of the catalogue dialog.
constexpr int kItem = 1; // an item; classes are entered
constexpr int kAny = 2;  // an item or a class

// Opens the catalogue at code (its level, the code selected); after OK
// code is the picked entry and true comes back; false when cancelled.
bool Pick(CDaoDatabase* db, QWidget* parent, int mode, QString& code);

// The same with a month range and a warehouse (the item detail ledger):
// period is 4 characters of year, 2 of the first and 2 of the last month,
// and comes back with the chosen months; warehouse empty for all.
bool PickWithPeriod(CDaoDatabase* db, QWidget* parent, QString& code, QString& period, QString& warehouse);

} // namespace GoodsPicker
