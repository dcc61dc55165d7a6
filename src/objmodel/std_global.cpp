// Set-up step 2: the members of the global object and the "kv" object.
//
// parseInt accumulates in 32-bit signed arithmetic that wraps (so
// "4294967297" reads as 1); parseFloat takes the longest number prefix the C
// library's strtod reads, after the white space set that excludes vertical
// tab.
#include "objmodel/std_global.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "core/gc_generations.h"
#include "core/global_object.h"
#include "objmodel/char_tables.h"
#include "objmodel/exceptions.h"
#include "objmodel/function_objects.h"
#include "objmodel/primitive_conversions.h"
#include "objmodel/property_access.h"
#include "objmodel/standard_setup.h"
#include "vm/builtin_registry.h"
#include "vm/builtin_variables.h"
#include "vm/constants.h"
#include "vm/global_scope.h"
#include "core/header_flags.h"

// Fills the global object and the "kv" object with natives, constants and accessors, and holds the
// number parsing behind parseInt and parseFloat. The natives convert their arguments first and
// leave the result untouched when that raises an exception. InitGlobalObjectFunctions installs
// them, publishes kv through g_BuiltinObject, links the two objects as scopes and registers the
// accessor callbacks. It needs GlobalObject to exist and does nothing without it.
QvObjectBase* g_BuiltinObject = nullptr;

namespace {

double NaNValue()
{
    return std::numeric_limits<double>::quiet_NaN();
}

// Shared by both parsers; since '\v' is not in the set, a text that starts with it gives NaN from
// either one.
bool IsSkippedSpace(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

// JS_ToNumber of the first argument (undefined when missing), as a double;
// false when a script exception is unwinding.
bool FirstNumber(int32_t argc, RValue** args, double* out)
{
    RValue n{{0.0}, 0, VALUE_UNDEFINED};
    const int code = JS_ToNumber(&n, StdArg(argc, args, 0), false);
    if (code == kConvertException) return false;
    // A conversion that fails without an exception counts as NaN, so isNaN answers true and
    // isFinite false.
    if (code != kConvertOk) {
        *out = NaNValue();
        return true;
    }
    switch (n.Kind()) {
    case VALUE_REAL: *out = n.real; break;
    case VALUE_INT32: *out = n.i32; break;
    case VALUE_INT64: *out = static_cast<double>(n.i64); break;
    default: *out = NaNValue();
    }
    ReleaseValue(&n);
    return true;
}

// The argument's text; false (after the TypeError) when it has none.
bool ArgumentText(int32_t argc, RValue** args, RValue* text, const char* error)
{
    // After a true return the caller holds the text and must release it, as both parse natives do.
    const int code = ToStringValue(text, StdArg(argc, args, 0));
    if (code == kConvertOk && text->Kind() == VALUE_STRING && text->str != nullptr) return true;
    // An exception raised by the conversion itself stands; the TypeError is only for the other
    // failures.
    if (code != kConvertException) ThrowTypeError(error);
    return false;
}

// Letters of either case go up to 35 for 'z', which covers radix 36. The 99 lies above every
// allowed radix, so a single comparison with the radix rejects all other characters, the
// terminating zero included, and that ends the digit loop.
int32_t DigitValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 99;
}

// The radix argument: JS_ToNumber (10 when that fails); NaN, infinities and 0
// give 0; otherwise truncated and taken as a signed 32-bit number.
int32_t RadixArgument(int32_t argc, RValue** args)
{
    RValue n{{0.0}, 0, VALUE_UNDEFINED};
    if (JS_ToNumber(&n, StdArg(argc, args, 1), false) != kConvertOk) return 10;
    double d = 0;
    switch (n.Kind()) {
    case VALUE_REAL: d = n.real; break;
    case VALUE_INT32: d = n.i32; break;
    case VALUE_INT64: d = static_cast<double>(n.i64); break;
    default: d = NaNValue();
    }
    ReleaseValue(&n);
    if (!std::isfinite(d) || d == 0) return 0;
    // fmod first brings the number between -2^32 and 2^32, so the cast to int64_t is in range even
    // for huge values; the cast to uint32_t then wraps. 4294967306 gives 10, and 4294967295 gives
    // -1, which ParseIntText refuses.
    const double wrapped = std::fmod(std::trunc(d), 4294967296.0);
    const auto bits = static_cast<uint32_t>(static_cast<int64_t>(wrapped));
    return static_cast<int32_t>(bits);
}

void AddNative(QvObjectBase* o, const char* name, ObjectNativeFunction f, uint32_t flags)
{
    o->AddObjectMember(name, NewNativeFunction(f, 0, false), flags);
}

// The built-in functions, constants and global built-in variables.
void FillBuiltinObject(QvObjectBase* kv)
{
    ContextStackScope owner(kv);
    const int32_t count = BuiltinFunctionCount();
    for (int32_t i = 0; i < count; ++i) {
        const BuiltinFunction* row = BuiltinFunctionAt(i);
        if (row == nullptr || row->name == nullptr) continue;
        // Built by hand because the row has its own argument count, where AddNative passes a fixed
        // 0.
        CFunctionObject* f = NewFunctionObject(row->argumentCount);
        f->nativeFunction = row->handler;
        kv->AddObjectMember(row->name, f, 1);
    }
    // The built-in constant rows, with the conditions the constant table
    // applies when it is filled.
    for (int32_t i = 0; i < kBuiltinConstantRowCount; ++i) {
        const BuiltinConstantRow& row = kBuiltinConstantRows[i];
        // A row is left out when its condition does not hold: kVersion2 rows need GameVersion2Flag
        // set, kNotVersion2 rows need it clear, and kNotSteam rows need SteamFlag clear.
        if ((row.condition == kVersion2 && !GameVersion2Flag) || (row.condition == kNotVersion2 && GameVersion2Flag) ||
            (row.condition == kNotSteam && SteamFlag))
            continue;
        // The name "global" is left to InitGlobalObjectFunctions, which defines it on the global
        // object as a reference to that object.
        if (std::strcmp(row.name, "global") == 0) continue;
        kv->AddRealMember(row.name, row.value, 1);
    }
    for (int32_t i = 0; i < BuiltinVariableCount; ++i) {
        const BuiltinVariable& row = BuiltinVariables[i];
        if (row.name == nullptr || !IsGlobalBuiltinVariableName(row.name)) continue;
        // Stored as an accessor instead of a value, so reads and writes go to the variable's own
        // getter and setter.
        kv->AddObjectMember(row.name, CreateAccessorObject(row.getter, row.setter), 1);
    }
}

// The global scope's accessor calls.
void CallGlobalGetter(RValue* result, QvObjectBase* self, const RValue* accessor)
{
    // Adapts the pointer parameters of the callback to the references the accessor call takes;
    // accessor must not be null.
    CallAccessorGetter(result, self, *accessor);
}

void CallGlobalSetter(QvObjectBase* self, const RValue* value, const RValue* accessor)
{
    CallAccessorSetter(self, *value, *accessor);
}

}  // namespace

