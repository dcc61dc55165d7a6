// set's comparison of two plain numbers (raw doubles, int32s, variables
// holding a real, bool or int32): the handler's first path, shared with the
// pre-decoded loops' inline case.
#pragma once

#include <cmath>
#include <cstdint>

#include "core/value.h"
#include "vm/interpreter.h"
#include "vm/opcodes.h"

// The math epsilon of the typed comparisons (defined with the math built-ins).
extern double MathEpsilon;

// Comparison kinds 1-6 on a difference; NaN fails every test. The kind
// known where the code is decoded: no test of it when it runs.
template <uint32_t kKind>
[[gnu::always_inline]] inline bool VM_ApplyDifferenceOf(double d, double e)
{
    static_assert(kKind >= 1 && kKind <= 6);
    if constexpr (kKind == 1) return d < -e;
    else if constexpr (kKind == 2) return d <= e;
    else if constexpr (kKind == 3) return d >= -e && d <= e;
    else if constexpr (kKind == 4) return d < -e || d > e;
    else if constexpr (kKind == 5) return d >= -e;
    else return d > e;
}

// The same, the kind given; any other kind fails. Less-than (the loop and
// recursion test) is tested first: no table jump for it.
inline bool VM_ApplyDifference(uint32_t kind, double d, double e)
{
    if (kind == 1) return VM_ApplyDifferenceOf<1>(d, e);
    switch (kind) {
    case 1: return VM_ApplyDifferenceOf<1>(d, e);
    case 2: return VM_ApplyDifferenceOf<2>(d, e);
    case 3: return VM_ApplyDifferenceOf<3>(d, e);
    case 4: return VM_ApplyDifferenceOf<4>(d, e);
    case 5: return VM_ApplyDifferenceOf<5>(d, e);
    case 6: return VM_ApplyDifferenceOf<6>(d, e);
    default: return false;
    }
}

// Two reals: inf - inf counts as equal; NaN against NaN compares as greater
// and unequal (2e); any other NaN stays NaN.
inline double VM_RealDifference(double l, double r, double e)
{
    const double d = l - r;
    if (!std::isnan(d)) [[likely]]
        return d;
    if (std::isinf(l) && std::isinf(r)) return 0.0;
    if (std::isnan(l) && std::isnan(r)) return 2 * e;
    return d;
}

// Reads a double, int32 or plain numeric variable item; its size, or 0 when
// the item needs the slow path.
inline int32_t VM_PlainNumber(uint8_t type, const uint8_t* p, double* out)
{
    switch (type) {
    case vm::kTypeDouble: *out = VM_Load<double>(p); return 8;
    case vm::kTypeInt32: *out = VM_Load<int32_t>(p); return 4;
    case vm::kTypeVariable: {
        const uint32_t kind = VM_Load<uint32_t>(p + 12);
        if (kind == VALUE_REAL || kind == VALUE_BOOL) {
            *out = VM_Load<double>(p);
            return 16;
        }
        if (kind == VALUE_INT32) {
            *out = VM_Load<int32_t>(p);
            return 16;
        }
        return 0;
    }
    default: return 0;
    }
}

// set kinds 1-6 of two plain numbers: 1 or 0, with *end the position where
// the operands ended; -1 (nothing read) when either operand needs the
// handler's slow path.
inline int32_t VM_ComparePlainNumbers(uint32_t word, uint8_t* sp, uint8_t** end)
{
    double r = 0, l = 0;
    const int32_t rs = VM_PlainNumber(vm::FirstType(word), sp, &r);
    const int32_t ls = rs ? VM_PlainNumber(vm::SecondType(word), sp + rs, &l) : 0;
    if (ls == 0) [[unlikely]]
        return -1;
    *end = sp + rs + ls;
    return VM_ApplyDifference(vm::Form(word), VM_RealDifference(l, r, MathEpsilon), MathEpsilon) ? 1 : 0;
}

// The same, the int32 result stored where the operands ended: the new stack
// pointer, or null (nothing done).
inline uint8_t* VM_SetPlainNumbers(uint32_t word, uint8_t* sp)
{
    uint8_t* end;
    const int32_t b = VM_ComparePlainNumbers(word, sp, &end);
    if (b < 0) [[unlikely]]
        return nullptr;
    VM_Store<int32_t>(end - 4, b);
    return end - 4;
}
