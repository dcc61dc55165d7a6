// The date built-ins: construction, taking apart, stepping, spans, comparison,
// strings and the time-zone switch. Most cases run in UTC so that they do not
// depend on the machine's zone; the local cases compare with the C library.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <string>
#include <vector>

#include "core/value.h"
#include "game/builtins_date.h"
#include "game/date_time.h"
#include "support/value_builders.h"
#include "vm/builtin_registry.h"
#include "vm/runtime_error.h"
#include "vm/script_table.h"
#include "support/builtin_call_support.h"

namespace {

using testvals::Real;

// Calls the date built-ins by name and compares their answers with known calendar values. A date
// is a real number of days with the time of day as its fraction, and Create makes most of the
// dates that the getters, steps and strings then take. The global DateTimezoneSwitch decides
// whether fields are read in UTC (0) or local time (1). SetUp chooses UTC, tests that change the
// switch do so openly, and TearDown puts it back to 1.
class DateBuiltinsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The registry must be empty before the date functions go in, because one test checks the
        // exact count and positions.
        ClearBuiltinFunctions();
        Script_ClearTable();
        InitDateFunctions();
        DateTimezoneSwitch = 0;  // UTC
    }
    void TearDown() override
    {
        DateTimezoneSwitch = 1;
        ClearBuiltinFunctions();
    }

    // The result is the caller's: a string has to be released, as CallString does, while a real
    // needs nothing.
    static RValue Call(const char* name, std::vector<RValue> args)
    {
        RValue result{};
        result.kind = VALUE_UNDEFINED;
        testsupport::CallBuiltin(name, result, args);
        return result;
    }
    static double CallReal(const char* name, std::vector<double> args)
    {
        std::vector<RValue> values;
        for (double a : args) values.push_back(Real(a));
        const RValue r = Call(name, values);
        EXPECT_EQ(r.Kind(), uint32_t(VALUE_REAL)) << name;
        return r.real;
    }
    static std::string CallString(const char* name, double date)
    {
        RValue r = Call(name, {Real(date)});
        EXPECT_EQ(r.Kind(), uint32_t(VALUE_STRING)) << name;
        // Copied before the release below, after which the record may no longer be read. A missing
        // string or text gives an empty one.
        std::string text = r.Kind() == VALUE_STRING && r.str && r.str->text ? r.str->text : "";
        ReleaseValue(&r);
        return text;
    }
    // Time parts left out are 0, so Create(1970, 1, 2) means midnight.
    static double Create(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
    {
        return CallReal("date_create_datetime", {double(y), double(mo), double(d), double(h), double(mi), double(s)});
    }
};

TEST_F(DateBuiltinsTest, RegistersFortyThreeNamesInOrder)
{
    // An exact count: adding or removing a date built-in means changing this number, and a new
    // name in the middle shifts the positions below.
    EXPECT_EQ(BuiltinFunctionCount(), 43);
    EXPECT_STREQ(BuiltinFunctionAt(0)->name, "date_current_datetime");
    EXPECT_STREQ(BuiltinFunctionAt(10)->name, "date_get_year");
    EXPECT_STREQ(BuiltinFunctionAt(42)->name, "date_get_timezone");
}

TEST_F(DateBuiltinsTest, CreateGivesHalfASecondPastTheMoment)
{
    const double d = Create(1970, 1, 2);
    // Day 25569 is 1 January 1970, so the next day is 25570; the half second is 0.5 / 86400 of a
    // day.
    EXPECT_DOUBLE_EQ(d, 25570.0 + 0.5 / 86400.0);
    EXPECT_EQ(CallReal("date_get_day", {d}), 2);
    EXPECT_EQ(CallReal("date_get_year", {d}), 1970);
}

TEST_F(DateBuiltinsTest, CreateBefore1970RaisesTheConversionError)
{
    // Only the script error type is caught; any other exception ends the test as a failure.
    try {
        Create(1969, 12, 31);
        FAIL() << "no error";
    } catch (const QvZSLException& e) {
        EXPECT_NE(std::string(e.Message()).find("invalid date conversion - dates earlier than 1 Jan 1970 will be "
                                                "incorrect"),
                  std::string::npos);
    }
}

