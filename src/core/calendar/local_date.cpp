#include "core/calendar/local_date.h"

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
    return clock ? clock() : QDate::currentDate();
}

std::function<QDate()> SetKvToday(std::function<QDate()> clock)
{
    return std::exchange(Clock(), std::move(clock));
}

QString KvDateInYear(int year, const QDate& day)
{
    const int days = QDate(year, day.month(), 1).daysInMonth();
    return QString::number(year * 10000 + day.month() * 100 + std::min(day.day(), days));
}
