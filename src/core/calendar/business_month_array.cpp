#include "core/calendar/business_month_array.h"

int CBusinessMonthArray::GetMonthOfDate(const QString& date) const
{
    int k = 0;
    bool equal = false;
    for (const CBusinessMonth& m : m_items) {
        // Dates are compared as text: the fixed form orders them.
        if (m.sDate <= date)
            ++k;
        if (m.sDate == date)
            equal = true;
    }
    if (k < 13)
        return k;
    return equal ? 12 : 13;
}
