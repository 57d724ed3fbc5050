#pragma once

#include <QString>

class CDaoDatabase;

// What the goods bills read of the warehouses (table GDLIB).
namespace BillWarehouses {

long Count(CDaoDatabase* db);
// The code of the only warehouse when there is exactly one; with none,
// warehouse "01" "仓库一" is made first and its code given; with several,
// an empty code.
QString DefaultCode(CDaoDatabase* db);
// True with the name when a warehouse has that code.
bool ReadName(const QString& code, QString* name, CDaoDatabase* db);

} // namespace BillWarehouses
