/*
 * Turns a value into a number, text, boolean or integer by switching on its kind. For numbers and
 * text, an object is first reduced to a primitive through F_JS_ToPrimitive, which may run script,
 * and the conversion is then applied to that primitive. JS_ToInt32, JS_ToUint32 and
 * JS_ToIntegerReal are built on JS_ToNumber, which hands text to JS_TextToNumber. Functions that
 * return a result code pass a failing one up unchanged.
 */
#include "objmodel/primitive_conversions.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include <utf8proc.h>

#include "core/number_text.h"
#include "core/object_base.h"
#include "core/string_record.h"
#include "core/utf8.h"
#include "core/value.h"
#include "objmodel/object_conversions.h"
#include "vm/instance_lookup.h"
#include "vm/runtime_error.h"
#include "vm/string_values.h"

namespace {

void SetInt64(RValue* out, int64_t v)
{
    out->i64 = v;
    out->flags = 0;
    out->kind = VALUE_INT64;
}

// The NaN is written as a bit pattern through the integer member, so undefined and unreadable text
// give the same bits rather than whatever NaN some arithmetic yields.
void SetNaN(RValue* out)
{
    out->i64 = static_cast<int64_t>(kUndefinedNaNBits);
    out->flags = 0;
    out->kind = VALUE_REAL;
}

const char* SkipWhiteSpace(const char* p)
{
    for (;;) {
        const char* next = p;
        // Decoding moves a copy of the pointer, so p still marks the first character that is not
        // white space. The terminator decodes to 0 and ends the loop.
        int32_t cp = Utf8_Decode(&next);
        if (cp == 0 || !IsWhiteSpace(cp)) return p;
        p = next;
    }
}

bool OnlyWhiteSpaceLeft(const char* p)
{
    return *SkipWhiteSpace(p) == '\0';
}

int PrimitiveHexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The numeric value of a number kind, as a real.
double NumberOf(const RValue& v)
{
    switch (v.Kind()) {
    case VALUE_INT32: return v.i32;
    case VALUE_INT64: return static_cast<double>(v.i64);
    default: return v.real;
    }
}

// The low 32 bits of x truncated toward zero through its 64-bit integer form;
// magnitudes of 2^63 and more (and NaN) give 0 instead of undefined behaviour.
uint32_t TruncatedLow32(double x)
{
    double t = std::trunc(x);
    // Written as a negated less-than because NaN fails the comparison and must also return early;
    // the cast to int64_t below is defined only under this bound. For example -1.5 truncates to -1
    // and gives 0xFFFFFFFF.
    if (!(std::fabs(t) < 9223372036854775808.0)) return 0;
    return static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(t)));
}

// JS_ToNumber's result as the unsigned low 32 bits of its integer part; an
// int64 result (hexadecimal text) keeps its exact bits.
int ToLow32(const RValue& value, uint32_t* bits)
{
    RValue number;
    int code = JS_ToNumber(&number, value, false);
    if (code != kConvertOk) return code;
    // Even with keepInt64 clear, hexadecimal text outside int32 range arrives as an int64:
    // "0xFFFFFFFF" is 4294967295, which JS_ToUint32 returns as is and JS_ToInt32 as -1.
    if (number.Kind() == VALUE_INT64) {
        *bits = static_cast<uint32_t>(static_cast<uint64_t>(number.i64));
    } else {
        double x = number.real;
        *bits = std::isfinite(x) ? TruncatedLow32(x) : 0;
    }
    return kConvertOk;
}

void SetText(RValue* out, const char* text)
{
    CreateStringValue(out, text);
}

}  // namespace

