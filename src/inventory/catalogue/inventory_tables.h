#pragma once

#include "core/db/dao_schema.h"

#include <QList>
#include <QString>

class CDaoDatabase;

// The inventory module's tables of a year file: warehouses (GDLIB), the
// catalogue of classes and items (CH), dated sale prices (GDPRICE) and stock
// limits (GDNUM), goods-bill headers (GDDIR) and the bill lines with the
// opening balances (P3). No table has a unique key: the writers test codes
// and bill numbers before they insert.
namespace InventoryTables {

DaoTableDef GdLib();
DaoTableDef Ch();
DaoTableDef GdPrice();
DaoTableDef GdNum();
DaoTableDef GdDir();
DaoTableDef P3();
// All of them in creation order.
QList<DaoTableDef> All();

// Brings a year file's inventory tables into the current layout. Missing
// tables are created with their indexes, all in one transaction. A file that
// had CH already (an older file) then gets the indexes its tables lack (one
// transaction), CH.TaxRate (17 on every existing
// row) and the missing caption counts of group 5 (value "0"), each step in
// one transaction and only when its own test still asks for it, so that
// opening a file again changes nothing.
void CreateOrUpgrade(CDaoDatabase* db);

// The condition that picks the opening-balance rows of P3: no bill number,
// stored empty or Null.
QString OpeningRowCondition();

// The sale-price kind columns of GDPRICE and the note columns of GDLIB and CH.
constexpr int kValueColumns = 10;

} // namespace InventoryTables