// The fault guarded: dates within 8.64 seconds of the epoch used to come
// apart as a moment of January 2040.
TEST_F(DateBuiltinsTest, FirstSecondsOf1970ComeApartAs1970)
{
    // Three dates within the first 0.0001 day, which is 8.64 seconds: the bare epoch, the epoch
    // with its half second, and five seconds in.
    for (const double d : {25569.0, Create(1970, 1, 1), Create(1970, 1, 1, 0, 0, 5)}) {
        EXPECT_EQ(CallReal("date_get_year", {d}), 1970) << d;
        EXPECT_EQ(CallReal("date_get_month", {d}), 1) << d;
        EXPECT_EQ(CallReal("date_get_day", {d}), 1) << d;
    }
    EXPECT_EQ(CallReal("date_get_second", {Create(1970, 1, 1, 0, 0, 5)}), 5);
}

TEST_F(DateBuiltinsTest, GettersTakeTheFieldsApart)
{
    // A leap day late in a long field list: it is day 31 + 29 = 60, with 59 full days before it.
    // The hour of the year is therefore 59 * 24 + 13 = 1429, and the minute 1429 * 60 + 45 =
    // 85785.
    const double d = Create(2024, 2, 29, 13, 45, 30);  // a Thursday
    const struct {
        const char* name;
        double expected;
    } cases[] = {
        {"date_get_year", 2024},          {"date_get_month", 2},          {"date_get_day", 29},
        {"date_get_hour", 13},            {"date_get_minute", 45},        {"date_get_second", 30},
        {"date_get_weekday", 4},          {"date_get_day_of_year", 60},   {"date_days_in_month", 29},
        {"date_days_in_year", 366},       {"date_leap_year", 1},          {"date_get_week", 8},
        {"date_get_hour_of_year", 59 * 24 + 13},
        {"date_get_minute_of_year", (59 * 24 + 13) * 60 + 45},
        {"date_get_second_of_year", ((59 * 24 + 13) * 60 + 45) * 60 + 30},
    };
    for (const auto& c : cases) EXPECT_EQ(CallReal(c.name, {d}), c.expected) << c.name;
}

TEST_F(DateBuiltinsTest, DayOfYearAndWeekCountFromJanuaryFirst)
{
    EXPECT_EQ(CallReal("date_get_day_of_year", {Create(2023, 1, 1)}), 1);
    // The week is the day of the year divided by 7 and rounded down: day 7 gives 1, day 6 gives 0,
    // and day 60 in the test above gives 8.
    EXPECT_EQ(CallReal("date_get_week", {Create(2023, 1, 7)}), 1);
    EXPECT_EQ(CallReal("date_get_week", {Create(2023, 1, 6)}), 0);
}

TEST_F(DateBuiltinsTest, DatesThatDoNotComeApartGiveTheDefaults)
{
    // A date before 1970, one far beyond the range, and a value that is not a number.
    for (const double d : {25000.0, 1.0e9, std::nan("")}) {
        // The default differs by built-in: -1 for most fields, 0 for the counts within the year
        // and the yes-or-no answers, and 365 for the length of the year.
        const struct {
            const char* name;
            double expected;
        } cases[] = {
            {"date_get_year", -1},          {"date_get_month", -1},        {"date_get_week", -1},
            {"date_get_day", -1},           {"date_get_weekday", -1},      {"date_get_day_of_year", 0},
            {"date_get_second_of_year", 0}, {"date_days_in_month", 0},     {"date_days_in_year", 365},
            {"date_leap_year", 0},          {"date_inc_day", -1},          {"date_is_today", 0},
        };
        for (const auto& c : cases) {
            // Searching backwards from position 0 matches only at the start, so this picks the
            // stepping built-ins, which take an amount as a second argument.
            const double r = std::string(c.name).rfind("date_inc", 0) == 0 ? CallReal(c.name, {d, 1})
                                                                           : CallReal(c.name, {d});
            EXPECT_EQ(r, c.expected) << c.name << " " << d;
        }
        EXPECT_EQ(CallString("date_datetime_string", d), "invalid time");
    }
}

