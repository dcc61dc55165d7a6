#include "game/date_time.h"

#include <cerrno>
#include <cmath>
#include <limits>

#include "vm/value_conversions.h"

uint8_t DateTimezoneSwitch = 1;

namespace {

constexpr int32_t kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool InRange(int64_t seconds) { return seconds >= 0 && seconds <= kMaxDateSeconds; }

}  // namespace

bool IsLeapYear(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int32_t MonthLength(int64_t year, int32_t month)
{
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kMonthDays[month - 1];
}

int64_t SecondOfYear(int64_t year, int32_t month, int64_t day, int64_t hour, int64_t minute, int64_t second)
{
    if (year < 0) return 0;
    int64_t before = 0;
    for (int32_t m = 1; m < month && m <= 12; ++m) before += MonthLength(year, m);
    return ((((day + before) - 1) * 24 + hour) * 60 + minute) * 60 + second;
}

// Every date uses (d - 25,569) x 86,400: no substitution near the epoch, so the
// first seconds of 1970 come apart as 1970 (not as a moment of 2040).
int64_t DateValue_ToSeconds(double date) { return TruncateToInt64((date - kDateUnixEpochDay) * kSecondsPerDay); }

double DateValue_FromSeconds(int64_t seconds)
{
    return (static_cast<double>(seconds) + 0.5) / kSecondsPerDay + kDateUnixEpochDay;
}

bool Date_SecondsToFields(int64_t seconds, bool local, std::tm* out)
{
    if (!InRange(seconds)) return false;
    const std::time_t t = static_cast<std::time_t>(seconds);
    return (local ? localtime_r(&t, out) : gmtime_r(&t, out)) != nullptr;
}

bool DateValue_ToFields(double date, std::tm* out)
{
    return Date_SecondsToFields(DateValue_ToSeconds(date), DateTimezoneSwitch == 1, out);
}

bool DateValue_ToUtcFields(double date, std::tm* out)
{
    return Date_SecondsToFields(DateValue_ToSeconds(date), false, out);
}

bool Date_FieldsToSeconds(std::tm fields, bool local, int64_t* out)
{
    // -1 is also a valid moment (one second before 1970), so failure is told
    // by errno; both are outside the range anyway.
    errno = 0;
    const std::time_t t = local ? std::mktime(&fields) : timegm(&fields);
    if (t == static_cast<std::time_t>(-1) && errno != 0) return false;
    const int64_t seconds = static_cast<int64_t>(t);
    if (!InRange(seconds)) return false;
    *out = seconds;
    return true;
}

int64_t Date_NowSeconds() { return static_cast<int64_t>(std::time(nullptr)); }

std::tm CurrentDateTime()
{
    std::tm fields{};
    if (!Date_SecondsToFields(Date_NowSeconds(), DateTimezoneSwitch == 1, &fields)) fields = std::tm{};
    return fields;
}
