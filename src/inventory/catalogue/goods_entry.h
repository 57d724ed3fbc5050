#pragma once

#include "inventory/catalogue/ch_subt.h"

#include <QString>

class CDaoDatabase;

// The rules of the inventory entry editor: code segments, the tax rate,
// the opening quantity, price and amount, and storing an entry with its
// log lines (category 701, balances 702) after each change succeeded.
namespace GoodsEntry {

// A tax rate from 0 to 100 percent (with a small tolerance).
bool IsTaxRateValid(double rate);
// The unit price for a quantity and amount, 4 decimals; empty when the
// quantity is about 0 or the two differ in sign.
QString PriceText(double quantity, double amount);
// price × quantity, 2 decimals.
QString AmountText(double price, double quantity);

// Inserts a new entry or replaces old by entry (the node's messages shown
// on refusal); a class whose tax rate moved passes it to its descendants
// in the same transaction.
bool Store(CChSubt& entry, const CChSubt& old, bool isNew, CDaoDatabase* db);

// What WriteBalance stores.
struct Balance
{
    QString warehouse;
    QString item;
    QString bookStart;
    QString operatorNo;
    double quantity = 0;
    double amount = 0;
};
// The item's opening balance in the warehouse, replaced in one
// transaction; a zero balance removes it. Logs "修改余额：warehouse_item".
void WriteBalance(const Balance& balance, CDaoDatabase* db);

} // namespace GoodsEntry
