#pragma once

// What a goods bill's save makes of one row of the grid, judged by what the
// row shows. Only a row that shows nothing is passed over. A row that shows
// anything (an item, a warehouse, a price, an amount, a summary) becomes a
// line only with a quantity or an amount; without either it is faulty, left
// out of the save and kept on the screen. A row of a bill that prices its
// lines, with a quantity but neither price nor amount, is stored with an
// amount of 0, and the save names it.
enum class GoodsRowVerdict {
    Blank,      // shows nothing: passed over
    Line,       // stored
    LineAtZero, // stored with an amount of 0: named
    NoFigures,  // shows something but has neither quantity nor amount: faulty
};

// The figures of a row as the save reads them (a hidden column reads 0).
struct CGoodsRowFigures
{
    bool showsText = false;   // a shown cell of the row holds a text
    bool takesPrices = false; // the bill's lines carry a price or an amount the clerk enters
    double quantity = 0;
    double price = 0;
    double amount = 0; // the amount stored: the cost, or the sales amount
    double gross = 0;  // the amount before discount
};

GoodsRowVerdict JudgeGoodsRow(const CGoodsRowFigures& row);
