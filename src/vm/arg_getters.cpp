/*
 * Reads one argument of the running built-in call as a C++ value, converting it where the kind
 * allows. Each getter fetches the value through ArgValue, which bounds the position by
 * RunningArguments, and then switches on its kind. The five plain number getters leave that to a
 * matching helper, which turns digit text or an object into a number and calls itself once more on
 * the result. Kinds that are not accepted end in RaiseKind, and the code after it supplies the
 * fallback when that returns. RunningArguments and RunningBuiltinName must describe the current
 * call before a getter runs.
 */
#include "vm/arg_getters.h"

#include <cmath>
#include <cstring>

#include "core/memory_manager.h"
#include "core/string_record.h"
#include "core/value.h"
#include "objmodel/primitive_conversions.h"
#include "vm/builtin_registry.h"
#include "vm/runtime_error.h"
#include "vm/value_conversions.h"

// An ordinary global, not one per thread. It starts with no arguments and is switched and restored
// by RunningArgumentsScope.
CallArguments RunningArguments;

// With 5 arguments and args pointing at the third, 3 values remain, so i = 0 to 2 are read and i =
// 3 gives kMissingArgument. A negative i turns into a huge unsigned number and is refused as well.
// A pointer outside the running arguments is not bounded at all: its caller must know that args[i]
// exists.
const RValue& ArgValueElsewhere(const RValue* args, int i)
{
    // The addresses are compared as integers because ordering pointers into unrelated arrays is
    // unspecified in C++.
    const auto at = reinterpret_cast<uintptr_t>(args);
    const auto first = reinterpret_cast<uintptr_t>(RunningArguments.first);
    const auto end = first + sizeof(RValue) * static_cast<uint32_t>(RunningArguments.count);
    // at == end is included on purpose: a pointer just past the last argument has 0 values left,
    // so every position is missing.
    if (at >= first && at <= end && static_cast<uint64_t>(static_cast<uint32_t>(i)) >= (end - at) / sizeof(RValue))
        return kMissingArgument;
    return args[i];
}

// Getters switch on the kind directly and allocate nothing, except the string
// getter when it builds text for a non-string.
namespace {

const char* BuiltinName()
{
    // The messages print the name with %s, which must not be given a null pointer.
    return RunningBuiltinName ? RunningBuiltinName : "";
}

// The wrong-kind messages; each takes the built-in's name, the 1-based
// position and the kind's name.
constexpr char kExpectBool[] = "%s argument %d incorrect type (%s) expecting a Boolean (QvGB)";
constexpr char kExpectReal[] = "%s argument %d incorrect type (%s) expecting a Number (QvGR)";
constexpr char kExpectFloat[] = "%s argument %d incorrect type (%s) expecting a Number (QvGF)";
constexpr char kExpectInt32[] = "%s argument %d incorrect type (%s) expecting a Number (QvGI32)";
constexpr char kExpectUInt32[] = "%s argument %d incorrect type (%s) expecting a Number (QvGU32)";
constexpr char kExpectInt64[] = "%s argument %d incorrect type (%s) expecting a Number";
constexpr char kExpectNumberOrPtr[] = "%s argument %d incorrect type (%s) expecting a Number or Pointer";
constexpr char kExpectPtr[] = "%s argument %d incorrect type (%s) expecting a Pointer";
constexpr char kExpectString[] = "%s argument %d incorrect type (%s) expecting a String (QvGS)";

void RaiseKind(const RValue& value, int i, const char* message)
{
    RaiseRuntimeError(message, BuiltinName(), i + 1, ValueKindName(value));
}

// Only the first byte is tested: "12abc" passes, while "", " 12", ".5" and "-3" do not. What
// follows the digit is left to JS_ToNumber.
bool IsDigitText(const RValue& value)
{
    return value.str && value.str->text && value.str->text[0] >= '0' && value.str->text[0] <= '9';
}

// Reading t[1] stays inside the text, since after a '-' there is at least the terminator. Only
// FloatOf accepts this form.
bool IsNegativeDigitText(const RValue& value)
{
    const char* t = value.str ? value.str->text : nullptr;
    return t && t[0] == '-' && t[1] >= '0' && t[1] <= '9';
}

// Digit text or an object as a number (a real, or an int64 for hexadecimal
// text). False when the object yields no number.
bool ConvertsToNumber(const RValue& value, bool keepInt64, RValue* number)
{
    return JS_ToNumber(number, value, keepInt64) == kConvertOk;
}

// Also used for int32 and pointer values, whose low half shares storage with i64. An int64 of 2^32
// + 5 gives 5.
uint32_t Low32(const RValue& value)
{
    return static_cast<uint32_t>(static_cast<uint64_t>(value.i64));
}

// The low 32 bits of a real truncated through 64 bits; NaN and magnitudes of
// 2^63 and more give 0.
uint32_t RealLow32(double v)
{
    // The test is negated so that NaN, for which every comparison is false, takes this branch too.
    // Casting such values to int64 would be undefined behaviour.
    if (!(std::fabs(v) < 9223372036854775808.0)) return 0;
    return static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(v)));
}

