// The Date object over the calendar arithmetic of date_calendar.
#include "objmodel/std_date.h"

#include <cmath>
#include <ctime>
#include <vector>

#include "core/gc_generations.h"
#include "objmodel/date_calendar.h"
#include "objmodel/exceptions.h"
#include "objmodel/primitive_conversions.h"
#include "objmodel/property_access.h"
#include "objmodel/standard_setup.h"
#include "vm/arg_getters.h"

// Implements Date as objects that carry one number, a time value in milliseconds, in the member
// "[[PrimitiveValue]]". The constructor, Date.UTC and Date.parse get that number from their
// arguments with the calendar helpers; NewDateObject stores it for the constructor, and
// DateToISOString reads it back and formats it. Calling Date without new builds a temporary date
// and returns its text. InitDateObject has to run before dates get the Date prototype and scripts
// can reach these functions.
QvObjectBase* g_DatePrototype = nullptr;

namespace {

// Written by NewDateObject and looked up by DateToISOString, which must agree on the name.
constexpr const char* kPrimitiveValueName = "[[PrimitiveValue]]";

// Whole seconds since the epoch, in milliseconds: there is no sub-second part.
double CurrentTimeValue() { return static_cast<double>(std::time(nullptr)) * 1000.0; }

// Argument i of a pointer argument list read as a real through the argument
// getter, or the fallback when the list is shorter.
double RealArgument(int32_t argc, RValue** args, int32_t i, double fallback)
{
    // Only a position beyond the list takes the fallback; an argument passed as undefined still
    // goes through the getter.
    if (i >= argc) return fallback;
    RValue copy = StdArg(argc, args, i);  // the getter reads without keeping it
    return GetArgReal(&copy, 0);
}

// The time value of a construction from its arguments.
double ConstructedTimeValue(int32_t argc, RValue* args)
{
    // The argument count picks the meaning: none takes the clock, one is a text or a time value,
    // two or more are calendar fields.
    if (argc <= 0) return CurrentTimeValue();
    if (argc == 1) {
        if (args[0].Kind() == VALUE_STRING)
            return ParseDateText(args[0].str != nullptr ? args[0].str->text : nullptr);
        return GetArgReal(args, 0);  // taken as it is, without TimeClip
    }
    // In order: year, month, day, hours, minutes, seconds, milliseconds. Days count from 1 and the
    // rest from 0, so new Date(2020, 5) means day 1 of month 5 at midnight. Arguments after the
    // seventh are ignored.
    double fields[7] = {0, 0, 1, 0, 0, 0, 0};
    for (int32_t i = 0; i < argc && i < 7; ++i) fields[i] = GetArgReal(args, i);
    // A getter may have raised an exception. The 0 is then just a filler, and DateCall tests the
    // same flag before it uses the date.
    if (ScriptExceptionUnwinding) return 0;
    const double year = FixYear(fields[0]);
    return TimeClip(MakeDate(MakeDay(year, fields[1], fields[2]), MakeTime(fields[3], fields[4], fields[5], fields[6])));
}

// Used for each table row without a function. The error comes at the call, so the member itself
// exists and can be looked up.
void NotImplemented(QvObjectBase*, QvObjectBase*, RValue*, int32_t, RValue**)
{
    ThrowReferenceError("unimplemented function");
}

// The prototype's members in order; null marks the not-implemented ones.
struct DateMember {
    const char* name;
    ObjectNativeFunction function;
};
const DateMember kDateMembers[] = {
    {"toString", nullptr},           {"toDateString", nullptr},       {"toTimeString", nullptr},
    {"toLocaleString", nullptr},     {"toLocaleDateString", nullptr}, {"toLocaleTimeString", nullptr},
    {"valueOf", nullptr},            {"getTime", nullptr},            {"getFullYear", nullptr},
    {"getUTCFullYear", nullptr},     {"getMonth", nullptr},           {"getUTCMonth", nullptr},
    {"getDate", nullptr},            {"getUTCDate", nullptr},         {"getDay", nullptr},
    {"getUTCDay", nullptr},          {"getHours", nullptr},           {"getUTCHours", nullptr},
    {"getMinutes", nullptr},         {"getUTCMinutes", nullptr},      {"getSeconds", nullptr},
    {"getUTCSeconds", nullptr},      {"getMilliseconds", nullptr},    {"getUTCMilliseconds", nullptr},
    {"getTimezoneOffset", nullptr},  {"setTime", nullptr},            {"setMilliseconds", nullptr},
    {"setUTCMilliseconds", nullptr}, {"setSeconds", nullptr},         {"setUTCSeconds", nullptr},
    {"setMinutes", nullptr},         {"setUTCMinutes", nullptr},      {"setHours", nullptr},
    {"setUTCHours", nullptr},        {"setDate", nullptr},            {"setUTCDate", nullptr},
    {"setMonth", nullptr},           {"setUTCMonth", nullptr},        {"setFullYear", nullptr},
    {"setUTCFullYear", nullptr},     {"toUTCString", nullptr},        {"toISOString", DateToISOString},
    {"toJSON", nullptr},
};
// Stops the build when a row is added or lost without this count being changed as well.
static_assert(sizeof(kDateMembers) / sizeof(kDateMembers[0]) == 43);

}  // namespace

