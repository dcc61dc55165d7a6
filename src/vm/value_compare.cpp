// Kind-pair dispatch for RValue_DeepEquals. Two deliberate differences from a
// naive reading of the pair rules keep orders sound:
//  - integer pairs (int32, int64, bool and strings parsed as integers) compare
//    their exact values; a wrapping subtraction would order INT32_MIN above 1;
//  - a real pair whose difference is not a number (a NaN operand) is unequal
//    (1) whatever the tolerance, so a zero precision cannot make NaN equal to
//    everything. Two infinities of the same sign stay equal.
#include "vm/value_compare.h"

#include <cfloat>
#include <cmath>
#include <cstring>

#include "vm/runtime_error.h"
#include "vm/string_values.h"
#include "vm/value_conversions.h"

double DsPrecision = kDefaultDsPrecision;

void DsSetPrecision(double precision) { DsPrecision = std::fabs(precision); }

const char* RValue_GetStringPtr(const RValue& value) {
    if (value.Kind() != VALUE_STRING || value.str == nullptr) return nullptr;
    return value.str->text;
}

const char* RValue_GetStringOrEmpty(const RValue& value) {
    const char* text = RValue_GetStringPtr(value);
    return text != nullptr ? text : "";
}

namespace {

inline int32_t SignOf(double d) { return d < 0 ? -1 : 1; }

inline int32_t Numeric(double d, double t) { return std::fabs(d) <= t ? 0 : SignOf(d); }

template <class T>
inline int32_t Order(T a, T b) { return a < b ? -1 : (a > b ? 1 : 0); }

int32_t CompareReals(double a, double b, double t) {
    const double d = a - b;
    if (std::isnan(d)) return (std::isinf(a) && std::isinf(b)) ? 0 : 1;
    return Numeric(d, t);
}

// Out-of-range doubles become infinities, as the hardware conversion does,
// without relying on a conversion the language leaves undefined.
inline float ToFloat(double x) {
    if (x > FLT_MAX) return HUGE_VALF;
    if (x < -FLT_MAX) return -HUGE_VALF;
    return static_cast<float>(x);
}

int32_t CompareSingle(float a, float b, double t) {
    const float d = a - b;
    return Numeric(static_cast<double>(d), t);
}

// Exact comparison of a real and a string parsed as a real: no tolerance.
int32_t CompareRealExact(double a, double b) {
    const double d = a - b;
    if (d == 0) return 0;
    if (std::isnan(d) && std::isinf(a) && std::isinf(b)) return 0;
    return SignOf(d);
}

int32_t CompareTexts(const RValue& l, const RValue& r) {
    const char* a = RValue_GetStringPtr(l);
    const char* b = RValue_GetStringPtr(r);
    if (a == nullptr || b == nullptr) {
        // A string without text equals only an empty text; against a
        // non-empty text it is 1 in either order.
        const char* other = a == nullptr ? b : a;
        return (other == nullptr || *other == 0) ? 0 : 1;
    }
    const int c = std::strcmp(a, b);  // unsigned byte order
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

inline int64_t IntOf(const RValue& v) { return v.Kind() == VALUE_INT32 ? int64_t(v.i32) : v.i64; }

inline bool IsRealOrBool(uint32_t k) { return k == VALUE_REAL || k == VALUE_BOOL; }
inline bool IsIntegerKind(uint32_t k) { return k == VALUE_INT32 || k == VALUE_INT64; }
// The kinds an array or undefined meets with a fixed answer.
inline bool IsPlainOperand(uint32_t k) {
    return k == VALUE_REAL || k == VALUE_OBJECT || k == VALUE_INT32 || k == VALUE_INT64 || k == VALUE_BOOL;
}

// One side a string, the other a number or bool: string conversions never
// raise here; a text that does not convert makes the pair 1.
int32_t CompareStringWithNumber(const RValue& l, const RValue& r) {
    const bool leftIsString = l.Kind() == VALUE_STRING;
    const RValue& s = leftIsString ? l : r;
    const RValue& n = leftIsString ? r : l;
    const char* text = RValue_GetStringOrEmpty(s);
    bool failed = false;
    switch (n.Kind()) {
    case VALUE_REAL: {
        const double parsed = StringToReal(text, false, &failed);
        if (failed) return 1;
        return leftIsString ? CompareRealExact(parsed, n.real) : CompareRealExact(n.real, parsed);
    }
    case VALUE_INT32:
    case VALUE_INT64: {
        const int64_t parsed = StringToInt64(text, false, &failed);
        if (failed) return 1;
        return leftIsString ? Order(parsed, IntOf(n)) : Order(IntOf(n), parsed);
    }
    default: {  // bool
        const int64_t parsed = StringToBool(text, false, &failed) ? 1 : 0;
        if (failed) return 1;
        const int64_t b = TruncateToInt64(n.real);
        return leftIsString ? Order(parsed, b) : Order(b, parsed);
    }
    }
}

int32_t CompareSlow(const RValue& l, const RValue& r, double t) {
    const uint32_t L = l.Kind();
    const uint32_t R = r.Kind();

    if ((L == VALUE_REAL && R == VALUE_INT32) || (L == VALUE_INT32 && R == VALUE_REAL)) {
        const float a = L == VALUE_REAL ? ToFloat(l.real) : static_cast<float>(l.i32);
        const float b = R == VALUE_REAL ? ToFloat(r.real) : static_cast<float>(r.i32);
        return CompareSingle(a, b, t);
    }
    if ((L == VALUE_REAL && R == VALUE_INT64) || (L == VALUE_INT64 && R == VALUE_REAL)) {
        const double a = L == VALUE_REAL ? l.real : static_cast<double>(l.i64);
        const double b = R == VALUE_REAL ? r.real : static_cast<double>(r.i64);
        const double d = a - b;
        return Numeric(d, t);
    }
    if (L == VALUE_STRING && R == VALUE_STRING) return CompareTexts(l, r);
    if ((L == VALUE_STRING && (IsRealOrBool(R) || IsIntegerKind(R))) ||
        (R == VALUE_STRING && (IsRealOrBool(L) || IsIntegerKind(L)))) {
        return CompareStringWithNumber(l, r);
    }
    if (IsIntegerKind(L) && IsIntegerKind(R)) return Order(IntOf(l), IntOf(r));
    if (IsIntegerKind(L) && R == VALUE_BOOL) return Order(IntOf(l), TruncateToInt64(r.real));
    if (L == VALUE_BOOL && IsIntegerKind(R)) return Order(TruncateToInt64(l.real), IntOf(r));

    if (L == VALUE_ARRAY && R == VALUE_ARRAY) return (l.arr != nullptr && l.arr == r.arr) ? 0 : 1;
    if (L == VALUE_ARRAY && R == VALUE_UNDEFINED) return l.arr != nullptr ? 1 : 0;
    if (L == VALUE_UNDEFINED && R == VALUE_ARRAY) return r.arr != nullptr ? 1 : 0;
    if (L == VALUE_UNDEFINED && R == VALUE_UNDEFINED) return 0;
    if ((L == VALUE_PTR && R == VALUE_PTR) || (L == VALUE_OBJECT && R == VALUE_OBJECT)) {
        const auto a = reinterpret_cast<uintptr_t>(l.ptr);
        const auto b = reinterpret_cast<uintptr_t>(r.ptr);
        return a == b ? 0 : (a < b ? 1 : -1);
    }
    if ((L == VALUE_ARRAY && IsPlainOperand(R)) || (R == VALUE_ARRAY && IsPlainOperand(L))) return 1;
    if ((L == VALUE_UNDEFINED && IsPlainOperand(R)) || (R == VALUE_UNDEFINED && IsPlainOperand(L))) return -2;
    const bool leftUnsetPair = L == VALUE_UNSET && (IsPlainOperand(R) || R == VALUE_ARRAY || R == VALUE_UNSET);
    const bool rightUnsetPair = R == VALUE_UNSET && (IsPlainOperand(L) || L == VALUE_ARRAY);
    if (leftUnsetPair || rightUnsetPair) {
        RaiseRuntimeError("Cannot compare unset variables");
        return 0;  // errors suppressed
    }
    return L == VALUE_REAL ? -1 : 1;
}

}  // namespace

int32_t RValue_DeepEquals(const RValue& left, const RValue& right, double tolerance) {
    const uint32_t L = left.Kind();
    const uint32_t R = right.Kind();
    if (IsRealOrBool(L) && IsRealOrBool(R)) return CompareReals(left.real, right.real, tolerance);
    return CompareSlow(left, right, tolerance);
}