double RealOf(const RValue& value, int i);
float FloatOf(const RValue& value, int i);
int32_t Int32Of(const RValue& value, int i);
uint32_t UInt32Of(const RValue& value, int i);
int64_t Int64Of(const RValue& value, int i);

double RealOf(const RValue& value, int i)
{
    switch (value.Kind()) {
    case VALUE_REAL:
    case VALUE_BOOL: return value.real;
    case VALUE_INT32: return value.i32;
    case VALUE_INT64: return static_cast<double>(value.i64);
    case VALUE_STRING:
        // "-3" is not digit text, so it raises here although FloatOf takes it.
        if (!IsDigitText(value)) break;
        [[fallthrough]];
    case VALUE_OBJECT: {
        RValue number;
        // The second call sees a real or an int64 and returns at once, so the recursion is one
        // level deep. i is passed on to keep the position right in messages.
        if (ConvertsToNumber(value, false, &number)) return RealOf(number, i);
        break;
    }
    default: break;
    }
    RaiseKind(value, i, kExpectReal);
    return 0;
}

float FloatOf(const RValue& value, int i)
{
    switch (value.Kind()) {
    case VALUE_REAL:
    case VALUE_BOOL: return static_cast<float>(value.real);
    case VALUE_INT32: return static_cast<float>(value.i32);
    case VALUE_INT64: return static_cast<float>(value.i64);
    case VALUE_STRING:
        // Unlike the other number helpers, this one lets negative text such as "-2.5" through.
        if (!IsDigitText(value) && !IsNegativeDigitText(value)) break;
        [[fallthrough]];
    case VALUE_OBJECT: {
        RValue number;
        if (ConvertsToNumber(value, false, &number)) return FloatOf(number, i);
        break;
    }
    default: break;
    }
    RaiseKind(value, i, kExpectFloat);
    return 0;
}

int32_t Int32Of(const RValue& value, int i)
{
    switch (value.Kind()) {
    case VALUE_REAL:
    // Large reals wrap instead of saturating: 3000000000.0 gives -1294967296. Fractions are cut
    // towards zero.
    case VALUE_BOOL: return static_cast<int32_t>(RealLow32(value.real));
    case VALUE_INT32:
    case VALUE_INT64: return static_cast<int32_t>(Low32(value));
    case VALUE_STRING:
        if (!IsDigitText(value)) break;
        [[fallthrough]];
    case VALUE_OBJECT: {
        RValue number;
        if (!ConvertsToNumber(value, false, &number)) break;
        // NaN never equals itself, so the bits are compared. Only this one pattern raises the more
        // exact message. If the raise returns, the call below still runs and RealLow32 turns the
        // NaN into 0.
        if (number.Kind() == VALUE_REAL && static_cast<uint64_t>(number.i64) == kUndefinedNaNBits) {
            if (value.Kind() == VALUE_STRING) {
                RaiseRuntimeError("%s argument %d unable to convert to integer from provided string (%s), result is nan",
                                  BuiltinName(), i + 1, value.str->text);
            } else {
                RaiseRuntimeError("%s argument %d unable to convert to integer, result is nan", BuiltinName(), i + 1);
            }
        }
        return Int32Of(number, i);
    }
    default: break;
    }
    RaiseKind(value, i, kExpectInt32);
    return 0;
}

uint32_t UInt32Of(const RValue& value, int i)
{
    switch (value.Kind()) {
    case VALUE_REAL:
    case VALUE_BOOL:
        // Negative values keep their signed 32-bit pattern (-1.0 gives 0xFFFFFFFF).
        if (value.real < 0) return static_cast<uint32_t>(TruncateToInt32(value.real));
        return RealLow32(value.real);
    case VALUE_INT32:
    case VALUE_INT64: return Low32(value);
    case VALUE_STRING:
        // The real -1.0 is accepted above, but the text "-1" is not and raises.
        if (!IsDigitText(value)) break;
        [[fallthrough]];
    case VALUE_OBJECT: {
        RValue number;
        if (ConvertsToNumber(value, false, &number)) return UInt32Of(number, i);
        break;
    }
    default: break;
    }
    RaiseKind(value, i, kExpectUInt32);
    return 0;
}

