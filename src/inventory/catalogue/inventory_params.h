#pragma once

#include <QList>

class CDaoDatabase;

// The inventory module's rows of the year file's parameter table SysCsTab:
// the linked book's pattern (group 0), the accounting options and billing
// price kind (group 1), the caption counts (group 5) and the caption lists
// they count (groups 10, 11, 12, 20, 21; 22, 23 and 40 ... 45 start empty).
namespace InventoryParams {

struct Row
{
    long item;
    const char* caption;
    const char* value;
};

// Group 5: the number of captions in the group of the same number.
const QList<Row>& ListLengths();

// Inserts one row of a group, failing on error.
void InsertRow(CDaoDatabase* db, long group, const Row& row);

// The first rows of a new year file: every default parameter row and the
// first warehouse "01", all in one transaction.
void InsertInitialRows(CDaoDatabase* db);

} // namespace InventoryParams
