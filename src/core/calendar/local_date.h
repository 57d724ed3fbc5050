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
