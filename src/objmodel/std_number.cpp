// The Number constructor and prototype. The formatting members check their
// integer argument, then hand the text work to number_format; every text a
// member returns is a new string value.
#include "objmodel/std_number.h"

#include <bit>
#include <cmath>
#include <limits>

#include "core/gc_generations.h"
#include "objmodel/exceptions.h"
#include "objmodel/number_format.h"
#include "objmodel/object_conversions.h"
#include "objmodel/primitive_conversions.h"
#include "objmodel/property_access.h"
#include "objmodel/standard_setup.h"

QvObjectBase* g_NumberPrototype = nullptr;

namespace {

constexpr const char* kNumberPrimitiveName = "[[PrimitiveValue]]";

bool IsPlainNumberKind(uint32_t kind) { return kind == VALUE_REAL || kind == VALUE_INT32 || kind == VALUE_INT64; }

// The object's own "[[PrimitiveValue]]" as a real; false when it has none.
bool PrimitiveValueOf(QvObjectBase* object, double* out)
{
    if (object == nullptr || !object->HasMember(kNumberPrimitiveName)) return false;
    const RValue* v = object->FindMember(kNumberPrimitiveName);
    if (v == nullptr || !IsPlainNumberKind(v->Kind())) return false;
    *out = StdNumberOf(*v);
    return true;
}

// The primitive value of a Number-class this; raises message otherwise.
bool NumberThis(QvObjectBase* self, const char* message, double* out)
{
    if (StdHasClassName(self, "Number") && PrimitiveValueOf(self, out)) return true;
    ThrowTypeError(message);
    return false;
}

// The primitive value whatever the class; TypeError "NoMessage" without one.
bool AnyPrimitiveValue(QvObjectBase* self, double* out)
{
    if (PrimitiveValueOf(self, out)) return true;
    ThrowTypeError("NoMessage");
    return false;
}

// result = the ordinary number text of x.
void SetNumberText(RValue* result, double x)
{
    RValue number{{x}, 0, VALUE_REAL};
    RValue text;
    ToStringValue(&text, number);  // never fails for a real
    StdSetUndefined(result);
    *result = text;
}

// ToInteger of argument i; false when a script exception is unwinding.
bool IntegerArgument(int32_t argc, RValue** args, int32_t i, double* out)
{
    *out = JS_ToIntegerReal(StdArg(argc, args, i));
    return !ScriptExceptionUnwinding;
}

bool IsUndefined(const RValue& v) { return v.Kind() == VALUE_UNDEFINED; }

// RangeError message unless digits lies in [low, 20].
bool DigitsInRange(double digits, double low, const char* message)
{
    if (digits >= low && digits <= 20) return true;
    ThrowRangeError(message);
    return false;
}

// The value toFixed and its kin format: this's primitive value. False when
// the call is done: the TypeError was raised, or NaN set result to "NaN".
bool FormattableValue(QvObjectBase* self, RValue* result, double* x)
{
    if (!AnyPrimitiveValue(self, x)) return false;
    if (!std::isnan(*x)) return true;
    StdSetString(result, "NaN");
    return false;
}

// result = format's text of x with the (integer) digits.
void SetFormatted(RValue* result, void (*format)(double, int32_t, char*), double x, double digits)
{
    char text[kNumberFormatCapacity];
    format(x, static_cast<int32_t>(digits), text);
    StdSetString(result, text);
}

QvObjectBase* WrapNumber(const RValue& value) { return NewNumberObject(StdNumberOf(value)); }

}  // namespace

QvObjectBase* NewNumberObject(double value)
{
    QvObjectBase* o = NewPlainObject();
    o->className = "Number";
    if (g_NumberPrototype != nullptr) {
        o->prototype = g_NumberPrototype;
        GC_RecordReference(o, g_NumberPrototype);
    }
    o->AddRealMember(kNumberPrimitiveName, value, 0);
    return o;
}

// ---- constructor --------------------------------------------------------------------

void NumberCall(QvObjectBase*, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    if (argc < 1) {
        StdSetReal(result, 0);
        return;
    }
    RValue number;
    const int code = JS_ToNumber(&number, StdArg(argc, args, 0), false);
    if (code == kConvertException) return;
    if (code != kConvertOk) {
        ThrowTypeError("Could not convert to a number");
        return;
    }
    StdSetUndefined(result);
    *result = number;
}

void NumberConstruct(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    double value = 0;
    if (argc >= 1 && args != nullptr) {
        RValue number;
        const int code = JS_ToNumber(&number, args[0], false);
        if (code == kConvertException) return;
        // A value without a number form makes no Number, as the call does.
        if (code != kConvertOk) {
            ThrowTypeError("Could not convert to a number");
            return;
        }
        value = StdNumberOf(number);
    }
    StdSetObject(&result, NewNumberObject(value));
}

