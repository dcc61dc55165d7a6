/*
 * Converts between time values and UTC calendar fields, keeping no state between calls. Going
 * down, YearFromTime finds the year, and MonthFromTime and DateFromTime work from the day's offset
 * within it. Going up, MakeDay and MakeTime give a day number and a time within the day, MakeDate
 * joins them and TimeClip limits the result. The Make functions and TimeClip turn non-finite input
 * into kDateNaN, so a caller can chain them and test once at the end.
 */
#include "objmodel/date_calendar.h"

#include <cmath>
#include <cstdio>

#include "core/utf8.h"

namespace {

// Days before each month in a common year; from March (index 2) on, the functions below add the
// leap day themselves.
constexpr double kMonthStartDays[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

bool IsLeapYear(double y)
{
    if (std::fmod(y, 4) != 0) return false;
    if (std::fmod(y, 100) != 0) return true;
    return std::fmod(y, 400) == 0;
}

// x modulo m with the sign of m (m > 0).
double PositiveModulo(double x, double m)
{
    // fmod takes the sign of x: -1 modulo 1000 is first -1, then 999.
    const double r = std::fmod(x, m);
    return r < 0 ? r + m : r;
}

// Code points of a text; at the end it stays put and gives kEnd, which
// matches nothing.
class CodePointReader {
public:
    static constexpr int32_t kEnd = -2;
    explicit CodePointReader(const char* text) : cursor_(text != nullptr ? text : "") {}
    int32_t Next()
    {
        if (*cursor_ == '\0') return kEnd;
        return Utf8_Decode(&cursor_);
    }
    bool Expect(int32_t cp) { return Next() == cp; }
    // n decimal digits as a number; false at the first other code point.
    bool Digits(int n, double* out)
    {
        double value = 0;
        for (int i = 0; i < n; ++i) {
            const int32_t cp = Next();
            if (cp < '0' || cp > '9') return false;
            value = value * 10 + (cp - '0');
        }
        *out = value;
        return true;
    }

private:
    const char* cursor_;
};

}  // namespace

double Day(double t) { return std::floor(t / kMsPerDay); }

double DayFromYear(double y)
{
    // The three floors count leap days relative to 1970: 1973 gives 1095 + 1 = 1096, the extra day
    // being that of 1972.
    return 365 * (y - 1970) + std::floor((y - 1969) / 4) - std::floor((y - 1901) / 100) +
           std::floor((y - 1601) / 400);
}

double TimeFromYear(double y) { return kMsPerDay * DayFromYear(y); }

double YearFromTime(double t)
{
    if (!std::isfinite(t)) return kDateNaN;
    // The mean year length gives only a guess: exactly 365 days gives 1970, and the second loop
    // moves it on to 1971.
    double y = std::floor(t / (kMsPerDay * 365.2425)) + 1970;
    while (TimeFromYear(y) > t) y -= 1;
    while (TimeFromYear(y + 1) <= t) y += 1;
    return y;
}

int32_t InLeapYear(double t) { return IsLeapYear(YearFromTime(t)) ? 1 : 0; }

int32_t MonthFromTime(double t)
{
    const double d = Day(t) - DayFromYear(YearFromTime(t));
    const int32_t leap = InLeapYear(t);
    if (d >= 0 && d < 31) return 0;
    if (d >= 31 && d < 59 + leap) return 1;
    // Tested in order: a day in [start, start + leap) already matched the
    // month before.
    for (int32_t m = 2; m < 12; ++m) {
        // The table has no thirteenth entry, so December ends at 365. Day 60 of a leap year fails
        // February's d < 60 and matches March here.
        const double end = m == 11 ? 365 : kMonthStartDays[m + 1];
        if (d >= kMonthStartDays[m] && d < end + leap) return m;
    }
    return -1;
}

double DateFromTime(double t)
{
    const double d = Day(t) - DayFromYear(YearFromTime(t));
    const int32_t leap = InLeapYear(t);
    // Each case subtracts the month's start less one: 1 March of a leap year is 60 - 58 - 1 = 1. A
    // NaN time reaches the default and stays NaN.
    switch (MonthFromTime(t)) {
    case 0: return d + 1;
    case 1: return d - 30;
    case 2: return d - 58 - leap;
    case 3: return d - 89 - leap;
    case 4: return d - 119 - leap;
    case 5: return d - 150 - leap;
    case 6: return d - 180 - leap;
    case 7: return d - 211 - leap;
    case 8: return d - 242 - leap;
    case 9: return d - 272 - leap;
    case 10: return d - 303 - leap;
    default: return d - 333 - leap;
    }
}

double MakeTime(double hour, double minute, double second, double ms)
{
    if (!std::isfinite(hour) || !std::isfinite(minute) || !std::isfinite(second) || !std::isfinite(ms))
        return kDateNaN;
    return std::floor(hour) * 3600000.0 + std::floor(minute) * 60000.0 + std::floor(second) * 1000.0 +
           std::floor(ms);
}

double MakeDay(double year, double month, double date)
{
    if (!std::isfinite(year) || !std::isfinite(month) || !std::isfinite(date)) return kDateNaN;
    const double m = std::floor(month);
    // Months outside 0..11 carry into the year: month 14 of 2020 is month 2 of 2021, and month -1
    // is month 11 of 2019.
    const double y = std::floor(std::floor(year) + std::floor(m / 12));
    const double mn = m - 12 * std::floor(m / 12);
    // Huge months lose the remainder to rounding; such days are far outside
    // TimeClip's range anyway.
    if (!(mn >= 0 && mn < 12)) return kDateNaN;
    const auto index = static_cast<int32_t>(mn);
    double start = TimeFromYear(y) + kMonthStartDays[index] * kMsPerDay;
    if (index >= 2 && IsLeapYear(y)) start += kMsPerDay;
    // The date is one-based and not range-checked, so 0 gives the last day of the month before.
    return std::floor(start / kMsPerDay) + std::floor(date) - 1;
}

double MakeDate(double day, double time)
{
    if (!std::isfinite(day) || !std::isfinite(time)) return kDateNaN;
    return day * kMsPerDay + time;
}

double TimeClip(double t)
{
    if (!std::isfinite(t) || std::fabs(t) > kMaxTimeValue) return kDateNaN;
    return std::floor(t);
}

double FixYear(double year) { return !std::isnan(year) && year >= 0 && year <= 99 ? year + 1900 : year; }

double ParseDateText(const char* text)
{
    CodePointReader r(text);
    double year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0, ms = 0;
    double zoneHours = 0, zoneMinutes = 0, sign = 1;
    double v = 0;
    if (!r.Digits(4, &year)) return 0;
    // A return ends the chain but keeps the pieces already stored: "2020-05" yields midnight on 1
    // May 2020.
    [&] {
        if (!r.Expect('-') || !r.Digits(2, &v)) return;
        month = v;
        if (!r.Expect('-') || !r.Digits(2, &v)) return;
        day = v;
        if (!r.Expect('T') || !r.Digits(2, &v)) return;
        hour = v;
        if (!r.Expect(':') || !r.Digits(2, &v)) return;
        minute = v;
        if (!r.Expect(':') || !r.Digits(2, &v)) return;
        second = v;
        if (!r.Expect(':') || !r.Digits(3, &v)) return;
        ms = v;
        const int32_t s = r.Next();
        if ((s != '+' && s != '-') || !r.Digits(2, &v)) return;
        sign = s == '-' ? -1 : 1;
        zoneHours = v;
        if (!r.Expect(':') || !r.Digits(2, &v)) return;
        zoneMinutes = v;
    }();
    // MakeDay counts months from 0. A month of 13 is not refused but becomes January of the next
    // year.
    const double dayNumber = MakeDay(year, month - 1, day);
    const double time = MakeTime(hour, minute, second, ms);
    if (!std::isfinite(dayNumber) || !std::isfinite(time)) return kDateNaN;
    // The text's clock is sign x offset ahead of UTC.
    return dayNumber * kMsPerDay + time - sign * MakeTime(zoneHours, zoneMinutes, 0, 0);
}

bool FormatIsoTime(double t, char* out, size_t capacity)
{
    if (!std::isfinite(t) || std::fabs(t) > kMaxTimeValue) return false;
    // Flooring with a positive modulo also serves times before 1970: -1 gives 23:59:59.999 on the
    // day before.
    const double ms = PositiveModulo(t, 1000);
    const double seconds = PositiveModulo(std::floor(t / 1000), 60);
    const double minutes = PositiveModulo(std::floor(t / 60000), 60);
    const double hours = PositiveModulo(std::floor(t / 3600000), 24);
    // A four-digit year needs a capacity of 25 bytes with the terminator; in a smaller buffer the
    // text is cut.
    std::snprintf(out, capacity, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", static_cast<int>(YearFromTime(t)),
                  MonthFromTime(t) + 1, static_cast<int>(DateFromTime(t)), static_cast<int>(hours),
                  static_cast<int>(minutes), static_cast<int>(seconds), static_cast<int>(ms));
    return true;
}
