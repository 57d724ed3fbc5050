#pragma once

#include "core/db/dao_schema.h"

#include <QList>

// The current-accounts tables of a year file, columns in stored order.
namespace AccountsTables {
DaoTableDef MoneyDir();      // MONEYDIR: money accounts
DaoTableDef Frd();           // FRD: the party catalogue, index "Frd"
DaoTableDef MoneySheetDir(); // settlement bill headers
DaoTableDef MoneySheet();    // current-account lines

// All four in creation order.
QList<DaoTableDef> All();
} // namespace AccountsTables
