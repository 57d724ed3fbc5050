/*
 * Thin forwarding to the shared number formatters; Canonical goes through Format, so a change to
 * Format also alters canonical texts.
 */
#include "formula/calc_number.h"

#include "core/text/c_format.h"
#include "core/text/number_format.h"

namespace CalcNumber {

QString Format(double value, int minDecimals, int maxDecimals)
{
    return FormatPlainNumber(value, minDecimals, maxDecimals);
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
