#include "core/calendar/local_date.h"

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