int64_t Int64Of(const RValue& value, int i)
{
    switch (value.Kind()) {
    case VALUE_REAL:
    case VALUE_BOOL: return TruncateToInt64(value.real);
    case VALUE_INT32: return value.i32;
    case VALUE_INT64: return value.i64;
    case VALUE_STRING:
        if (!IsDigitText(value)) break;
        [[fallthrough]];
    case VALUE_OBJECT: {
        RValue number;
        // Int64 results are kept here, because going through a double would lose the low bits of
        // hexadecimal text above 2^53.
        if (ConvertsToNumber(value, true, &number)) return Int64Of(number, i);
        break;
    }
    default: break;
    }
    RaiseKind(value, i, kExpectInt64);
    return 0;
}

// A temporary text block freed on every path, exceptions included.
struct TextBufferGuard {
    TextBuffer buffer;
    ~TextBufferGuard() { TextBuffer_Free(buffer); }
};

}  // namespace

// Numbers are tested against a threshold, not against zero: 0.5 and -1 are false, 0.6 is true.
// Strings are not converted and raise.
bool GetArgBool(RValue* args, int i)
{
    const RValue& value = ArgValue(args, i);
    switch (value.Kind()) {
    case VALUE_REAL: return value.real > 0.5;
    case VALUE_BOOL: return value.real != 0;  // NaN counts as true
    case VALUE_INT32: return value.i32 > 0;
    case VALUE_INT64: return value.i64 > 0;
    case VALUE_OBJECT: return value.obj != nullptr;
    // A missing argument reads as undefined and so counts as false here without an error, while
    // the number getters raise for it.
    case VALUE_UNDEFINED: return false;
    default:
        RaiseKind(value, i, kExpectBool);
        return false;
    }
}

double GetArgReal(RValue* args, int i)
{
    return RealOf(ArgValue(args, i), i);
}

float GetArgFloat(RValue* args, int i)
{
    return FloatOf(ArgValue(args, i), i);
}

int32_t GetArgInt32(RValue* args, int i)
{
    return Int32Of(ArgValue(args, i), i);
}

uint32_t GetArgUInt32(RValue* args, int i)
{
    return UInt32Of(ArgValue(args, i), i);
}

int64_t GetArgInt64(RValue* args, int i)
{
    return Int64Of(ArgValue(args, i), i);
}

// Takes fewer kinds than the other number getters: booleans, strings and objects raise. A pointer
// is cut to its low 32 bits, and the fallback is -1 instead of 0.
int32_t GetArgNumberOrPtr(RValue* args, int i)
{
    const RValue& value = ArgValue(args, i);
    switch (value.Kind()) {
    case VALUE_REAL: return TruncateToInt32(value.real);
    case VALUE_PTR:
    case VALUE_INT32:
    case VALUE_INT64: return static_cast<int32_t>(Low32(value));
    default:
        RaiseKind(value, i, kExpectNumberOrPtr);
        return -1;
    }
}

void* GetArgPtr(RValue* args, int i)
{
    const RValue& value = ArgValue(args, i);
    // Numbers are not taken as pointers, not even 0.
    if (value.Kind() == VALUE_PTR) return value.ptr;
    RaiseKind(value, i, kExpectPtr);
    return nullptr;
}

const char* GetArgString(RValue* args, int i)
{
    const RValue& value = ArgValue(args, i);
    switch (value.Kind()) {
    case VALUE_STRING:
        // The string's own text is returned without a copy, and a string with no text reads as "".
        return value.str && value.str->text ? value.str->text : "";
    case VALUE_REAL:
    case VALUE_BOOL:
    case VALUE_INT32:
    case VALUE_INT64:
    case VALUE_OBJECT: {
        TextBufferGuard temp;
        // The buffer starts as a valid empty string, so it can be appended to and freed from the
        // first moment.
        temp.buffer.base = static_cast<char*>(KV_ALLOC(16, false));
        temp.buffer.base[0] = '\0';
        temp.buffer.capacity = 16;
        AppendValueText(temp.buffer, value);
        // The guard frees the temporary buffer on return, so the result has to move to scratch
        // storage. The + 1 covers the terminator, which used does not count.
        char* text = ScratchString_Reserve(temp.buffer.used + 1);
        std::memcpy(text, temp.buffer.base, temp.buffer.used + 1);
        return text;
    }
    default:
        RaiseKind(value, i, kExpectString);
        return "";
    }
}