// ---- the functions ---------------------------------------------------------------------

double ParseFloatText(const char* text)
{
    const char* p = text;
    while (IsSkippedSpace(*p)) ++p;
    // strtod would skip more white space than the grammar allows.
    if (*p == '\v' || *p == '\0') return NaNValue();
    char* end = nullptr;
    // strtod does not clear errno on success, so an old ERANGE would be mistaken for an overflow
    // of this number.
    errno = 0;
    const double d = std::strtod(p, &end);
    // Nothing was read as a number. Text after a number is no obstacle: "3.5px" gives 3.5.
    if (end == p) return NaNValue();
    // Overflow such as "1e999" gives NaN instead of infinity. A result too small for a double may
    // also set ERANGE, but it is not infinite and is returned as it is.
    if (errno == ERANGE && std::isinf(d)) return NaNValue();
    return d;
}

double ParseIntText(const char* text, int32_t radix)
{
    const char* p = text;
    while (IsSkippedSpace(*p)) ++p;
    uint32_t sign = 1;
    if (*p == '-') {
        // As an unsigned factor this is 2^32 - 1, and multiplying by it negates modulo 2^32
        // without signed overflow.
        sign = static_cast<uint32_t>(-1);
        ++p;
    } else if (*p == '+') {
        ++p;
    }
    // Remembered because radix becomes 10 on the next line, while the prefix test needs to know
    // that none was given. "0x1F" gives 31 with radix 0 or 16; with radix 10 it gives 0, as
    // reading stops at the x.
    const bool wasZero = radix == 0;
    if (radix == 0) radix = 10;
    if (radix < 2 || radix > 36) return NaNValue();
    if ((radix == 16 || wasZero) && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        p += 2;
        radix = 16;
    }
    // At least one digit is required, so "0x" alone gives NaN: p already stands behind the prefix.
    if (DigitValue(*p) >= radix) return NaNValue();
    uint32_t value = 0;  // wraps as the 32-bit signed accumulator does
    for (; DigitValue(*p) < radix; ++p) value = value * static_cast<uint32_t>(radix) + static_cast<uint32_t>(DigitValue(*p));
    // For "-5" the product is 4294967291, which reads as -5 when taken as signed; "4294967295"
    // gives -1 in the same way.
    return static_cast<double>(static_cast<int32_t>(value * sign));
}

