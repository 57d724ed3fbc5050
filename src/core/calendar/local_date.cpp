/*
 * Gives today's date from a replaceable clock shared by the whole program, and moves a given date
 * into another calendar or business year as 8-digit text.
 */
#include "core/calendar/local_date.h"

#include "core/text/date_text.h"

#include <QDateTime>

#include <algorithm>
#include <utility>

namespace {
std::function<QDate()>& Clock()
{
    static std::function<QDate()> clock;
    return clock;
}
} // namespace

QDate KvToday()
{
    const std::function<QDate()>& clock = Clock();
    return clock ? clock() : KvComputerDate();
}

QDate KvComputerDate()
{
    // The date holds until the next local midnight.
    thread_local QDate date;
    thread_local qint64 until = 0;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // The second test catches a computer clock set back to before the cached day; 25 hours is the
    // length of a local day when summer time ends.
    if (now >= until || now < until - 25 * 3600 * 1000LL) {
        date = QDate::currentDate();
        until = QDateTime(date.addDays(1), QTime(0, 0)).toMSecsSinceEpoch();
    }
    return date;
}

std::function<QDate()> SetKvToday(std::function<QDate()> clock)
{
    return std::exchange(Clock(), std::move(clock));
}

QString KvDateInYear(int year, const QDate& day)
{
    const int days = QDate(year, day.month(), 1).daysInMonth();
    // 29 February moved to 2023: 20230000 + 200 + min(29, 28) = 20230228.
    return QString::number(year * 10000 + day.month() * 100 + std::min(day.day(), days));
}

QString KvDateIntoYear(const QString& date, const QString& yearStart, const QString& yearEnd)
{
    auto isDate = [](const QString& text) { return text.size() == 8 && CheckDateText(text) == 0; };
    if (!isDate(date) || !isDate(yearStart) || !isDate(yearEnd) || yearStart > yearEnd)
        return date;
    if (date >= yearStart && date <= yearEnd)
        return date;
    const QDate day(date.left(4).toInt(), date.mid(4, 2).toInt(), date.mid(6, 2).toInt());
    const QString inFirstYear = KvDateInYear(yearStart.left(4).toInt(), day);
    // A year from 20240401 to 20250331 spans two calendar years: for 15 January, 20240115 lies
    // before it, so 20250115 is taken.
    for (const QString& moved : {inFirstYear, KvDateInYear(yearEnd.left(4).toInt(), day)})
        if (moved >= yearStart && moved <= yearEnd)
            return moved;
    return inFirstYear < yearStart ? yearStart : yearEnd;
}
