// The comparisons follow the ES5 algorithms over the kinds that stand for
// ECMAScript types (real, string, bool, undefined, null, object). A loose
// comparison of mixed kinds converts one side and starts again; every value a
// conversion makes is held by a Converted, so nothing leaks on any exit.
//
// int32 and int64 are numbers too: they compare by value under both `==` and
// `===` (exactly against each other, as reals against reals), so `a == b`
// never disagrees with `a === b` for two numbers. The remaining engine kinds
// (array, pointer, vectors, accessor, iterator) are equal to nothing.
#include "objmodel/equality.h"

#include <cmath>
#include <cstring>

#include "objmodel/exceptions.h"
#include "objmodel/primitive_conversions.h"
#include "vm/runtime_error.h"
#include "vm/utf8_text.h"

namespace {

// No hint: "Date" objects prefer their text, every other object its number.
constexpr int kNoHint = -1;

// A value made by a conversion; released when replaced or destroyed.
class Converted {
public:
    Converted() { Clear(); }
    ~Converted() { ReleaseValue(&v_); }
    Converted(const Converted&) = delete;
    Converted& operator=(const Converted&) = delete;

    // Takes over a value already converted into a scratch slot.
    void Take(RValue& from)
    {
        ReleaseValue(&v_);
        v_ = from;
        from.kind = VALUE_UNSET;
    }
    const RValue& Value() const { return v_; }

private:
    void Clear()
    {
        v_.i64 = 0;
        v_.flags = 0;
        v_.kind = VALUE_UNSET;
    }
    RValue v_;
};

const char* EqualityText(const RValue& v) { return v.str != nullptr && v.str->text != nullptr ? v.str->text : ""; }

bool IsInteger(uint32_t kind) { return kind == VALUE_INT32 || kind == VALUE_INT64; }
bool IsNumeric(uint32_t kind) { return kind == VALUE_REAL || kind == VALUE_BOOL || IsInteger(kind); }

int64_t IntegerOf(const RValue& v) { return v.Kind() == VALUE_INT32 ? v.i32 : v.i64; }

// A numeric kind as a real (a bool is 0.0 or 1.0); anything else is NaN.
double RealOf(const RValue& v)
{
    switch (v.Kind()) {
    case VALUE_REAL:
    case VALUE_BOOL: return v.real;
    case VALUE_INT32: return v.i32;
    case VALUE_INT64: return static_cast<double>(v.i64);
    default: return std::nan("");
    }
}

// Numeric equality of two numeric kinds: integers exactly, the rest as reals
// (NaN equals nothing, +0 equals -0).
bool NumbersEqual(const RValue& x, const RValue& y)
{
    if (IsInteger(x.Kind()) && IsInteger(y.Kind())) return IntegerOf(x) == IntegerOf(y);
    return RealOf(x) == RealOf(y);
}

// Same kind, no conversion.
bool SameKindEquals(const RValue& x, const RValue& y)
{
    switch (x.Kind()) {
    case VALUE_REAL: return x.real == y.real;
    case VALUE_INT32: return x.i32 == y.i32;
    case VALUE_INT64: return x.i64 == y.i64;
    case VALUE_STRING:
        return std::strcmp(EqualityText(x), EqualityText(y)) == 0;
    case VALUE_UNDEFINED:
    case VALUE_NULL: return true;
    case VALUE_OBJECT: return x.obj == y.obj;
    case VALUE_BOOL: return x.real == y.real;
    default: return false;  // array, pointer, vectors, accessor, iterator
    }
}

// Converts `from` into `into`; 0 done, else the status the caller returns.
// Without a failure text a failed conversion raises nothing.
int ToNumberInto(Converted* into, const RValue& from, const char* failure)
{
    RValue scratch;
    scratch.kind = VALUE_UNSET;
    const int code = JS_ToNumber(&scratch, from, false);
    if (code == kConvertOk) {
        into->Take(scratch);
        return 0;
    }
    ReleaseValue(&scratch);
    if (code == kConvertNoValue && failure != nullptr) ThrowTypeError(failure);
    return code;
}

int ToPrimitiveInto(Converted* into, const RValue& from, const char* failure)
{
    RValue scratch;
    scratch.kind = VALUE_UNSET;
    const int code = F_JS_ToPrimitive(&scratch, from, kNoHint);
    if (code == kConvertOk) {
        into->Take(scratch);
        return 0;
    }
    ReleaseValue(&scratch);
    if (code == kConvertNoValue) ThrowTypeError(failure);
    return code;
}

constexpr const char* kRightNumber = "Failed to convert right-hand-side of == to a number.";
constexpr const char* kLeftNumber = "Failed to convert left-hand-side of == to a number.";
constexpr const char* kRightPrimitive = "Failed to convert right-hand-side of == to a primitive.";
constexpr const char* kLeftPrimitive = "Failed to convert left-hand-side of == to a primitive.";

// String order by Unicode code points (not UTF-16 units).
bool StringLess(const char* x, const char* y)
{
    const size_t xn = std::strlen(x), yn = std::strlen(y);
    if (yn <= xn && std::memcmp(x, y, yn) == 0) return false;  // y is a prefix of x (or equal)
    if (xn < yn && std::memcmp(x, y, xn) == 0) return true;
    const char* a = x;
    const char* b = y;
    while (*a != '\0' && *b != '\0') {
        const int32_t ca = Utf8_DecodeOrByte(&a);
        const int32_t cb = Utf8_DecodeOrByte(&b);
        if (ca != cb) return ca < cb;
    }
    // Two byte sequences that decode alike (a stray byte against the valid
    // form of the same code point): no order exists.
    RaiseRuntimeError("I don't think we should get here...");
    return false;
}

}  // namespace

