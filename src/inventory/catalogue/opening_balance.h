#pragma once

#include "core/coded/kv_data.h"

#include <QList>
#include <QString>

class CDaoDatabase;

// The opening balance of an item in a warehouse is one P3 row without a bill
// number (see InventoryTables::OpeningRowCondition), so every stock sum over
// P3 includes it. At most one such row exists per item and warehouse.

// A quantity and an amount.
class CStockValue
{
public:
    double m_dQuantity = 0;
    double m_dAmount = 0;

    // Zeroes the pair, then reads the item's opening balance in the
    // warehouse; false (and zero) when it has none.
    bool ReadOpening(const QString& warehouse, const QString& item, CDaoDatabase* db);
};

// One pair per node of nodes (rows of CH), each the sum of the warehouse's
// opening balances of the node and its subtree; a class keeps quantity 0,
// since quantities of different items do not add up. With a class code only
// the rows of that class's subtree are read. A row belongs to the first node
// whose code is the row's code or a prefix of it followed by "-".
void SumOpeningBalances(const QString& warehouse, const QString& classCode, const CKvDataArray& nodes,
                        QList<CStockValue>* out, CDaoDatabase* db);

// What WriteOpeningBalance stores.
struct COpeningBalance
{
    QString warehouse;
    QString item;
    QString date;       // start of business month 1 of the year file
    QString secondDate; // start of business month 1 of the linked book, or empty
    QString operatorNo;
    double quantity = 0; // stored with six decimals
    double amount = 0;   // stored with two decimals
};

// Replaces the item's opening balance in the warehouse, in one transaction:
// the old row goes, and a new one is stored unless quantity and amount are
// both zero. Its summary says whether the year file's folder holds the
// previous year's file ("上 年 结 转") or not ("期 初 余 额").
void WriteOpeningBalance(const COpeningBalance& balance, CDaoDatabase* db);