// ---- prototype --------------------------------------------------------------------------

void NumberToString(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    double x = 0;
    if (!NumberThis(self, "Cannot use Number.prototype.toString on an object which is not of type Number.", &x))
        return;
    double radix = 10;
    if (argc == 1 && !IsUndefined(StdArg(argc, args, 0)) && !IntegerArgument(argc, args, 0, &radix)) return;
    if (radix == 10) {
        SetNumberText(result, x);
        return;
    }
    if (!(radix >= 2 && radix <= 36)) {
        ThrowRangeError("Number.prototype.toString radix must be between 2 and 36 inclusive.");
        return;
    }
    if (!std::isfinite(x)) {
        SetNumberText(result, x);  // "NaN", "Infinity", "-Infinity"
        return;
    }
    char text[kNumberFormatCapacity];
    FormatRadix(x, static_cast<int32_t>(radix), text);
    StdSetString(result, text);
}

void NumberToLocaleString(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t, RValue**)
{
    double x = 0;
    if (NumberThis(self, "NoMessage", &x)) SetNumberText(result, x);
}

void NumberValueOf(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t, RValue**)
{
    double x = 0;
    if (NumberThis(self, "NoMessage", &x)) StdSetReal(result, x);
}

void NumberToFixed(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    double digits = 0;
    if (argc >= 1 && !IntegerArgument(argc, args, 0, &digits)) return;
    if (!DigitsInRange(digits, 0, "Number.prototype.toFixed fraction digits should be >= 1 and <= 20")) return;
    double x = 0;
    if (!FormattableValue(self, result, &x)) return;
    if (x >= 1e21) {
        SetNumberText(result, x);
        return;
    }
    SetFormatted(result, FormatFixed, x, digits);
}

void NumberToExponential(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    double digits = 5;
    if (argc >= 1 && !IsUndefined(StdArg(argc, args, 0)) && !IntegerArgument(argc, args, 0, &digits)) return;
    if (!DigitsInRange(digits, 0, "Number.prototype.toExponential fraction digits should be >= 1 and <= 20")) return;
    double x = 0;
    if (!FormattableValue(self, result, &x)) return;
    SetFormatted(result, FormatExponential, x, digits);
}

void NumberToPrecision(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    const bool given = argc >= 1 && !IsUndefined(StdArg(argc, args, 0));
    double precision = 0;
    if (given) {
        if (!IntegerArgument(argc, args, 0, &precision)) return;
        if (!DigitsInRange(precision, 1, "Number.prototype.toPrecision fraction digits should be > 1 and <= 20")) return;
    }
    double x = 0;
    if (!FormattableValue(self, result, &x)) return;
    if (!given) {
        SetNumberText(result, x);
        return;
    }
    SetFormatted(result, FormatPrecision, x, precision);
}

// ---- set-up -------------------------------------------------------------------------------

void InitNumberObject()
{
    QvObjectBase* prototype = NewStandardPrototype("Number");
    g_NumberPrototype = prototype;
    prototype->AddRealMember(kNumberPrimitiveName, 0, 0);
    AddStandardMethod(prototype, "toString", NumberToString, 0);
    AddStandardMethod(prototype, "toLocaleString", NumberToLocaleString, 0);
    AddStandardMethod(prototype, "valueOf", NumberValueOf, 0);
    AddStandardMethod(prototype, "toFixed", NumberToFixed, 1);
    AddStandardMethod(prototype, "toExponential", NumberToExponential, 1);
    AddStandardMethod(prototype, "toPrecision", NumberToPrecision, 1);

    QvObjectBase* constructor = DefineStandardConstructor("Number", prototype, NumberCall, NumberConstruct, 0);
    // Linked to the Object prototype, not the Function prototype: Number has
    // no "call", "apply" or "bind".
    constructor->prototype = g_ObjectPrototype;
    GC_RecordReference(constructor, g_ObjectPrototype);
    constructor->AddRealMember("MAX_VALUE", std::bit_cast<double>(uint64_t{0x7FEFFFFFFFFFFFFF}), 0);
    constructor->AddRealMember("MIN_VALUE", std::bit_cast<double>(uint64_t{1}), 0);
    constructor->AddRealMember("NaN", std::bit_cast<double>(uint64_t{0x7FFFFFFFFFFFFFFF}), 0);
    constructor->AddRealMember("NEGATIVE_INFINITY", -std::numeric_limits<double>::infinity(), 0);
    constructor->AddRealMember("POSITIVE_INFINITY", std::numeric_limits<double>::infinity(), 0);

    g_PrimitiveWrapperMakers.number = WrapNumber;
}
