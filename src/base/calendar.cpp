#include "base/calendar.h"

#include "base/clock.h"

#include <algorithm>
#include <utility>

namespace vorlen {
namespace {

/// Exactly one unit is left to the next smaller, and comes back as a carry.
u32 TakeUnits(u32& seconds, u32 unit) { return seconds > unit ? std::exchange(seconds, seconds % unit) / unit : 0; }

/// Returns the carry.
bool Count(std::span<u8> digits, u32 amount, u32 limit) {
    const u32 sum = TwoDigits(digits, 0) + amount;
    SetTwoDigits(digits, 0, sum < limit ? sum : sum - limit);
    return sum >= limit;
}

/// The chips know no rule for centuries.
u32 DaysInMonth(u32 year, u32 month) {
    if (month == 2)
        return year % 4 == 0 ? 29 : 28;
    return month == 4 || month == 6 || month == 9 || month == 11 ? 30 : 31;
}

} // namespace

u32 TakeElapsedSeconds(u32& stamp) {
    const auto now = static_cast<u32>(WallClockSeconds());
    return std::max(static_cast<s32>(now - std::exchange(stamp, now)), 0);
}

u32 AddSeconds(std::span<u8, 6> time, u32 seconds) {
    const u32 days = TakeUnits(seconds, 86400);
    u32 hours = TakeUnits(seconds, 3600);
    u32 minutes = TakeUnits(seconds, 60);
    minutes += Count(time, seconds, 60);
    hours += Count(time.subspan(2), minutes, 60);
    return days + Count(time.subspan(4), hours, 24);
}

void AddDays(Date& date, u32 days) {
    date.Day += days;
    while (date.Day > DaysInMonth(date.Year, date.Month)) {
        date.Day -= DaysInMonth(date.Year, date.Month);
        if (++date.Month > 12) {
            date.Month = 1;
            ++date.Year;
        }
    }
}

} // namespace vorlen
