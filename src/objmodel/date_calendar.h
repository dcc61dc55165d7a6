// Calendar arithmetic of the Date object over time values: milliseconds
// since 1970-01-01T00:00:00 UTC held in a double. There is no local time:
// every field is UTC. Results that are not numbers are kDateNaN (every
// mantissa bit set), the NaN the Date object hands out.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

inline constexpr double kMsPerDay = 86400000.0;
inline constexpr double kDateNaN = std::bit_cast<double>(uint64_t{0x7FFFFFFFFFFFFFFF});
// The largest magnitude TimeClip keeps.
inline constexpr double kMaxTimeValue = 8.64e15;

double Day(double t);
double DayFromYear(double year);
double TimeFromYear(double year);
double YearFromTime(double t);
// 1 in a leap year, else 0.
int32_t InLeapYear(double t);
// 0..11; -1 only for a day outside its year (which cannot happen for finite t).
int32_t MonthFromTime(double t);
double DateFromTime(double t);

// Arguments are floored; NaN when any is not finite.
double MakeTime(double hour, double minute, double second, double ms);
double MakeDay(double year, double month, double date);
double MakeDate(double day, double time);
double TimeClip(double t);
// Years 0..99 mean 1900..1999.
double FixYear(double year);

// The Date constructor's text form, "YYYY-MM-DDTHH:MM:SS:mmm+HH:MM" with
// every piece from the month on optional (parsing keeps what was read before
// the first mismatch; a text not starting with four digits is the epoch).
// A zone offset is subtracted: "+01:00" names a clock one hour ahead of UTC.
double ParseDateText(const char* text);

// "YYYY-MM-DDTHH:MM:SS.mmmZ"; false (out untouched) for a time value that is
// not finite or lies outside TimeClip's range.
bool FormatIsoTime(double t, char* out, size_t capacity);
