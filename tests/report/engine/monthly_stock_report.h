#pragma once

#include "report_fixture.h"

#include <QStringList>

// The monthly stock report a bookkeeper lays out, as it stands after its
// month's sub-table was calculated: a bold title spanning all ten columns,
// two heading rows ("存货代码" and "存货名称" each spanning both, the four
// stock headings each spanning a quantity and an amount column), three
// items and a "合计" row whose label spans the code and name columns. The
// figures are sub-table values beside their fetch formulas (shown in edit
// state 3). The page set-up is a new sheet's: A4 portrait, margins 20, 25,
// 20, 20 mm, one fixed column at the left and one at the right, two fixed
// rows at the top and one at the bottom; with the widths below the body
// prints on three page columns (B to D, E to G, H and I), so the spans of
// "本月发出" (G and H) and "期末结存" (I and J) cross page edges.
namespace MonthlyStockReport {

constexpr int kRows = 7;
constexpr int kColumns = 10;
inline const QString kTitle = QStringLiteral("存货收发存月报表");

// Widths and heights in 0.1 mm.
inline const QList<qint32> kColumnWidths{300, 400, 300, 300, 300, 300, 300, 300, 300, 300};
inline const QList<qint32> kRowHeights{120, 80, 80, 80, 80, 80, 80};

// The texts each cell shows in print, row by row ("" for none; a span's
// text stands in its first cell).
inline QList<QStringList> ShownTexts()
{
    return {
        {kTitle, "", "", "", "", "", "", "", "", ""},
        {"存货代码", "存货名称", "期初结存", "", "本月收入", "", "本月发出", "", "期末结存", ""},
        {"", "", "数量", "金额", "数量", "金额", "数量", "金额", "数量", "金额"},
        {"01", "大米", "100.00", "250.00", "50.00", "125.00", "30.00", "75.00", "120.00", "300.00"},
        {"02", "花生油", "10.00", "150.00", "20.00", "300.00", "12.00", "180.00", "18.00", "270.00"},
        {"03", "食盐", "40.00", "40.00", "5.00", "5.00", "15.00", "15.00", "30.00", "30.00"},
        {"合计", "", "150.00", "440.00", "75.00", "430.00", "57.00", "270.00", "168.00", "600.00"},
    };
}

inline void SpanCells(CKvarData& d, int firstColumn, int firstRow, int lastColumn, int lastRow, KvarPair align)
{
    for (int r = firstRow; r <= lastRow; ++r)
        for (int c = firstColumn; c <= lastColumn; ++c) {
            const int i = d.CellIndex(c, r);
            d.arAlign[i] = align;
            d.arSpanStart[i] = {firstColumn, firstRow};
            d.arSpanEnd[i] = {lastColumn, lastRow};
        }
}

inline CKvarData Sheet()
{
    CKvarData d = BlankSheet(kRows, kColumns);
    d.sNa = d.sTitle = kTitle;
    d.arColWidth = kColumnWidths;
    d.arRowHeight = kRowHeights;
    // The title stands free; the table has a thick frame and a thin grid.
    for (int r = 0; r <= kRows; ++r)
        for (int c = 0; c <= kColumns; ++c) {
            const bool inTable = r >= 1;
            const int vertical = !inTable || r == kRows ? 0 : (c == 0 || c == kColumns) ? 2 : 1;
            const int horizontal = r == 0 || c == kColumns ? 0 : (r == 1 || r == kRows) ? 2 : 1;
            d.arLineStyle[d.PointIndex(c, r)] = {vertical, horizontal};
        }

    // The item rows' fetch formulas: quantity and amount of the month's
    // opening stock, receipts, issues and closing stock in warehouse 01;
    // the totals sum the items.
    const QStringList fetches{"chyjcsl", "chyjc", "chfjsl", "chfj", "chfdsl", "chfd", "chyjmsl", "chyjm"};
    const QList<QStringList> shown = ShownTexts();
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            const QString& text = shown[r][c];
            const int i = d.CellIndex(c, r);
            if (r >= 3 && c >= 2) {
                const QString formula =
                    r == 6 ? QStringLiteral("get(%1%2)+get(%1%3)+get(%1%4)").arg(QChar(u'A' + c)).arg(4).arg(5).arg(6)
                           : QStringLiteral("%1(%2\\01)").arg(fetches[c - 2], shown[r][0]);
                d.arText[i] = Cell({QString(), formula, QString(), text});
                d.arAlign[i] = {1, 0};
            } else {
                d.arText[i] = Cell({r == 0 && c == 0 ? kEscG + text : text, QString(), QString()});
                d.arNumFormat[i] = {-1, 0};
                d.arAlign[i] = {r <= 2 ? 2 : 0, 0};
            }
        }
    SpanCells(d, 0, 0, kColumns - 1, 0, {6, 0});
    SpanCells(d, 0, 1, 0, 2, {2, 4});
    SpanCells(d, 1, 1, 1, 2, {2, 4});
    for (int c = 2; c < kColumns; c += 2)
        SpanCells(d, c, 1, c + 1, 1, {6, 0});
    SpanCells(d, 0, 6, 1, 6, {6, 0});
    return d;
}

} // namespace MonthlyStockReport