TEST_F(DateBuiltinsTest, IncrementsNormaliseInUtc)
{
    const double jan31 = Create(2023, 1, 31, 10, 0, 0);
    const double march = CallReal("date_inc_month", {jan31, 1});
    EXPECT_EQ(CallReal("date_get_month", {march}), 3);
    EXPECT_EQ(CallReal("date_get_day", {march}), 3);  // 31 February 2023 is 3 March
    EXPECT_EQ(CallReal("date_get_hour", {march}), 10);

    const double base = Create(2020, 6, 15, 12, 0, 0);
    EXPECT_DOUBLE_EQ(CallReal("date_inc_week", {base, 2}), base + 14);
    EXPECT_DOUBLE_EQ(CallReal("date_inc_day", {base, -3}), base - 3);
    // Hours, minutes and seconds are not exact fractions of a day, so they get a tolerance of 1e-9
    // day, under a tenth of a millisecond.
    EXPECT_NEAR(CallReal("date_inc_hour", {base, 5}), base + 5.0 / 24, 1e-9);
    EXPECT_NEAR(CallReal("date_inc_minute", {base, 90}), base + 90.0 / 1440, 1e-9);
    EXPECT_NEAR(CallReal("date_inc_second", {base, 30}), base + 30.0 / 86400, 1e-9);
    EXPECT_EQ(CallReal("date_get_year", {CallReal("date_inc_year", {base, 3})}), 2023);
    // Stepping out of the range gives the default, not a made-up date.
    EXPECT_EQ(CallReal("date_inc_year", {base, -60}), -1);
}

TEST_F(DateBuiltinsTest, IncrementsIgnoreTheSwitchWhileGettersFollowIt)
{
    // Made while the switch is still on UTC. Adding 45 minutes to 23:30 also crosses midnight, so
    // the day has to carry.
    const double base = Create(2021, 7, 1, 23, 30, 0);
    DateTimezoneSwitch = 1;
    const double stepped = CallReal("date_inc_minute", {base, 45});
    // Back to UTC right after the step, so that only the step itself ran with the switch on.
    DateTimezoneSwitch = 0;
    EXPECT_NEAR(stepped, base + 45.0 / 1440, 1e-9);

    DateTimezoneSwitch = 1;
    std::tm local{};
    const std::time_t t = static_cast<std::time_t>(DateValue_ToSeconds(base));
    // The C library's answer is the reference, so the test holds in whatever zone the machine
    // uses.
    localtime_r(&t, &local);
    EXPECT_EQ(CallReal("date_get_hour", {base}), local.tm_hour);
    EXPECT_EQ(CallReal("date_get_day", {base}), local.tm_mday);
}