bool IsWhiteSpace(int32_t cp)
{
    switch (cp) {
    case 0x20: case 0x09: case 0x0A: case 0x0D: case 0x0B: case 0xA0: case 0x0C: case 0x2028:
        return true;
    default:
        break;
    }
    // Code points up to U+00A0 are settled by the list above, so U+0085 is not white space
    // although its category is Cc. The upper bound keeps values outside Unicode from the category
    // lookup.
    if (cp <= 0xA0 || cp > 0x10FFFF) return false;
    int category = utf8proc_category(cp);
    // Relies on utf8proc numbering Zs, Zl, Zp, Cc, Cf, Cs and Co consecutively. U+2029 (Zp) and
    // U+FEFF (Cf) are accepted through this range.
    return category == UTF8PROC_CATEGORY_MC || (category >= UTF8PROC_CATEGORY_ZS && category <= UTF8PROC_CATEGORY_CO);
}

bool JS_ToBoolean(const RValue& value)
{
    switch (value.Kind()) {
    case VALUE_REAL: return !(value.real == 0 || std::isnan(value.real));
    case VALUE_INT32: return value.i32 != 0;
    case VALUE_INT64: return value.i64 != 0;
    // Only emptiness matters for text: "0" and "false" are true, while an empty or missing text is
    // false.
    case VALUE_STRING: return value.str && value.str->text && value.str->text[0] != '\0';
    case VALUE_UNDEFINED:
    case VALUE_NULL: return false;
    case VALUE_OBJECT: return true;
    case VALUE_BOOL: return value.real != 0;
    default:
        RaiseRuntimeError("unhandled type (%d) for JS_ToBoolean", static_cast<int>(value.Kind()));
        return false;
    }
}

void JS_TextToNumber(RValue* out, const char* text, bool keepInt64)
{
    if (!text) text = "";
    const char* p = SkipWhiteSpace(text);
    if (*p == '\0') {
        StoreReal(out, 0.0);
        return;
    }
    const char* rest;
    // Hexadecimal is tested before the decimal branch because both begin with a digit, and strtod
    // would give a double where this branch keeps 64 exact bits.
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        const char* digits = p + 2;
        if (PrimitiveHexDigit(*digits) < 0) {
            SetNaN(out);
            return;
        }
        // Unsigned arithmetic wraps past 16 digits instead of overflowing. Sixteen F digits become
        // -1 once read as signed, which is within int32 range and so a real when keepInt64 is
        // clear.
        uint64_t accumulated = 0;
        for (; PrimitiveHexDigit(*digits) >= 0; ++digits)
            accumulated = accumulated * 16 + static_cast<uint64_t>(PrimitiveHexDigit(*digits));
        rest = digits;
        int64_t v = static_cast<int64_t>(accumulated);
        if (!keepInt64 && v >= INT32_MIN && v <= INT32_MAX) {
            StoreReal(out, static_cast<double>(v));
        } else {
            SetInt64(out, v);
        }
    } else if (std::strncmp(p, "Infinity", 8) == 0) {
        StoreReal(out, INFINITY);
        rest = p + 8;
    } else if ((p[0] == '+' || p[0] == '-') && std::strncmp(p + 1, "Infinity", 8) == 0) {
        StoreReal(out, p[0] == '-' ? -INFINITY : INFINITY);
        rest = p + 9;
    } else if ((p[0] >= '0' && p[0] <= '9') || p[0] == '.' || p[0] == '+' || p[0] == '-') {
        char* end = nullptr;
        double v = std::strtod(p, &end);
        StoreReal(out, v);
        // When strtod reads nothing, as for a lone "+" or ".", end equals p, so the check at the
        // bottom finds the leftover character and turns the result into NaN.
        rest = end;
    } else {
        SetNaN(out);
        return;
    }
    // Overrides the number already stored: "12 " stays 12, but "12px" becomes NaN.
    if (!OnlyWhiteSpaceLeft(rest)) SetNaN(out);
}

