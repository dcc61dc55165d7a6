// The date built-ins. Getters take a date apart by the time-zone switch and
// answer their default when it does not come apart (before 1970, after 3000,
// NaN); the increments always work on UTC fields, so stepping a date never
// depends on daylight-saving changes; the three string built-ins print with
// the user's default locale.
#include "game/builtins_date.h"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <iterator>
#include <limits>

#include <locale.h>

#include "game/builtins_misc.h"
#include "game/date_time.h"
#include "vm/arg_getters.h"
#include "vm/builtin_registry.h"
#include "vm/runtime_error.h"
#include "vm/string_values.h"

namespace {

int64_t FullYear(const std::tm& f) { return int64_t(f.tm_year) + 1900; }

// ---- clock and construction -------------------------------------------------------

void F_DateCurrentDatetime(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    SetReal(result, DateValue_FromSeconds(Date_NowSeconds()));
}

void F_DateCreateDatetime(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 6)) return;
    const int64_t year = GetArgInt32(args, 0);
    std::tm fields{};
    fields.tm_year = static_cast<int>(year - 1900 < 0 ? 0 : year - 1900);
    fields.tm_mon = GetArgInt32(args, 1) - 1;
    fields.tm_mday = GetArgInt32(args, 2);
    fields.tm_hour = GetArgInt32(args, 3);
    fields.tm_min = GetArgInt32(args, 4);
    fields.tm_sec = GetArgInt32(args, 5);
    fields.tm_isdst = -1;
    int64_t seconds = 0;
    if (!Date_FieldsToSeconds(fields, DateTimezoneSwitch == 1, &seconds)) {
        RaiseRuntimeError("invalid date conversion - dates earlier than 1 Jan 1970 will be incorrect");
        return;
    }
    SetReal(result, DateValue_FromSeconds(seconds));
}

void F_DateValidDatetime(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 6)) return;
    const int32_t year = GetArgInt32(args, 0);
    const int32_t month = GetArgInt32(args, 1);
    const int32_t day = GetArgInt32(args, 2);
    const int32_t hour = GetArgInt32(args, 3);
    const int32_t minute = GetArgInt32(args, 4);
    const int32_t second = GetArgInt32(args, 5);
    const bool valid = year >= 1970 && month >= 1 && month <= 12 && day >= 1 && day <= MonthLength(year, month) &&
                       hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
    SetReal(result, valid ? 1.0 : 0.0);
}

// ---- increments (UTC fields whatever the switch) ----------------------------------

enum class DatePart { Year, Month, Week, Day, Hour, Minute, Second };

bool AddToField(int* field, int64_t amount)
{
    const int64_t sum = int64_t(*field) + amount;
    if (sum < std::numeric_limits<int>::min() || sum > std::numeric_limits<int>::max()) return false;
    *field = static_cast<int>(sum);
    return true;
}

template <DatePart kPart>
void F_DateInc(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 2)) return;
    const double date = GetArgReal(args, 0);
    const int64_t n = GetArgInt32(args, 1);
    std::tm fields{};
    if (!DateValue_ToUtcFields(date, &fields)) {
        SetReal(result, -1.0);
        return;
    }
    bool ok = false;
    switch (kPart) {
    case DatePart::Year: ok = AddToField(&fields.tm_year, n); break;
    case DatePart::Month: ok = AddToField(&fields.tm_mon, n); break;
    case DatePart::Week: ok = AddToField(&fields.tm_mday, 7 * n); break;
    case DatePart::Day: ok = AddToField(&fields.tm_mday, n); break;
    case DatePart::Hour: ok = AddToField(&fields.tm_hour, n); break;
    case DatePart::Minute: ok = AddToField(&fields.tm_min, n); break;
    case DatePart::Second: ok = AddToField(&fields.tm_sec, n); break;
    }
    int64_t seconds = 0;
    // A step that leaves the range has no date: the default, not a value
    // made from a failed conversion.
    if (!ok || !Date_FieldsToSeconds(fields, false, &seconds)) {
        SetReal(result, -1.0);
        return;
    }
    SetReal(result, DateValue_FromSeconds(seconds));
}

// ---- getters ------------------------------------------------------------------------

using FieldReader = double (*)(const std::tm&);

