// Date values and calendar fields.
//
// A DateValue is a real number of days since midnight of 30 December 1899;
// the fraction is the time of day, and day 25,569 is 1 January 1970, 00:00.
// Dates are taken apart through the C library's 64-bit conversions, in local
// time or in UTC by one switch.
//
// The range that comes apart is 1 January 1970, 00:00:00 UTC up to the end of
// the year 3000 (kMaxDateSeconds): earlier and later moments give no fields,
// and every caller then answers its default. The C library would accept both
// (negative times, far years); the range is kept so that games see the same
// dates succeed and fail everywhere.
//
// Main thread only (the switch is unguarded).
#pragma once

#include <cstdint>
#include <ctime>

inline constexpr double kDateUnixEpochDay = 25569.0;
inline constexpr double kSecondsPerDay = 86400.0;
// 3000-12-31 23:59:59 UTC, the last second that comes apart.
inline constexpr int64_t kMaxDateSeconds = 32535215999;

// 1 (local time, the start value) or 0 (UTC).
extern uint8_t DateTimezoneSwitch;

bool IsLeapYear(int64_t year);
// month 1..12; 0 for any other month.
int32_t MonthLength(int64_t year, int32_t month);
// Seconds from the start of the year: 0 when year < 0; month 1-based.
int64_t SecondOfYear(int64_t year, int32_t month, int64_t day, int64_t hour, int64_t minute, int64_t second);

// Seconds since 1970, truncated toward zero; INT64_MIN for NaN and values out
// of the 64-bit range.
int64_t DateValue_ToSeconds(double date);
double DateValue_FromSeconds(int64_t seconds);

// The fields of a moment (seconds since 1970) in local time or UTC; false
// outside [0, kMaxDateSeconds].
bool Date_SecondsToFields(int64_t seconds, bool local, std::tm* out);
// The fields of a date by the switch (local when it is 1); false when the date
// does not come apart.
bool DateValue_ToFields(double date, std::tm* out);
bool DateValue_ToUtcFields(double date, std::tm* out);
// Fields (normalised as the C library does) back to seconds; false when the
// moment lies outside [0, kMaxDateSeconds] or cannot be represented.
bool Date_FieldsToSeconds(std::tm fields, bool local, int64_t* out);

// The current time broken down by the switch; all fields 0 if the clock
// cannot be read. Serves the current_* built-in variables.
std::tm CurrentDateTime();
// Seconds since 1970 now.
int64_t Date_NowSeconds();
