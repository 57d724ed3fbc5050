#pragma once

#include <QList>
#include <QString>

class CDaoDatabase;

// The monthly weighted-average issue cost. For a business month (its two
// digit text "01" ... "12", the PTT of the bills) the opening stock of an
// item and its receipts of the month give one unit cost, and every outgoing
// goods line of the month is priced at it, so that the item's stock value is
// exact to the cent. Company mode keeps one cost per item over all
// warehouses and prices move lines like issues; warehouse mode keeps one
// cost per item in each warehouse and counts a move as a receipt of the
// receiving warehouse at its stored amount, never repricing it.
//
// The lines to be priced in a month are its P3 rows of types "1" to "3"
// (warehouse mode) or "1" to "4" (company mode), either direction.

// One of a group's lines to be priced in the month, as the pricing reads
// it: its direction F and quantity NU (either may be null), and whether it
// is one of the month's issues that the summary's issue figures add up.
struct IssueCostLine
{
    bool hasDirection = false;
    double direction = 0;
    bool hasQuantity = false;
    double quantity = 0;
    bool issue = false;

    bool operator==(const IssueCostLine& o) const = default;
};

// One summary row of a month, as the cost computation sheet shows it.
struct IssueCostRow
{
    QString item;
    QString quantity;       // opening and receipts Q, "%.4lf"
    QString unitCost;       // c, "%lf"
    QString amount;         // opening and receipts A, "%.2lf"
    QString issueQuantity;  // "%.4lf"
    QString issueUnitCost;  // "%lf"
    QString issueAmount;    // "%.2lf"
    QString warehouse;      // empty in company mode
    // The stock through the month of everything but the lines to be
    // priced: what the pricing adds its lines to when it settles the
    // remainder of a used-up item.
    double restQuantity = 0;
    double restValue = 0;
    // The group's lines to be priced in the month.
    QList<IssueCostLine> pricedLines;

    // The figures that come from the stored bills alone (everything but the
    // issue cost and amount): equal when the month's bills did not change.
    bool SameSource(const IssueCostRow& o) const
    {
        return item == o.item && warehouse == o.warehouse && quantity == o.quantity && amount == o.amount
               && issueQuantity == o.issueQuantity;
    }
};

// The summary of a month, one row per item (company mode) or warehouse and
// item (warehouse mode) that has lines to be priced in the month, ordered by
// warehouse and item. reopen false: the issue figures are computed (first
// costing); true: they are those stored on the lines (a costed month shown
// again). Empties rows first; returns the number of rows. One pass over the
// lines up to the month, in the order of the month index, summed per group
// in that order.
int ComputeIssueCostSummary(bool warehouseMode, const QString& month, bool reopen, QList<IssueCostRow>& rows,
                            CDaoDatabase* db);

// The issue amount the pricing books for the row's group at the unit cost:
// the amounts of its issue lines, each priced and rounded on its own, with
// the remainder its last outgoing line takes when the group's stock is used
// up. What a sheet shows as the issue amount of a unit cost, so that the
// sheet and the lines agree to the cent.
double BookedIssueAmount(const IssueCostRow& row, double unitCost);

// The unit cost of an item (in a warehouse, in warehouse mode) whose
// opening and receipts of the month net to no quantity: from its earlier
// months and its opening rows of the month, positive stock first, then
// negative stock; 0 without usable history.
double GetFallbackUnitCost(bool warehouseMode, const QString& month, const QString& warehouse, const QString& item,
                           CDaoDatabase* db);

// Prices the month's lines of the item (in the warehouse, in warehouse mode;
// the warehouse is ignored in company mode) at the unit cost, rounded half
// away from zero to the cent by the database, and puts the rounding
// remainder onto the last outgoing line when the item's stock is used up
// but a value remains. Database failures raise CDaoException; the caller
// holds the transaction.
void PriceIssueLines(bool warehouseMode, const QString& month, const QString& warehouse, const QString& item,
                     double unitCost, CDaoDatabase* db);

// One item (one warehouse and item in warehouse mode) of a month to price.
struct IssueLinePrice
{
    QString warehouse; // empty in company mode
    QString item;
    double unitCost = 0;
    // The group's stock through the month but for its lines to be priced
    // (IssueCostRow::restQuantity and restValue), when known: else the
    // pricing reads it from the lines.
    bool hasRest = false;
    double restQuantity = 0;
    double restValue = 0;
};

// PriceIssueLines for many items of one month at once, with the same
// amounts: one pass over the month's lines to be priced computes their
// amounts and the stock each item is left with, the remainders of those used
// up are settled onto their last outgoing lines, and only the lines whose
// amount changes are written. Database failures raise CDaoException; the
// caller holds the transaction.
void PriceIssueLinesOfMonth(bool warehouseMode, const QString& month, const QList<IssueLinePrice>& prices,
                            CDaoDatabase* db);

// The month's text as the bills store it: "01" ... "12".
QString IssueCostMonthText(int month);
