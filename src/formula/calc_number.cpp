#include "formula/calc_number.h"

#include "core/text/c_format.h"
#include "core/text/number_format.h"

#include <cmath>

namespace CalcNumber {

QString Format(double value, int minDecimals, int maxDecimals)
{
    if (minDecimals < 0)
        minDecimals = 0;
    if (maxDecimals < minDecimals)
        maxDecimals = minDecimals;
    // Beyond this no double that is not written as the empty text has digits
    // left to show.
    if (maxDecimals > 340)
        maxDecimals = 340;
    if (minDecimals > maxDecimals)
        minDecimals = maxDecimals;
    if (!std::isfinite(value))
        return QString();
    const double v = RoundTo(value, maxDecimals);
    if (std::fabs(v) <= 1e-7)
        return QString();
    // v lies beyond 1e-7 of zero here, so its sign is the text's.
    QString t = PrintFixed(v, maxDecimals);
    const qsizetype point = t.indexOf(u'.');
    if (point >= 0) {
        qsizetype keep = t.size();
        while (keep > point + 1 + minDecimals && t[keep - 1] == u'0')
            --keep;
        if (keep == point + 1)
            keep = point;
        t.truncate(keep);
    }
    return t;
}

QString Canonical(double value)
{
    return Format(value, 0, 6);
}

QString Fixed6(double value)
{
    return PrintFixed(value, 6);
}

} // namespace CalcNumber