QvObjectBase* NewDateObject(double timeValue)
{
    QvObjectBase* o = NewPlainObject();
    o->className = "Date";
    // While the global is null, the object keeps the prototype NewPlainObject gave it, but still
    // has its class and value.
    if (g_DatePrototype != nullptr) {
        o->prototype = g_DatePrototype;
        GC_RecordReference(o, g_DatePrototype);
    }
    // The value is stored as given; any clipping is up to the caller.
    o->AddRealMember(kPrimitiveValueName, timeValue, 0);
    return o;
}

void DateConstruct(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    // No validity check is made here: a time value that cannot be formatted still gives a Date
    // object, and the RangeError comes later from toISOString.
    const double t = ConstructedTimeValue(argc, args);
    StdSetObject(&result, NewDateObject(t));
}

// Called as a function: the text of the Date the construction makes, which
// goes through the prototype's "toString".
void DateCall(QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc, RValue** args)
{
    // DateConstruct takes an array of values while a call passes pointers, so the arguments are
    // laid out anew. A negative count is raised to 0, as it would turn into a huge size_t.
    std::vector<RValue> list(static_cast<size_t>(argc > 0 ? argc : 0));
    for (int32_t i = 0; i < argc; ++i) list[static_cast<size_t>(i)] = StdArg(argc, args, i);
    RValue date{{0.0}, 0, VALUE_UNDEFINED};
    DateConstruct(date, reinterpret_cast<CInstance*>(self), reinterpret_cast<CInstance*>(other), argc, list.data());
    // An exception from reading the arguments ends the call before the conversion, which could run
    // more code and raise again.
    if (ScriptExceptionUnwinding) return;
    RValue text;
    const int code = ToStringValue(&text, date);
    if (code == kConvertException) return;
    // kConvertException means that an error is already on its way, so a TypeError is raised only
    // for the other failures.
    if (code != kConvertOk) {
        ThrowTypeError("NoMessage");
        return;
    }
    // The text passes to result by plain assignment, so it is not released here.
    StdSetUndefined(result);
    *result = text;
}

void DateNow(QvObjectBase*, QvObjectBase*, RValue* result, int32_t, RValue**)
{
    StdSetReal(result, CurrentTimeValue());
}

void DateUTC(QvObjectBase*, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    // The same defaults as in ConstructedTimeValue: Date.UTC(2020) means day 1 of month 0 at
    // midnight.
    static constexpr double kDefaults[7] = {0, 0, 1, 0, 0, 0, 0};
    double f[7];
    for (int32_t i = 0; i < 7; ++i) f[i] = RealArgument(argc, args, i, kDefaults[i]);
    if (ScriptExceptionUnwinding) return;
    const double day = MakeDay(FixYear(f[0]), f[1], f[2]);
    const double time = MakeTime(f[3], f[4], f[5], f[6]);
    // Both parts are tested before they are combined, so a NaN or infinite part gives NaN
    // directly. As an example, day 1 with time 1000 gives 86400000 + 1000 = 86401000.
    StdSetReal(result, std::isfinite(day) && std::isfinite(time) ? TimeClip(day * kMsPerDay + time) : kDateNaN);
}

void DateParse(QvObjectBase*, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    RValue copy = StdArg(argc, args, 0);
    // Every kind of argument is read as a string here, whereas the constructor parses only string
    // values and takes any other single argument as a number.
    const char* text = GetArgString(&copy, 0);
    if (ScriptExceptionUnwinding) return;
    StdSetReal(result, ParseDateText(text));
}

void DateToISOString(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t, RValue**)
{
    // The test is for the member and not for the class, so any object that has it is accepted. It
    // also ensures that FindMember below has something to find.
    if (self == nullptr || !self->HasMember(kPrimitiveValueName)) {
        ThrowTypeError("NoMessage");
        return;
    }
    const RValue* v = self->FindMember(kPrimitiveValueName);
    // Stays NaN when the member holds none of the three number kinds tested below.
    double t = kDateNaN;
    if (v->Kind() == VALUE_REAL) t = v->real;
    if (v->Kind() == VALUE_INT32) t = v->i32;
    if (v->Kind() == VALUE_INT64) t = static_cast<double>(v->i64);
    char text[1024];
    if (!FormatIsoTime(t, text, sizeof text)) {
        ThrowRangeError("Invalid time value");
        return;
    }
    StdSetString(result, text);
}

void InitDateObject()
{
    QvObjectBase* prototype = NewStandardPrototype("Date");
    g_DatePrototype = prototype;
    for (const DateMember& m : kDateMembers)
        AddStandardMethod(prototype, m.name, m.function != nullptr ? m.function : NotImplemented, 0);
    QvObjectBase* constructor = DefineStandardConstructor("Date", prototype, DateCall, DateConstruct, 7);
    // These three belong to the constructor and not to the prototype, so scripts reach them as
    // Date.now and not through a date object.
    constructor->AddObjectMember("now", NewNativeFunction(DateNow, 0, false), 0);
    constructor->AddObjectMember("UTC", NewNativeFunction(DateUTC, 7, false), 0);
    constructor->AddObjectMember("parse", NewNativeFunction(DateParse, 0, false), 0);
}