int LooseEquals(RValue* result, const RValue& x0, const RValue& y0)
{
    Converted cx, cy;
    const RValue* x = &x0;
    const RValue* y = &y0;
    bool leftPrimitiveDone = false;
    bool rightPrimitiveDone = false;
    for (;;) {
        const uint32_t kx = x->Kind(), ky = y->Kind();
        if (kx == ky) {
            StoreReal(result, SameKindEquals(*x, *y) ? 1.0 : 0.0);
            return 0;
        }
        if ((kx == VALUE_UNDEFINED && ky == VALUE_NULL) || (kx == VALUE_NULL && ky == VALUE_UNDEFINED)) {
            StoreReal(result, 1.0);
            return 0;
        }
        // Numbers of different kinds compare by value.
        if (IsNumeric(kx) && kx != VALUE_BOOL && IsNumeric(ky) && ky != VALUE_BOOL) {
            StoreReal(result, NumbersEqual(*x, *y) ? 1.0 : 0.0);
            return 0;
        }
        int code = 0;
        if (IsNumeric(kx) && kx != VALUE_BOOL && ky == VALUE_STRING) {
            code = ToNumberInto(&cy, *y, kRightNumber);
            y = &cy.Value();
        } else if ((kx == VALUE_STRING && IsNumeric(ky) && ky != VALUE_BOOL) || kx == VALUE_BOOL) {
            code = ToNumberInto(&cx, *x, kLeftNumber);
            x = &cx.Value();
        } else if (ky == VALUE_BOOL) {
            code = ToNumberInto(&cy, *y, kRightNumber);
            y = &cy.Value();
        } else if ((kx == VALUE_STRING || IsNumeric(kx)) && ky == VALUE_OBJECT && !rightPrimitiveDone) {
            rightPrimitiveDone = true;
            code = ToPrimitiveInto(&cy, *y, kRightPrimitive);
            y = &cy.Value();
        } else if (kx == VALUE_OBJECT && (ky == VALUE_STRING || IsNumeric(ky)) && !leftPrimitiveDone) {
            leftPrimitiveDone = true;
            code = ToPrimitiveInto(&cx, *x, kLeftPrimitive);
            x = &cx.Value();
        } else {
            StoreReal(result, 0.0);
            return 0;
        }
        if (code != 0) return code;
    }
}

bool StrictEquals(const RValue& x, const RValue& y)
{
    const uint32_t kx = x.Kind(), ky = y.Kind();
    if (IsNumeric(kx) && IsNumeric(ky)) return NumbersEqual(x, y);
    if (kx != ky) return false;
    switch (kx) {
    case VALUE_UNDEFINED:
    case VALUE_NULL: return true;
    case VALUE_STRING:
        return std::strcmp(EqualityText(x), EqualityText(y)) == 0;
    case VALUE_OBJECT: return x.obj == y.obj;
    default: return false;  // array, pointer, vectors, accessor, iterator
    }
}

int CompareLessThan(RValue* result, const RValue& x, const RValue& y, bool leftFirst)
{
    result->flags = 0;
    result->kind = VALUE_REAL;
    constexpr const char* kFailed = "Comparison failed to convert left argument to primitive value.";
    Converted px, py;
    int code;
    if (leftFirst) {
        code = ToPrimitiveInto(&px, x, kFailed);
        if (code == 0) code = ToPrimitiveInto(&py, y, kFailed);
    } else {
        code = ToPrimitiveInto(&py, y, kFailed);
        if (code == 0) code = ToPrimitiveInto(&px, x, kFailed);
    }
    if (code != 0) return code;

    const RValue& a = px.Value();
    const RValue& b = py.Value();
    if (a.Kind() == VALUE_STRING && b.Kind() == VALUE_STRING) {
        StoreReal(result, StringLess(EqualityText(a), EqualityText(b)) ? 1.0 : 0.0);
        return 0;
    }
    Converted nx, ny;
    const RValue* na = &a;
    const RValue* nb = &b;
    // A primitive always converts; were one not to, it is compared as it came.
    if (ToNumberInto(&nx, a, nullptr) == 0) na = &nx.Value();
    if (ToNumberInto(&ny, b, nullptr) == 0) nb = &ny.Value();
    const double l = RealOf(*na), r = RealOf(*nb);
    if (std::isnan(l) || std::isnan(r)) {
        result->i64 = 0;
        result->kind = VALUE_UNDEFINED;
        return 0;
    }
    // The ES5 steps for equal values and infinities agree with l < r.
    StoreReal(result, l < r ? 1.0 : 0.0);
    return 0;
}
