/*
 * Runs a table of goods rows, each a set of figures with its expected verdict, through
 * JudgeGoodsRow. Quantity and amount carry the decision: a price or a gross amount alone still
 * gives NoFigures.
 */
#include "inventory/bills/goods_row_verdict.h"

#include <gtest/gtest.h>

TEST(JudgeGoodsRow, WhatARowShowsDecidesWhetherItIsPassedOverStoredOrFaulty)
{
    using V = GoodsRowVerdict;
    struct Case
    {
        const char* name;
        CGoodsRowFigures row; // showsText, takesPrices, quantity, price, amount, gross
        V verdict;
    };
    // Quantity 3 without price or amount is LineAtZero where the bill takes prices and Line where
    // it doesn't; those two rows differ in takesPrices alone.
    const Case cases[] = {
        {"nothing on the screen", {false, true, 0, 0, 0, 0}, V::Blank},
        {"an item and a price, no quantity or amount", {true, true, 0, 36, 0, 0}, V::NoFigures},
        {"an item alone", {true, true, 0, 0, 0, 0}, V::NoFigures},
        {"a summary alone on a requisition", {true, false, 0, 0, 0, 0}, V::NoFigures},
        {"a gross amount after a full discount, no quantity", {true, true, 0, 0, 0, 50}, V::NoFigures},
        {"quantity and amount", {true, true, 2, 36, 72, 0}, V::Line},
        {"an amount without quantity", {true, true, 0, 0, 72, 0}, V::Line},
        {"a negative quantity with its amount", {true, true, -1, 5, -5, 0}, V::Line},
        {"quantity, no price, no amount", {true, true, 3, 0, 0, 0}, V::LineAtZero},
        {"quantity and price, the amount lost to a full discount", {true, true, 1, 20, 0, 20}, V::Line},
        {"quantity on a bill that takes no prices", {true, false, 3, 0, 0, 0}, V::Line},
        {"figures below a ten-millionth", {true, true, 0.00000001, 0.00000001, 0.00000001, 0}, V::NoFigures},
    };
    // EXPECT_EQ carries on after a mismatch, so one run names every wrong case.
    for (const Case& c : cases)
        EXPECT_EQ(JudgeGoodsRow(c.row), c.verdict) << c.name;
}
