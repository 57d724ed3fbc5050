#pragma once

#include <QString>

// One entry of the business-month calendar: the item of SysCsTab group 4
// (1 to 12 a month's first day, 13 the year-end date), its caption and its
// date as 8-character year-month-day text.
struct CBusinessMonth
{
    int nMonth = 0;
    QString sName;
    QString sDate;
};
