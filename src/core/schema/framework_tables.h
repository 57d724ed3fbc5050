#pragma once

#include "core/db/dao_schema.h"

class CDaoDatabase;

// Definitions of the framework's tables in a year file, in creation order.
// The page-settings tables belong to the page settings store; the modules add
// their own tables after these.
namespace FrameworkTables {
// Characters of SYSTAB.NA, the unit name.
constexpr int kUnitNameWidth = 40;

DaoTableDef SysTab();        // SYSTAB: unit, supervisor, code, year, month, ...
DaoTableDef SysCsTab();      // SYSCSTAB: the parameter table
DaoTableDef Opr();           // OPR: operators
DaoTableDef Pwr();           // PWR: rights granted to operators
DaoTableDef KvFormList();
DaoTableDef KvFormFormula();
DaoTableDef KvFormTopWord();
DaoTableDef KvFormHeadNote();
DaoTableDef KvVar();         // KVVAR: formula variables

// All of the above in creation order.
QList<DaoTableDef> All();

// Gives the tables of an existing year file the indexes they lack.
void CreateMissingIndexes(CDaoDatabase* db);

// Tables whose rows go from an old year file into a new one, in copy order.
QStringList CopiedToNewYear();
} // namespace FrameworkTables
