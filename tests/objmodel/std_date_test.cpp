/*
 * Checks Date from the calendar arithmetic up to the objects that set-up publishes. The native
 * functions are mostly called directly, without a script, and a date's time is read from its
 * "[[PrimitiveValue]]" member or through DateToISOString. Expected times are built by Utc from the
 * same calendar functions, which the first test checks separately, so a failure there can explain
 * failures further down. Fields and texts without an offset are taken as UTC, so the expected
 * values do not depend on the machine's time zone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

#include "core/global_object.h"
#include "objmodel/date_calendar.h"
#include "objmodel/objmodel_test_support.h"
#include "objmodel/standard_setup.h"
#include "objmodel/std_date.h"
#include "objmodel/std_test_support.h"
#include "support/value_builders.h"
#include "vm/variable_names.h"

using namespace omtest;

namespace {

using testvals::kInf;

class DateObjectTest : public stdtest::SomeStandardObjectsTest {
protected:
    DateObjectTest() : SomeStandardObjectsTest({InitDateObject}, &g_DatePrototype) {}

    RValue Call(ObjectNativeFunction f, QvObjectBase* self, std::vector<RValue> args)
    {
        return CallNative(f, self, std::move(args));
    }

    // Takes over the argument values: they are released after the call, so a caller must not use a
    // string it passed in afterwards. The result starts as undefined, which makes a constructor
    // that sets nothing fail the kind check.
    QvObjectBase* Construct(std::vector<RValue> args)
    {
        RValue made = Undefined();
        DateConstruct(made, nullptr, nullptr, static_cast<int32_t>(args.size()), args.data());
        for (RValue& a : args) ReleaseValue(&a);
        EXPECT_EQ(made.Kind(), VALUE_OBJECT);
        return made.obj;
    }

    // The member is dereferenced without a null check, so the object must have a primitive value,
    // as dates made by Construct do.
    static double TimeOf(QvObjectBase* date) { return date->FindMember("[[PrimitiveValue]]")->real; }

    std::string Iso(QvObjectBase* date) { return Text(Call(DateToISOString, date, {})); }

    // The error a call raised ("name: message"), or "" when none.
    template <class F>
    std::string Raised(F f)
    {
        return stdtest::CatchThrown(f).Text();
    }
};

// Milliseconds since 1970 for the given fields. Months count from 0 and days from 1, so Utc(2020,
// 0, 2) is 2 January 2020.
double Utc(double y, double mo, double d, double h = 0, double mi = 0, double s = 0, double ms = 0)
{
    return MakeDate(MakeDay(y, mo, d), MakeTime(h, mi, s, ms));
}

// ---- calendar arithmetic ---------------------------------------------------------------

TEST_F(DateObjectTest, CalendarFieldsRoundTrip)
{
    // The dates sit where the calendar rules change: leap days, the end of a year, 1 March in 1900
    // and 2100 (century years without a leap day), and times before 1970.
    struct Case {
        double y, m, d;
    } cases[] = {{1970, 0, 1}, {2020, 1, 29}, {2019, 1, 28}, {2000, 11, 31}, {1900, 2, 1},
                 {1969, 11, 31}, {2400, 1, 29}, {-1, 5, 15}, {2100, 2, 1}};
    for (const Case& c : cases) {
        // Noon puts the time inside a day, which matters before 1970: 31 December 1969 at noon is
        // -43200000 ms, or -0.5 days. It must floor to day -1, since truncating to day 0 would
        // give 1 January 1970.
        const double t = Utc(c.y, c.m, c.d, 12);
        EXPECT_EQ(YearFromTime(t), c.y);
        EXPECT_EQ(MonthFromTime(t), c.m);
        EXPECT_EQ(DateFromTime(t), c.d);
    }
    EXPECT_EQ(MakeDay(2020, 1, 29) + 1, MakeDay(2020, 2, 1));  // leap day
    EXPECT_EQ(MakeDay(2019, 1, 28) + 1, MakeDay(2019, 2, 1));
    // 1.9 hours count as 1 and -0.5 minutes as -1, giving 3540000; truncation would drop the
    // minutes and give 3600000.
    EXPECT_EQ(MakeTime(1.9, -0.5, 0, 0), 3600000.0 - 60000.0);  // floored, not truncated
    EXPECT_TRUE(std::isnan(MakeDay(kInf, 0, 1)));
    // 8.64e15 ms is 100 million days, the last time allowed on either side of 1970; one
    // millisecond more becomes NaN, while the limit itself is kept.
    EXPECT_TRUE(std::isnan(TimeClip(8.64e15 + 1)));
    EXPECT_EQ(TimeClip(-8.64e15), -8.64e15);
    // 99 is the last year taken as 19xx; from 100 on the year stands as written.
    EXPECT_EQ(FixYear(99), 1999);
    EXPECT_EQ(FixYear(100), 100);
}

TEST_F(DateObjectTest, ConstructionFromFields)
{
    // A missing day counts as 1. Fields out of range carry into the larger unit: month 14 of 2020
    // is a year plus index 2, March 2021; month -1 is December 2019; hour 25 is 01:00 on the next
    // day.
    struct Case {
        std::vector<double> fields;
        const char* iso;
    } cases[] = {
        {{99, 0}, "1999-01-01T00:00:00.000Z"},
        {{100, 0}, "0100-01-01T00:00:00.000Z"},
        {{2020, 14, 1}, "2021-03-01T00:00:00.000Z"},
        {{2020, -1, 1}, "2019-12-01T00:00:00.000Z"},
        {{2020, 1, 29, 23, 59, 59, 999}, "2020-02-29T23:59:59.999Z"},
        {{2021, 0, 1, 25}, "2021-01-02T01:00:00.000Z"},
    };
    for (const Case& c : cases) {
        std::vector<RValue> args;
        for (double f : c.fields) args.push_back(Real(f));
        EXPECT_EQ(Iso(Construct(args)), c.iso);
    }
}

TEST_F(DateObjectTest, ConstructionWithoutArgumentsIsNowInWholeSeconds)
{
    // Both bounds are whole seconds. The upper one holds because the constructor drops its
    // milliseconds too: a time with 500 ms could exceed an after taken within the same second.
    const double before = static_cast<double>(std::time(nullptr)) * 1000;
    const double t = TimeOf(Construct({}));
    const double after = static_cast<double>(std::time(nullptr)) * 1000;
    EXPECT_EQ(std::fmod(t, 1000), 0);
    EXPECT_GE(t, before);
    EXPECT_LE(t, after);
    const double now = Call(DateNow, nullptr, {}).real;
    EXPECT_EQ(std::fmod(now, 1000), 0);
}

TEST_F(DateObjectTest, ConstructionFromOneValue)
{
    EXPECT_EQ(TimeOf(Construct({Real(1e20)})), 1e20);  // used directly, no TimeClip
    // A string goes through date parsing, whereas the number above is stored as it is.
    EXPECT_EQ(TimeOf(Construct({Str("2020-01-02")})), Utc(2020, 0, 2));
    QvObjectBase* d = Construct({Real(0)});
    EXPECT_STREQ(d->className, "Date");
    EXPECT_EQ(d->prototype, g_DatePrototype);
    // No attribute bit is set, the enumerable one included.
    EXPECT_EQ(d->FindMember("[[PrimitiveValue]]")->flags, 0u);
}

TEST_F(DateObjectTest, UTCDefaults)
{
    // Without arguments the year defaults to 1900. Below, a missing day defaults to 1, year 5
    // becomes 1905 by the two-digit rule, and an infinite month makes the result NaN.
    EXPECT_EQ(Call(DateUTC, nullptr, {}).real, TimeFromYear(1900));
    EXPECT_EQ(Call(DateUTC, nullptr, {Real(2020), Real(1)}).real, Utc(2020, 1, 1));
    EXPECT_EQ(Call(DateUTC, nullptr, {Real(5), Real(0), Real(2), Real(3)}).real, Utc(1905, 0, 2, 3));
    EXPECT_TRUE(std::isnan(Call(DateUTC, nullptr, {Real(2020), Real(kInf)}).real));
}

// The offset of "+01:00" names a clock one hour ahead of UTC, so the UTC time
// is one hour earlier (ISO 8601), not later.
TEST_F(DateObjectTest, ParseReadsUpToTheFirstMismatch)
{
    // Fields read before the mismatch are kept: "2020-1" stops at the one-digit month and gives 1
    // January 2020. Text without a readable year gives 0, not the NaN of standard JavaScript. An
    // offset of -02:30 adds 2.5 hours, 9000000 ms.
    struct Case {
        const char* text;
        double t;
    } cases[] = {
        {"2020-01-02T03:04:05.678Z", Utc(2020, 0, 2, 3, 4, 5)},  // "." is not the millisecond separator
        {"2020-01-02T03:04:05:678Z", Utc(2020, 0, 2, 3, 4, 5, 678)},
        {"2020-01-02T03:04:05:678+01:00", Utc(2020, 0, 2, 3, 4, 5, 678) - 3600000},
        {"2020-01-02T03:04:05:678-02:30", Utc(2020, 0, 2, 3, 4, 5, 678) + 9000000},
        {"2020-01-02T03:04:05:678+01", Utc(2020, 0, 2, 3, 4, 5, 678) - 3600000},
        {"2020-01-02T03:04:05+01:00", Utc(2020, 0, 2, 3, 4, 5)},  // offsets only after milliseconds
        {"2020-01-02 03:04", Utc(2020, 0, 2)},                     // the day counts without "T"
        {"2020-05", Utc(2020, 4, 1)},
        {"2020", Utc(2020, 0, 1)},
        {"2020-1", Utc(2020, 0, 1)},
        {"letters", 0},
        {"", 0},
        {"20x0-01-01", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Call(DateParse, nullptr, {Str(c.text)}).real, c.t) << c.text;
    // The text goes through the argument getter, which cannot read undefined.
    EXPECT_THROW(Call(DateParse, nullptr, {}), QvZSLException);
}

TEST_F(DateObjectTest, ISOStringOfNegativeTimes)
{
    // One millisecond before 1970 belongs to the previous day, so day and time must be floored:
    // day -1 with 86399999 ms into it.
    EXPECT_EQ(Iso(NewDateObject(-1)), "1969-12-31T23:59:59.999Z");
    EXPECT_EQ(Iso(NewDateObject(0)), "1970-01-01T00:00:00.000Z");
    // 2000 is a century year that does have a leap day, being divisible by 400.
    EXPECT_EQ(Iso(NewDateObject(951782400000)), "2000-02-29T00:00:00.000Z");
}

// A time value that is not a number, infinite or beyond TimeClip's range has
// no calendar text: a RangeError instead of garbage digits.
TEST_F(DateObjectTest, ISOStringOfAnInvalidTimeRaisesRangeError)
{
    for (double t : {kDateNaN, kInf, -kInf, 1e20}) {
        QvObjectBase* d = NewDateObject(t);
        EXPECT_EQ(Raised([&] { Call(DateToISOString, d, {}); }), "RangeError: Invalid time value") << t;
    }
    // An object without a primitive value is a TypeError; the RangeError above is for a value that
    // is there but has no calendar text.
    EXPECT_EQ(Raised([&] { Call(DateToISOString, NewPlainObject(), {}); }), "TypeError: NoMessage");
    // Any class with a primitive value is accepted.
    QvObjectBase* other = NewPlainObject();
    other->AddRealMember("[[PrimitiveValue]]", 0, 0);
    EXPECT_EQ(Iso(other), "1970-01-01T00:00:00.000Z");
}

TEST_F(DateObjectTest, UnimplementedMembersRaiseReferenceErrors)
{
    QvObjectBase* d = NewDateObject(0);
    int32_t count = 0;
    // The iteration starts from -1 and keeps its position in cursor between calls.
    int32_t cursor = -1;
    int32_t id = 0;
    RValue* member = nullptr;
    while (g_DatePrototype->members->Iterate(&cursor, &id, &member)) {
        if (member->Kind() != VALUE_OBJECT) continue;
        const char* name = VariableNameFromId(nullptr, 0, id);
        // These two members work, so they are left out of the check for the unimplemented error.
        if (std::string(name) == "constructor" || std::string(name) == "toISOString") continue;
        ++count;
        EXPECT_EQ(member->flags, 6u) << name;
        EXPECT_EQ(Raised([&] {
                      RValue r = Undefined();
                      CallFunctionObject(d, nullptr, &r, member->obj, 0, nullptr);
                  }),
                  "ReferenceError: unimplemented function")
            << name;
    }
    // The exact count stops the loop from passing with nothing visited. Implementing one of these
    // members means lowering it and adding the name to the skipped ones above.
    EXPECT_EQ(count, 42);
    // Called as a function, Date converts a new Date with the prototype's
    // "toString", which is not implemented.
    EXPECT_EQ(Raised([&] { Call(DateCall, nullptr, {}); }), "ReferenceError: unimplemented function");
}

TEST_F(DateObjectTest, SetUpShape)
{
    const RValue* global = GlobalObject->FindMember("Date");
    ASSERT_TRUE(global != nullptr && global->Kind() == VALUE_OBJECT);
    QvObjectBase* ctor = global->obj;
    EXPECT_EQ(global->flags, 0u);
    // Seven parameters, from year to milliseconds; UTC below declares the same number.
    EXPECT_EQ(ctor->FindMember("length")->real, 7);
    struct Member {
        const char* name;
        double length;
    } members[] = {{"now", 0}, {"UTC", 7}, {"parse", 0}};
    for (const Member& m : members) {
        const RValue* v = ctor->FindMember(m.name);
        ASSERT_TRUE(v != nullptr && v->Kind() == VALUE_OBJECT) << m.name;
        EXPECT_EQ(v->flags, 0u);
        EXPECT_EQ(v->obj->FindMember("length")->real, m.length) << m.name;
    }
    EXPECT_STREQ(g_DatePrototype->className, "Date");
    // The prototype has the class name of a date but holds no time of its own.
    EXPECT_FALSE(g_DatePrototype->HasMember("[[PrimitiveValue]]"));
    EXPECT_EQ(g_DatePrototype->FindMember("constructor")->obj, ctor);
    EXPECT_EQ(g_DatePrototype->FindMember("constructor")->flags, 0u);
}

}  // namespace