double YearOf(const std::tm& f) { return double(FullYear(f)); }
double MonthOf(const std::tm& f) { return f.tm_mon + 1; }
double WeekOf(const std::tm& f)
{
    const int64_t s = SecondOfYear(FullYear(f), f.tm_mon + 1, f.tm_mday + 1, f.tm_hour, f.tm_min, f.tm_sec);
    return double((s / 86400) / 7);
}
double DayOf(const std::tm& f) { return f.tm_mday; }
double HourOf(const std::tm& f) { return f.tm_hour; }
double MinuteOf(const std::tm& f) { return f.tm_min; }
double SecondOf(const std::tm& f) { return f.tm_sec; }
double WeekdayOf(const std::tm& f) { return f.tm_wday; }
double DayOfYear(const std::tm& f)
{
    return double(SecondOfYear(FullYear(f), f.tm_mon + 1, f.tm_mday + 1, f.tm_hour, f.tm_min, f.tm_sec) / 86400);
}
int64_t SecondsIntoYear(const std::tm& f)
{
    return SecondOfYear(FullYear(f), f.tm_mon + 1, f.tm_mday, f.tm_hour, f.tm_min, f.tm_sec);
}
double HourOfYear(const std::tm& f) { return double(SecondsIntoYear(f) / 3600); }
double MinuteOfYear(const std::tm& f) { return double(SecondsIntoYear(f) / 60); }
double SecondOfYearOf(const std::tm& f) { return double(SecondsIntoYear(f)); }
double DaysInMonth(const std::tm& f) { return MonthLength(FullYear(f), f.tm_mon + 1); }
double DaysInYear(const std::tm& f) { return IsLeapYear(FullYear(f)) ? 366 : 365; }
double LeapYear(const std::tm& f) { return IsLeapYear(FullYear(f)) ? 1 : 0; }

template <FieldReader kRead, int kDefault>
void F_DateGet(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 1)) return;
    std::tm fields{};
    SetReal(result, DateValue_ToFields(GetArgReal(args, 0), &fields) ? kRead(fields) : double(kDefault));
}

void F_DateIsToday(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 1)) return;
    std::tm fields{};
    if (!DateValue_ToFields(GetArgReal(args, 0), &fields)) {
        SetReal(result, 0.0);
        return;
    }
    const std::tm now = CurrentDateTime();
    const bool today = fields.tm_year == now.tm_year && fields.tm_mon == now.tm_mon && fields.tm_yday == now.tm_yday;
    SetReal(result, today ? 1.0 : 0.0);
}

// ---- spans and comparisons -----------------------------------------------------------

using SpanFunction = double (*)(double, double);

double YearSpan(double a, double b) { return std::fabs(a - b) * 0.0027378507871321013; }
double MonthSpan(double a, double b) { return std::fabs(a - b) * 0.03285420944558522; }
double WeekSpan(double a, double b) { return std::fabs(a - b) / 7.0; }
double DaySpan(double a, double b) { return std::fabs(a - b); }
double HourSpan(double a, double b) { return std::fabs((a - b) * 24.0); }
double MinuteSpan(double a, double b) { return std::fabs((a - b) * 1440.0); }
double SecondSpan(double a, double b) { return std::fabs((a - b) * 86400.0); }

template <SpanFunction kSpan>
void F_DateSpan(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 2)) return;
    SetReal(result, kSpan(GetArgReal(args, 0), GetArgReal(args, 1)));
}

template <typename T>
double Compare(T a, T b)
{
    return a > b ? 1.0 : (a < b ? -1.0 : 0.0);
}

double FractionOf(double value)
{
    double whole = 0.0;
    return std::modf(value, &whole);
}

void F_DateCompareDatetime(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 2)) return;
    SetReal(result, Compare(GetArgReal(args, 0), GetArgReal(args, 1)));
}

void F_DateCompareDate(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 2)) return;
    SetReal(result, Compare(GetArgInt32(args, 0), GetArgInt32(args, 1)));
}

void F_DateCompareTime(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 2)) return;
    SetReal(result, Compare(FractionOf(GetArgReal(args, 0)), FractionOf(GetArgReal(args, 1))));
}

void F_DateDateOf(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 1)) return;
    SetReal(result, std::trunc(GetArgReal(args, 0)));
}

void F_DateTimeOf(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 1)) return;
    SetReal(result, FractionOf(GetArgReal(args, 0)));
}

// ---- strings ---------------------------------------------------------------------------

// The user's default locale for one call, without touching the process
// locale (which stays "C" for number parsing on every thread).
class UserLocale {
public:
    UserLocale()
    {
        locale_ = newlocale(LC_ALL_MASK, "", static_cast<locale_t>(0));
        if (locale_ == static_cast<locale_t>(0)) locale_ = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    }
    ~UserLocale()
    {
        if (locale_ != static_cast<locale_t>(0)) freelocale(locale_);
    }
    UserLocale(const UserLocale&) = delete;
    UserLocale& operator=(const UserLocale&) = delete;
    locale_t Get() const { return locale_; }

private:
    locale_t locale_;
};

enum class DateText { DateTime, Date, Time };

