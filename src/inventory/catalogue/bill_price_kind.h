#pragma once

#include <QString>
#include <QStringList>

class CDaoDatabase;

// The billing price kind: the sale-price kind whose price bills propose
// (SysCsTab group 1 item 10, -1 for none). The inventory descriptor keeps
// the choice of the open year file (read at every login); every reader
// checks it against the file's current number of sale-price kinds.
namespace BillPriceKind {

// The names of the file's sale-price kinds, as many as its count says.
QStringList Names(CDaoDatabase* db);
// kind when it is one of the file's sale-price kinds, else -1.
int InRange(int kind, CDaoDatabase* db);
// The stored choice, -1 when missing, empty or out of range.
int Stored(CDaoDatabase* db);
// The choice in use: the descriptor's when it is in range, else Stored.
int Current(CDaoDatabase* db);
// Stores the choice (-1: none) in one transaction, logs it with the kind's
// name and makes it the descriptor's.
void Store(int kind, CDaoDatabase* db);

} // namespace BillPriceKind
