#pragma once

#include "core/coded/kv_data.h"

#include <QString>
#include <QStringList>

class CDaoDatabase;
class CChSubt;

// What the inventory catalogue dialog reads, writes and shows, apart from
// the widgets. Changes write their log lines (category 701) after they
// succeeded.
namespace GoodsCatalogue {

// The rows the dialog lists: with a name filter every item of the whole
// catalogue whose name contains the text (taken literally), by code;
// without, the children of the level, classes first.
void ReadRows(const QString& level, const QString& nameFilter, CKvDataArray* out, CDaoDatabase* db);

// The item-note captions in use (group 11, as many as group 5 item 11).
QStringList ItemNoteCaptions(CDaoDatabase* db);

// The texts of one row outside opening mode: code, name, "存货" or "类组",
// reference cost, tax rate, the notes.
QStringList RowTexts(const CKvData& node, int noteCount);
// The texts of one row in opening mode: code, name, quantity (blank for
// 0), unit price (blank unless quantity and amount share a sign), amount.
QStringList OpeningRowTexts(const CKvData& node, double quantity, double amount);
// amount / quantity with 2 to 4 decimals, blank when the quantity is about
// 0 or quantity and amount do not have the same sign.
QString UnitPriceText(double quantity, double amount);
// "合计: " and the total, right-aligned in 17 characters.
QString TotalText(double total);

// A class of 13 or 14 characters has no room for a child code.
bool CanEnterClass(const QString& code, CDaoDatabase* db);
bool IsItem(const QString& code, CDaoDatabase* db);
bool Exists(const QString& code, CDaoDatabase* db);

// The months of the period mode: 0 when both are valid (then written back
// as two digits), 1 when the first is wrong, 2 when the last is.
int CheckMonths(QString* first, QString* last);

// The start of business month 1 of the linked accounting book; empty
// without a book or when it cannot be read.
QString BookStartDate(CDaoDatabase* db);

// Deletes one node (its messages shown) and logs "删除：code".
bool Delete(const QString& code, CDaoDatabase* db);
// Pastes one node with its subtree: a move within the file (a change of
// code) or a copy from source; target may come back changed. Logs on
// success.
bool Paste(CDaoDatabase* source, const QString& code, QString* target, bool move, CDaoDatabase* db);

} // namespace GoodsCatalogue