template <DateText kText>
void F_DateString(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 1)) return;
    static constexpr const char* kFormats[] = {"%c", "%x", "%X"};
    std::tm fields{};
    char text[1024] = "invalid time";
    if (DateValue_ToFields(GetArgReal(args, 0), &fields)) {
        const UserLocale locale;
        const char* format = kFormats[static_cast<int>(kText)];
        const size_t n = locale.Get() != static_cast<locale_t>(0)
                             ? strftime_l(text, sizeof text, format, &fields, locale.Get())
                             : std::strftime(text, sizeof text, format, &fields);
        text[n < sizeof text ? n : sizeof text - 1] = '\0';
    }
    CreateStringValue(&result, text);
}

// ---- time zone -------------------------------------------------------------------------

void F_DateSetTimezone(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 1)) return;
    DateTimezoneSwitch = GetArgInt32(args, 0) == 0 ? 1 : 0;
    SetReal(result, 0.0);
}

void F_DateGetTimezone(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    SetReal(result, DateTimezoneSwitch == 1 ? 0.0 : 1.0);
}

struct DateBuiltin {
    const char* name;
    BuiltinFunctionHandler handler;
    int32_t argumentCount;
};

// Registration order: function indices follow it.
constexpr DateBuiltin kDateBuiltins[] = {
    {"date_current_datetime", F_DateCurrentDatetime, 0},
    {"date_create_datetime", F_DateCreateDatetime, 6},
    {"date_valid_datetime", F_DateValidDatetime, 6},
    {"date_inc_year", F_DateInc<DatePart::Year>, 2},
    {"date_inc_month", F_DateInc<DatePart::Month>, 2},
    {"date_inc_week", F_DateInc<DatePart::Week>, 2},
    {"date_inc_day", F_DateInc<DatePart::Day>, 2},
    {"date_inc_hour", F_DateInc<DatePart::Hour>, 2},
    {"date_inc_minute", F_DateInc<DatePart::Minute>, 2},
    {"date_inc_second", F_DateInc<DatePart::Second>, 2},
    {"date_get_year", F_DateGet<YearOf, -1>, 1},
    {"date_get_month", F_DateGet<MonthOf, -1>, 1},
    {"date_get_week", F_DateGet<WeekOf, -1>, 1},
    {"date_get_day", F_DateGet<DayOf, -1>, 1},
    {"date_get_hour", F_DateGet<HourOf, -1>, 1},
    {"date_get_minute", F_DateGet<MinuteOf, -1>, 1},
    {"date_get_second", F_DateGet<SecondOf, -1>, 1},
    {"date_get_weekday", F_DateGet<WeekdayOf, -1>, 1},
    {"date_get_day_of_year", F_DateGet<DayOfYear, 0>, 1},
    {"date_get_hour_of_year", F_DateGet<HourOfYear, 0>, 1},
    {"date_get_minute_of_year", F_DateGet<MinuteOfYear, 0>, 1},
    {"date_get_second_of_year", F_DateGet<SecondOfYearOf, 0>, 1},
    {"date_year_span", F_DateSpan<YearSpan>, 2},
    {"date_month_span", F_DateSpan<MonthSpan>, 2},
    {"date_week_span", F_DateSpan<WeekSpan>, 2},
    {"date_day_span", F_DateSpan<DaySpan>, 2},
    {"date_hour_span", F_DateSpan<HourSpan>, 2},
    {"date_minute_span", F_DateSpan<MinuteSpan>, 2},
    {"date_second_span", F_DateSpan<SecondSpan>, 2},
    {"date_compare_datetime", F_DateCompareDatetime, 2},
    {"date_compare_date", F_DateCompareDate, 2},
    {"date_compare_time", F_DateCompareTime, 2},
    {"date_date_of", F_DateDateOf, 1},
    {"date_time_of", F_DateTimeOf, 1},
    {"date_datetime_string", F_DateString<DateText::DateTime>, 1},
    {"date_date_string", F_DateString<DateText::Date>, 1},
    {"date_time_string", F_DateString<DateText::Time>, 1},
    {"date_days_in_month", F_DateGet<DaysInMonth, 0>, 1},
    {"date_days_in_year", F_DateGet<DaysInYear, 365>, 1},
    {"date_leap_year", F_DateGet<LeapYear, 0>, 1},
    {"date_is_today", F_DateIsToday, 1},
    {"date_set_timezone", F_DateSetTimezone, 1},
    {"date_get_timezone", F_DateGetTimezone, 0},
};
static_assert(std::size(kDateBuiltins) == 43);

}  // namespace

void InitDateFunctions()
{
    for (const DateBuiltin& b : kDateBuiltins) RegisterBuiltinFunction(b.name, b.handler, b.argumentCount, 0);
}