void GlobalIsNaN(QvObjectBase*, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    double d = 0;
    if (!FirstNumber(argc, args, &d)) return;
    StdSetBool(result, std::isnan(d));
}

void GlobalIsFinite(QvObjectBase*, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    double d = 0;
    if (!FirstNumber(argc, args, &d)) return;
    StdSetBool(result, std::isfinite(d));
}

void GlobalParseFloat(QvObjectBase*, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    // A call without arguments answers NaN, while an argument that has no text raises the
    // TypeError.
    if (argc < 1) {
        StdSetReal(result, NaNValue());
        return;
    }
    RValue text{{0.0}, 0, VALUE_UNDEFINED};
    if (!ArgumentText(argc, args, &text, "parseFloat expects a string as the first argument")) return;
    // A string value without characters is parsed as empty and gives NaN; the parser itself needs
    // a non-null pointer.
    StdSetReal(result, ParseFloatText(text.str->text != nullptr ? text.str->text : ""));
    ReleaseValue(&text);
}

void GlobalParseInt(QvObjectBase*, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    if (argc < 1) {
        StdSetReal(result, NaNValue());
        return;
    }
    RValue text{{0.0}, 0, VALUE_UNDEFINED};
    if (!ArgumentText(argc, args, &text, "parseInt expects a string as the first argument")) return;
    // The radix is converted after the text, so conversions run in argument order and an unusable
    // text ends the call first.
    const int32_t radix = RadixArgument(argc, args);
    StdSetReal(result, ParseIntText(text.str->text != nullptr ? text.str->text : "", radix));
    ReleaseValue(&text);
}

void GlobalUnimplemented(QvObjectBase*, QvObjectBase*, RValue*, int32_t, RValue**)
{
    ThrowReferenceError("unimplemented function");
}

// ---- set-up -------------------------------------------------------------------------

void InitGlobalObjectFunctions()
{
    QvObjectBase* global = GlobalObject;
    if (global == nullptr) return;
    ContextStackScope owner(global);
    global->className = "Object";
    global->flags |= kObjectFlagExtensible;
    global->getHook = StandardGetOwnProperty;
    global->deleteHook = StandardDeleteProperty;
    global->defineHook = StandardDefineOwnProperty;
    global->prototype = g_ObjectPrototype;  // still null at this step
    if (global->prototype != nullptr) GC_RecordReference(global, global->prototype);

    RValue undefinedValue{{0.0}, 0, VALUE_UNDEFINED};
    global->AddValueMember("undefined", &undefinedValue, 0);
    RValue nan{{0.0}, 0, VALUE_REAL};
    // All bits but the sign are set, which is a NaN when read as a double; it is written through
    // i64, which shares its storage with real.
    nan.i64 = 0x7FFFFFFFFFFFFFFFll;
    global->AddValueMember("NaN", &nan, 0);
    global->AddRealMember("Infinity", std::numeric_limits<double>::infinity(), 0);
    AddNative(global, "isNaN", GlobalIsNaN, 6);
    AddNative(global, "isFinite", GlobalIsFinite, 6);
    AddNative(global, "parseInt", GlobalParseInt, 6);
    AddNative(global, "parseFloat", GlobalParseFloat, 6);
    AddNative(global, "decodeURI", GlobalUnimplemented, 6);
    AddNative(global, "decodeURIComponent", GlobalUnimplemented, 6);
    AddNative(global, "encodeURI", GlobalUnimplemented, 6);
    AddNative(global, "encodeURIComponent", GlobalUnimplemented, 6);

    QvObjectBase* kv = NewPlainObject();  // no prototype yet: made before the Object prototype
    g_BuiltinObject = kv;
    global->AddObjectMember("kv", kv, 1);
    FillBuiltinObject(kv);
    global->AddObjectMember("global", global, 1);

    // Puts kv after global in the scope chain and ends the chain there; kv is filled by then.
    GlobalScope_SetNext(global, kv);
    GlobalScope_SetNext(kv, nullptr);
    g_GlobalAccessorServices.callGetter = CallGlobalGetter;
    g_GlobalAccessorServices.callSetter = CallGlobalSetter;
}
