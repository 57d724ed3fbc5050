#include "core/text/exact_sum.h"

#include <cmath>
#include <utility>

void CExactSum::Add(double value)
{
    if (!std::isfinite(value)) {
        m_special += value;
        m_hasSpecial = true;
        return;
    }
    // Each partial added to the value exactly (two-sum): the rounded sum
    // goes on, the error stays as a partial.
    qsizetype kept = 0;
    for (qsizetype i = 0; i < m_partials.size(); ++i) {
        double y = m_partials[i];
        double x = value;
        if (std::fabs(x) < std::fabs(y))
            std::swap(x, y);
        const double high = x + y;
        const double low = y - (high - x);
        if (low != 0)
            m_partials[kept++] = low;
        value = high;
    }
    m_partials.resize(kept);
    m_partials.append(value);
}

double CExactSum::Value() const
{
    if (m_hasSpecial)
        return m_special;
    qsizetype n = m_partials.size();
    if (n == 0)
        return 0;
    // From the largest partial down until the rest no longer changes the
    // sum; a low half exactly between two doubles rounds by the sign of
    // what lies below it.
    double high = m_partials[--n];
    double low = 0;
    while (n > 0) {
        const double x = high;
        const double y = m_partials[--n];
        high = x + y;
        low = y - (high - x);
        if (low != 0)
            break;
    }
    if (n > 0 && ((low < 0 && m_partials[n - 1] < 0) || (low > 0 && m_partials[n - 1] > 0))) {
        const double y = low * 2;
        const double x = high + y;
        if (y == x - high)
            high = x;
    }
    return high;
}
