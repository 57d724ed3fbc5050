/*
 * Runs the recalculation of a bill line through a table of cases and compares the cell writes it
 * returns. Each case gives the bill kind, the column just changed, the visible columns and the
 * current figures. The result is compared as text, so the order and the repetition of writes count
 * as well as the values.
 */
#include "inventory/bills/bill_line_recalc.h"
#include "inventory/bills/goods_bill_kind.h"

#include "qstring_printer.h"

#include <gtest/gtest.h>

namespace {

// Shown columns of the usual layouts.
const QSet<int> kPurchase{3, 10, 14, 18, 22};
// Column 10 is the quantity, 14 the price, 18 the amount, 19 the discount, 20 the gross amount and
// 22 the tax. Which of them are shown decides what is derived: without 20 the net amount comes
// from the price.
const QSet<int> kSaleWithGross{3, 10, 14, 18, 19, 20, 22};
const QSet<int> kSaleNoGross{3, 10, 14, 18, 19, 22};
const QSet<int> kAmountHidden{3, 10, 14, 19, 20};

// Keeps the order and any repeated column, since a cell may be written first with its input and
// then with a derived value, as in "14=2.5 14=3".
QString Writes(const CBillLineWrites& w)
{
    QStringList parts;
    for (const auto& [id, text] : w)
        parts << QStringLiteral("%1=%2").arg(id).arg(text);
    return parts.join(u' ');
}

} // namespace

TEST(RecalculateLine, Table)
{
    struct Case
    {
        const char* name;
        int kind;
        int changed;
        QSet<int> shown;
        // Quantity, price, amount, discount in percent and gross amount, in that order.
        double q, p, n, d, g;
        bool tax, includes;
        double rate;
        const char* writes;
    };
    // With an amount of 30 at 17 percent, included tax is 30 * 17 / 117 = 4.36 and added tax is 30
    // * 0.17 = 5.1. A net of 80 on a gross of 100 gives a discount of 20 and a price of 100 / 4 =
    // 25. A zero is written as empty text. An amount of -6 for 2 pieces gives no price on a
    // purchase but -3 on a move.
    const Case cases[] = {
        {"quantity times price", BILL_PURCHASE, 14, kPurchase, 10, 2.5, 0, 0, 0, false, false, 0, "14=2.5 18=25"},
        {"amount gives the price", BILL_PURCHASE, 18, kPurchase, 10, 2.5, 30, 0, 0, false, false, 0, "14=2.5 14=3"},
        {"tax included", BILL_PURCHASE, 18, kPurchase, 10, 2.5, 30, 0, 0, true, true, 17, "14=2.5 14=3 22=4.36"},
        {"tax added", BILL_PURCHASE, 18, kPurchase, 10, 2.5, 30, 0, 0, true, false, 17, "14=2.5 14=3 22=5.1"},
        {"tax cell typed is kept", BILL_PURCHASE, 22, kPurchase, 10, 3, 30, 0, 0, true, false, 17, "14=3"},
        {"discount gives gross and net", BILL_SALE, 19, kSaleWithGross, 4, 25, 0, 10, 100, false, false, 0,
         "14=25 19=10 18=90"},
        {"price with discount", BILL_SALE, 14, kSaleWithGross, 4, 25, 0, 10, 0, false, false, 0,
         "14=25 19=10 20=100 18=90"},
        {"net gives the discount", BILL_SALE, 18, kSaleWithGross, 4, 25, 80, 10, 100, false, false, 0,
         "14=25 19=10 14=25 19=20"},
        {"gross hidden: net from price", BILL_SALE, 10, kSaleNoGross, 4, 25, 0, 10, 0, false, false, 0,
         "14=25 19=10 18=90"},
        {"amount hidden: net kept from gross", BILL_SALE, 20, kAmountHidden, 4, 0, 0, 10, 100, false, false, 0,
         "14= 19=10 14=25"},
        {"negative price turned positive", BILL_PURCHASE, 14, kPurchase, 2, -3, 0, 0, 0, false, false, 0,
         "14=3 18=6"},
        {"negative price kept on loss", BILL_LOSSGAIN, 14, kPurchase, 2, -3, 0, 0, 0, false, false, 0,
         "14=-3 18=-6"},
        {"negative discount turned positive", BILL_SALE, 19, kSaleWithGross, 1, 10, 0, -5, 10, false, false, 0,
         "14=10 19=5 18=9.5"},
        {"price from negative amount is 0", BILL_PURCHASE, 18, kPurchase, 2, 3, -6, 0, 0, false, false, 0,
         "14=3 14="},
        {"price from negative amount on a move", BILL_MOVE, 18, kPurchase, 2, 3, -6, 0, 0, false, false, 0,
         "14=3 14=-3"},
        {"no quantity: price stays", BILL_PURCHASE, 18, kPurchase, 0, 3, 30, 0, 0, false, false, 0, "14=3"},
        {"no gross: discount stays", BILL_SALE, 18, kSaleWithGross, 0, 0, 80, 10, 0, false, false, 0,
         "14= 19=10"},
        {"discount 100 with gross hidden", BILL_SALE, 18, kSaleNoGross, 4, 25, 0, 100, 0, false, false, 0,
         "14=25 19=100 14="},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so no figure carries over from the one before.
        CBillLineRecalc in;
        in.kind = c.kind;
        in.changed = c.changed;
        in.shown = c.shown;
        in.quantity = c.q;
        in.price = c.p;
        in.amount = c.n;
        in.discount = c.d;
        in.gross = c.g;
        in.taxPerBill = c.tax;
        in.priceIncludesTax = c.includes;
        in.taxRate = c.rate;
        EXPECT_EQ(Writes(RecalculateLine(in)), QString::fromLatin1(c.writes)) << c.name;
    }
}
