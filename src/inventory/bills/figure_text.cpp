#include "inventory/bills/figure_text.h"

#include "core/text/number_format.h"

#include <cmath>

QString FigureText(double value, int minDecimals, int maxDecimals)
{
    return FormatUngroupedNumber(value, minDecimals, maxDecimals);
}

QString FigureColumnText(double value, int decimals, double factor, int columnDecimals)
{
    // FigureText writes the rounded number with every decimal the rounding
    // kept, so its text reads back as exactly that number. What it leaves
    // empty (within 1e-7 of zero) or writes as no number (infinity, NaN)
    // reads back as 0.
    double rounded = RoundTo(value, decimals);
    if (!std::isfinite(rounded) || std::fabs(rounded) <= 1e-7)
        rounded = 0;
    return FormatUngroupedNumber(rounded * factor, 0, columnDecimals);
}