TEST_F(DateBuiltinsTest, ValidDatetimeChecksEveryField)
{
    // 2000 is a leap year and passes. Each other row breaks at least one rule: 1900 is no leap
    // year and also too early, 24 is not an hour, and 60 is neither a minute nor a second.
    const struct {
        std::vector<double> args;
        double expected;
    } cases[] = {
        {{2000, 2, 29, 23, 59, 59}, 1}, {{1900, 2, 29, 0, 0, 0}, 0}, {{1969, 6, 1, 0, 0, 0}, 0},
        {{2023, 2, 29, 0, 0, 0}, 0},    {{2023, 13, 1, 0, 0, 0}, 0}, {{2023, 4, 31, 0, 0, 0}, 0},
        {{2023, 4, 30, 24, 0, 0}, 0},   {{2023, 4, 30, 0, 60, 0}, 0}, {{2023, 4, 30, 0, 0, 60}, 0},
        {{-5, 1, 1, 0, 0, 0}, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(CallReal("date_valid_datetime", c.args), c.expected) << c.args[0];
}

TEST_F(DateBuiltinsTest, SpansAndComparisons)
{
    // Spans carry no sign: 1 to 1.5 gives 12 hours and 21 to 7 gives 2 weeks. The year and month
    // rows both come to about 1.
    const struct {
        const char* name;
        double a, b, expected;
    } cases[] = {
        {"date_year_span", 100, 465.25, 365.25 * 0.0027378507871321013},
        {"date_month_span", 10, 40.4375, 30.4375 * 0.03285420944558522},
        {"date_week_span", 21, 7, 2},
        {"date_day_span", 3.5, 1, 2.5},
        {"date_hour_span", 1, 1.5, 12},
        {"date_minute_span", 1, 1.5, 720},
        {"date_second_span", 1, 1.5, 43200},
        {"date_compare_datetime", 2.5, 2.4, 1},
        {"date_compare_datetime", 2.4, 2.5, -1},
        {"date_compare_date", 1.9, 1.1, 0},
        {"date_compare_date", 3.1, 1.9, 1},
        {"date_compare_time", 1.9, 2.1, 1},
        {"date_compare_time", -1.5, 0.25, -1},  // a negative date has a negative fraction
        {"date_compare_time", 7.25, 1.25, 0},
    };
    for (const auto& c : cases) EXPECT_NEAR(CallReal(c.name, {c.a, c.b}), c.expected, 1e-12) << c.name;
    // The day part is cut towards zero, so -2.75 splits into -2 and -0.75 and the two add up to
    // the date again. Quarters are exact in binary, which allows exact comparison.
    EXPECT_EQ(CallReal("date_date_of", {-2.75}), -2);
    EXPECT_EQ(CallReal("date_time_of", {-2.75}), -0.75);
    EXPECT_EQ(CallReal("date_time_of", {40000.25}), 0.25);
}

TEST_F(DateBuiltinsTest, TimezoneSwitchRoundTrips)
{
    // The script's value is the reverse of the stored switch: setting 1 stores 0, which is UTC,
    // and reading turns it back.
    EXPECT_EQ(CallReal("date_set_timezone", {1}), 0);
    EXPECT_EQ(CallReal("date_get_timezone", {}), 1);
    EXPECT_EQ(DateTimezoneSwitch, 0);
    CallReal("date_set_timezone", {0});
    EXPECT_EQ(CallReal("date_get_timezone", {}), 0);
    EXPECT_EQ(DateTimezoneSwitch, 1);
}

TEST_F(DateBuiltinsTest, CurrentDateIsTodayAndMatchesTheClock)
{
    // Taken before the call and without the half second, so the built-in's answer cannot be
    // smaller. The upper limit leaves about five seconds for a slow run.
    const double before = DateValue_FromSeconds(static_cast<int64_t>(std::time(nullptr))) - 0.5 / 86400.0;
    const double now = CallReal("date_current_datetime", {});
    EXPECT_GE(now, before);
    EXPECT_LT(now, before + 5.0 / 86400.0);
    EXPECT_EQ(CallReal("date_is_today", {now}), 1);
    EXPECT_EQ(CallReal("date_is_today", {now - 1}), 0);
    const std::tm fields = CurrentDateTime();
    // tm_year counts from 1900, hence the addition.
    EXPECT_EQ(fields.tm_year + 1900, CallReal("date_get_year", {now}));
}

TEST_F(DateBuiltinsTest, StringsFormatTheFields)
{
    // Each field has a different value, so a found number points to one field.
    const double d = Create(2022, 3, 4, 5, 6, 7);
    // Only the minute and the year are looked for, which leaves the order of the fields and their
    // separators open.
    EXPECT_NE(CallString("date_time_string", d).find("06"), std::string::npos);
    EXPECT_NE(CallString("date_datetime_string", d).find("2022"), std::string::npos);
    EXPECT_FALSE(CallString("date_date_string", d).empty());
}

}  // namespace
