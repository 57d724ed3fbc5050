#pragma once

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

// What the recalculation of one bill line starts from: the bill kind, the
// column the user changed, which columns the grid shows, the five numbers
// of the line as read (a hidden column reads 0; the changed column its new
// text) and the tax settings of the bill.
struct CBillLineRecalc
{
    int kind = 0;
    int changed = 0;    // column id of the edited cell
    QSet<int> shown;    // ids of the shown columns
    double quantity = 0; // Q, column 10
    double price = 0;    // P, column 14
    double amount = 0;   // N, column 18 (the net amount of a sale with discounts)
    double discount = 0; // D, column 19, percent
    double gross = 0;    // G, column 20
    bool taxPerBill = false;      // the bill computes its tax line by line
    bool priceIncludesTax = false;
    double taxRate = 0; // of the row's item, percent
};

// The cells one edit writes, in the order they are written: (column id,
// cell text). Texts are plain numbers without separators, empty for zero.
using CBillLineWrites = QList<QPair<int, QString>>;

// Derives price, amounts, discount and tax of a line from the changed cell:
// price × quantity gives the gross (or the amount), an amount typed gives
// the price back, a net amount typed gives the discount, and the tax
// follows the amount. Nothing is ever divided by a value within 1e-7 of
// zero: at a discount of 100 the gross stays as read. Prices are made
// positive except on loss-or-gain bills; a price derived from a negative
// amount becomes 0 except on moves.
CBillLineWrites RecalculateLine(const CBillLineRecalc& in);
