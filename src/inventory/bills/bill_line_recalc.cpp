/*
 * Recomputes the other cells of a bill line after one edit and returns them as a list of writes.
 * The figures live in local copies, so later steps see what earlier ones changed: price, then
 * gross, then discount, then amount, and last the tax. Price and discount can be listed twice in
 * one result; the later entry holds the derived value, so the order of the list matters.
 */
#include "inventory/bills/bill_line_recalc.h"

#include "core/text/number_format.h"
#include "inventory/bills/goods_bill_kind.h"

#include <cmath>

namespace {
constexpr double kZero = 0.0000001;

enum : int { kItem = 3, kQuantity = 10, kPrice = 14, kAmount = 18, kDiscount = 19, kGross = 20, kTax = 22 };
} // namespace

CBillLineWrites RecalculateLine(const CBillLineRecalc& in)
{
    CBillLineWrites out;
    const auto shown = [&in](int id) { return in.shown.contains(id); };
    const auto write = [&out](int id, double value, int maxDecimals) {
        out.append({id, FormatPlainNumber(value, 0, maxDecimals)});
    };
    const int type = GoodsBill::StoredType(in.kind);
    const int changed = in.changed;
    const double q = in.quantity;
    double p = in.price;
    double n = in.amount;
    double d = in.discount;
    double g = in.gross;

    if (!shown(kAmount))
        n = (1 - d * 0.01) * g;
    // With a discount of 10, an amount of 90 gives a hidden gross of 100.
    if (!shown(kGross) && std::fabs(1 - d * 0.01) > kZero)
        g = n / (1 - d * 0.01);
    if (type != BILL_LOSSGAIN && p < 0)
        p = -p;
    if (shown(kPrice))
        write(kPrice, p, 6);
    if (d < 0)
        d = -d;
    if (shown(kDiscount))
        write(kDiscount, d, 6);
    if ((changed == kGross || changed == kAmount) && shown(kPrice) && std::fabs(q) > kZero) {
        // A shown gross goes before the amount, even when the amount was the edited cell.
        p = (shown(kGross) ? g : n) / q;
        if (p < 0 && type != BILL_MOVE)
            p = 0;
        write(kPrice, p, 6);
    }
    if ((changed == kQuantity || changed == kPrice) && shown(kGross)) {
        g = p * q;
        write(kGross, g, 2);
    }
    if (changed == kAmount && shown(kDiscount) && std::fabs(g) > kZero) {
        d = (1 - n / g) * 100;
        if (d < 0)
            d = 0;
        write(kDiscount, d, 1);
    }
    if (shown(kAmount)) {
        if (changed == kQuantity || changed == kPrice || changed == kGross || changed == kDiscount) {
            n = shown(kGross) ? (1 - d * 0.01) * g : (1 - d * 0.01) * p * q;
            write(kAmount, n, 2);
        }
    } else {
        n = (1 - d * 0.01) * g;
    }
    if (in.taxPerBill && changed != kTax && shown(kTax) && shown(kItem)) {
        const double r = in.taxRate;
        // At a rate of 13, an amount of 113 with tax included holds 13 of tax; an amount of 100
        // without it also gives 13.
        const double t = in.priceIncludesTax ? (std::fabs(r + 100) > kZero ? r * n / (r + 100) : 0) : r * n * 0.01;
        write(kTax, t, 2);
    }
    return out;
}