int JS_ToNumber(RValue* out, const RValue& value, bool keepInt64)
{
    switch (value.Kind()) {
    case VALUE_REAL:
    case VALUE_BOOL:
        StoreReal(out, value.real);
        return kConvertOk;
    case VALUE_INT32:
        StoreReal(out, value.i32);
        return kConvertOk;
    case VALUE_INT64:
        StoreReal(out, static_cast<double>(value.i64));
        return kConvertOk;
    case VALUE_NULL:
        StoreReal(out, 0.0);
        return kConvertOk;
    case VALUE_UNDEFINED:
        SetNaN(out);
        return kConvertOk;
    case VALUE_STRING:
        JS_TextToNumber(out, value.str ? value.str->text : nullptr, keepInt64);
        return kConvertOk;
    case VALUE_OBJECT: {
        // An instance stands for its id wherever a number is wanted.
        if (value.obj && value.obj->kindTag == OBJECT_KIND_INSTANCE) {
            StoreReal(out, Instance_GetId(value.obj));
            return kConvertOk;
        }
        RValue primitive;
        primitive.kind = VALUE_UNSET;
        int code = F_JS_ToPrimitive(&primitive, value, 0);
        if (code != kConvertOk) return code;
        code = JS_ToNumber(out, primitive, keepInt64);
        ReleaseValue(&primitive);
        return code;
    }
    default:
        StoreReal(out, 0.0);
        return kConvertOk;
    }
}

int F_JS_ToPrimitive(RValue* out, const RValue& value, int hint)
{
    switch (value.Kind()) {
    case VALUE_REAL:
    case VALUE_STRING:
    case VALUE_UNDEFINED:
    case VALUE_INT32:
    case VALUE_INT64:
    case VALUE_NULL:
    case VALUE_BOOL:
        out->kind = VALUE_UNDEFINED;
        CopyValue(out, &value);
        return kConvertOk;
    case VALUE_OBJECT:
        return DefaultValue(value.obj, out, hint);
    default:
        RaiseRuntimeError("unhandled type for F_JS_ToPrimitive (%d)", static_cast<int>(value.Kind()));
        return kConvertNoValue;
    }
}

int ToStringValue(RValue* out, const RValue& value)
{
    out->kind = VALUE_UNSET;
    switch (value.Kind()) {
    case VALUE_REAL:
    case VALUE_INT32:
    case VALUE_INT64: {
        char text[kNumberTextCapacity];
        NumberText_Format(NumberOf(value), text);
        SetText(out, text);
        return kConvertOk;
    }
    case VALUE_STRING:
        out->kind = VALUE_UNDEFINED;
        CopyValue(out, &value);
        return kConvertOk;
    case VALUE_UNDEFINED: SetText(out, "undefined"); return kConvertOk;
    case VALUE_NULL: SetText(out, "null"); return kConvertOk;
    case VALUE_BOOL: SetText(out, value.real == 0 ? "false" : "true"); return kConvertOk;
    case VALUE_OBJECT: {
        RValue primitive;
        primitive.kind = VALUE_UNSET;
        int code = F_JS_ToPrimitive(&primitive, value, 1);
        if (code != kConvertOk) return code;
        code = ToStringValue(out, primitive);
        ReleaseValue(&primitive);
        return code;
    }
    default:
        SetText(out, "[[unknown]]");
        return kConvertOk;
    }
}

int JS_ToInt32(RValue* out, const RValue& value)
{
    uint32_t bits = 0;
    int code = ToLow32(value, &bits);
    if (code != kConvertOk) return code;
    StoreReal(out, static_cast<int32_t>(bits));  // u - 2^32 when u >= 2^31
    return kConvertOk;
}

int JS_ToUint32(RValue* out, const RValue& value)
{
    uint32_t bits = 0;
    int code = ToLow32(value, &bits);
    if (code != kConvertOk) return code;
    StoreReal(out, bits);
    return kConvertOk;
}

double JS_ToIntegerReal(const RValue& value)
{
    RValue number;
    if (JS_ToNumber(&number, value, false) != kConvertOk) return 0;
    // The result may be an int64 from hexadecimal text, so it is read through NumberOf and not
    // directly as a real.
    double x = NumberOf(number);
    if (std::isnan(x)) return 0;
    if (std::isinf(x) || x == 0) return x;
    return std::trunc(x);
}
