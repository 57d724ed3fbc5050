/*
 * Sorts a grid row by which of its figures count as zero, testing for a missing quantity and
 * amount first.
 */
#include "inventory/bills/goods_row_verdict.h"

#include <cmath>

namespace {
// Figures closer to 0 than this count as none.
constexpr double kNoFigure = 0.0000001;

bool IsNone(double value)
{
    return std::fabs(value) < kNoFigure;
}
} // namespace

GoodsRowVerdict JudgeGoodsRow(const CGoodsRowFigures& row)
{
    const bool noQuantity = IsNone(row.quantity);
    if (noQuantity && IsNone(row.amount))
        return row.showsText || !IsNone(row.price) || !IsNone(row.gross) ? GoodsRowVerdict::NoFigures
                                                                         : GoodsRowVerdict::Blank;
    // Quantity 5 with price 2 and amount 0 is still a plain Line; one non-zero figure suffices.
    if (row.takesPrices && !noQuantity && IsNone(row.amount) && IsNone(row.price) && IsNone(row.gross))
        return GoodsRowVerdict::LineAtZero;
    return GoodsRowVerdict::Line;
}
