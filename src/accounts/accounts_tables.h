#pragma once

#include "core/db/dao_schema.h"

#include <QList>

// The current-accounts tables of a year file, columns in stored order.
namespace AccountsTables {
DaoTableDef MoneyDir();      // MONEYDIR: money accounts
DaoTableDef Frd();           // FRD: the party catalogue, index "Frd"
DaoTableDef MoneySheetDir(); // settlement bill headers
DaoTableDef MoneySheet();    // current-account lines
// The index of MoneySheet that the balance tables read (type, party, date,
// direction, amount); year files made before it get it at login.
DaoIndexDef BalanceIndex();

// All four in creation order.
QList<DaoTableDef> All();
} // namespace AccountsTables
