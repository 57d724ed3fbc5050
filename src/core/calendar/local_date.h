#pragma once

#include <QDate>
#include <QString>

#include <functional>

// The computer's local date, as the documents that date new bills read it.
// Tests replace the clock; an empty clock restores the computer's.
QDate KvToday();
// The computer's local date, whatever clock the tests set: the time zone is
// looked up once a day, not at every call.
QDate KvComputerDate();
// Returns the previous clock (empty when it was the computer's).
std::function<QDate()> SetKvToday(std::function<QDate()> clock);
// The day's month and day in another year as "yyyymmdd"; 29 February in a
// year without one becomes the 28th.
QString KvDateInYear(int year, const QDate& day);
// A remembered date ("yyyymmdd") brought into the year from yearStart to
// yearEnd (both "yyyymmdd"): a date inside the year stays; another takes its
// month and day in the year (29 February in a year without one the 28th),
// and when no such day lies inside, the bound it falls beyond. A text that is
// not a whole date, or bounds that are not a year, leave it as it is.
QString KvDateIntoYear(const QString& date, const QString& yearStart, const QString& yearEnd);
