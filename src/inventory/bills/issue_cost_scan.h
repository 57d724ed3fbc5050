#pragma once

#include "inventory/bills/issue_cost.h"

#include <QByteArray>
#include <QList>
#include <QString>

class CDaoDatabase;
class CDaoStatement;

// The sums the issue costing needs of the goods lines up to a business
// month, per group (an item in company mode, a warehouse and item in
// warehouse mode), made in one pass over the lines in the order of the month
// index and added up in that order, so that each sum is the one the engine
// gives for the same lines. Used by the issue costing and its pricing.
namespace IssueCostScan {

// A text column as the groups compare it (the engine's NOCASE collation).
struct Code
{
    bool null = true;
    QByteArray key; // folded
    bool operator==(const Code& o) const { return null == o.null && key == o.key; }
};
// Null first, then in folded order.
bool operator<(const Code& a, const Code& b);

struct Group
{
    Code warehouseKey; // null in company mode
    Code itemKey;
    QString warehouse; // as stored, trailing blanks cut; empty in company mode
    QString item;
    qint64 priced = 0;          // the month's lines to be priced
    double openingQuantity = 0; // earlier months and rows without a type (F * NU)
    double openingValue = 0;
    double receiptQuantity = 0; // the month's receipts (F * NU)
    double receiptValue = 0;
    double issueQuantity = 0; // the month's issues (NU, MY)
    double issueValue = 0;
    double restQuantity = 0; // everything but the lines to be priced (F * NU)
    double restValue = 0;
    QList<IssueCostLine> pricedLines; // the month's lines to be priced
};

// The groups with lines up to the month, ordered by warehouse and item.
QList<Group> SumThroughMonth(bool warehouseMode, const QString& month, CDaoDatabase* db);

// Whether a type (YW, null for none) is one of the month's lines to be
// priced: "1" to "3" in warehouse mode, "1" to "4" in company mode.
bool IsPricedType(bool warehouseMode, const char* type, int bytes);

// What an item without stock takes its unit cost from: over every line of its
// group, F * NU and F * MY of the lines of earlier months and of the month's
// lines without a type, those whose F * NU is 0 or more apart from those whose
// F * NU is 0 or less (a line of an earlier month counts in both).
struct History
{
    qint64 lines = 0; // every line of the group
    double quantityUp = 0, valueUp = 0;
    double quantityDown = 0, valueDown = 0;
};

// The sums of the lines a statement gives (PTT, YW, F, NU, MY), added up in
// the order it gives them, so that each is the one the engine gives for a
// Total over the same lines; the month is compared with the month column
// trimmed of blanks, byte by byte.
History SumHistory(CDaoStatement& lines, const QByteArray& month);

// A number as the statements and the summary write it: six decimals.
double SixDecimals(double value);

// The hash key of a group.
QByteArray GroupKey(const Code& warehouse, const Code& item);

} // namespace IssueCostScan
