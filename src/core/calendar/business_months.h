#pragma once

#include <QString>
#include <QVariantList>

class CBusinessMonthArray;
class CDaoDatabase;

// The business-month calendar of a year file: SysCsTab group 4, items 1 to
// 12 the first days of the business months, item 13 the year-end date, each
// as "yyyymmdd". Engine failures arrive as CDaoException.

// Empties out, then appends one entry per row of group 4 in item order.
void LoadBusinessMonths(CBusinessMonthArray* out, CDaoDatabase* db);

// The first day of business month n, or with bEnd its last day (the year-end
// date for month 12, the day before month n + 1 starts otherwise). n is
// clamped to 1..12. When the boundary row is missing the three values are
// set to 0 and the result is false.
bool GetBusinessMonthDate(int* year, int* month, int* day, CDaoDatabase* db, int n, bool bEnd);

// GetBusinessMonthDate as "yyyymmdd"; empty when the boundary row is missing.
QString GetDateText(CDaoDatabase* db, int n, bool bEnd);

// The calendar's items read at once, for many dates asked in a row: DateText
// answers as GetDateText did when the object was made.
class CBusinessDates
{
public:
    explicit CBusinessDates(CDaoDatabase* db);
    QString DateText(int n, bool bEnd) const;

private:
    QString m_items[14]; // items 1 to 13
    bool m_found[14] = {};
};

// The business month of a date ("yyyymmdd") by the stored calendar: 0 before
// the business year, 1 to 12 inside it, 13 after it.
int GetBusinessMonth(CDaoDatabase* db, const QString& date);

// Rewrites group 4 as the calendar months of the year, in one transaction.
void ResetBusinessMonths(CDaoDatabase* db, int year);

// True when group 4 holds exactly 13 rows whose trimmed value is 8 long.
bool IsBusinessMonthsComplete(CDaoDatabase* db);

// Rebuilds the calendar for the year when it is not complete; true when it
// was rebuilt.
bool RepairBusinessMonths(CDaoDatabase* db, int year);

// The value of a select of one unnamed long expression on its first row; 0
// when there is no row.
long QueryLong(const QString& sql, CDaoDatabase* db, const QVariantList& params = {});
