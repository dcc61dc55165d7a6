// div, rem and mod. div divides, rem gives the quotient truncated toward
// zero (the script language's integer division), mod the remainder with the
// sign of the dividend. A zero divisor is an error only where an integer
// result needs one, and for rem and mod with real divisors that are too
// small; real division never checks.
//
// The quotient of MIN by -1 wraps to MIN and its remainder is 0, in 32 and 64
// bits alike, instead of trapping.
#include <bit>
#include <cmath>

#include "objmodel/primitive_conversions.h"
#include "vm/opcode_handlers.h"
#include "vm/opcodes.h"
#include "vm/operand_typing.h"
#include "vm/value_slots.h"
#include "vm/vm_error.h"

namespace {

int32_t Quotient32(int32_t a, int32_t b)
{
    return b == -1 ? static_cast<int32_t>(0u - static_cast<uint32_t>(a)) : a / b;
}
int64_t Quotient64(int64_t a, int64_t b)
{
    return b == -1 ? static_cast<int64_t>(0ull - static_cast<uint64_t>(a)) : a / b;
}
int32_t Remainder32(int32_t a, int32_t b) { return b == -1 ? 0 : a % b; }
int64_t Remainder64(int64_t a, int64_t b) { return b == -1 ? 0 : a % b; }

// Raises the handler's divide-by-zero error; while errors are suppressed the
// slot gets a zero of the row's kind.
bool DivideByZero(VMExecContext* c, const char* text, uint32_t kind, TypedResult* r)
{
    VM_Error(c, "%s", text);
    r->kind = kind;
    r->v.l = 0;
    return true;
}


// ---- div ---------------------------------------------------------------------

constexpr const char* kDivByZero = "DoDiv :: Divide by zero";
constexpr TypedTexts kDivTexts{VM_SIDE_TEXTS("DoDiv", " :1: "), VM_SIDE_TEXTS("DoDiv", " :2: "),
                               "DoDiv :1: Execution Engine - Cannot operate on string type",
                               "DoDiv :: Execution Engine - Cannot operate on string type", "DoDiv :: Execution Error"};
constexpr ObjectTexts kDivObjectTexts{"could not find lhs variable on div", "could not find lhs variable on div",
                                      "Could not convert left-hand-side of '/' operator to a number",
                                      "Could not convert right-hand-side of '/' operator to a number"};

bool ComputeDiv(const TypedOperands& o, VMExecContext* c, TypedResult* r)
{
    const TypedValue L = o.left, R = o.right;
    switch (o.working) {
    case 0x00: *r = RealResult(L.d / R.d); return true;
    case 0x02: *r = RealResult(L.d / R.i); return true;
    case 0x03: *r = RealResult(L.d / static_cast<double>(R.l)); return true;
    case 0x20: *r = RealResult(L.i / R.d); return true;
    case 0x22:
        if (R.i == 0) return DivideByZero(c, kDivByZero, VALUE_INT32, r);
        *r = Int32Result(Quotient32(L.i, R.i));
        return true;
    case 0x23:
        if (R.l == 0) return DivideByZero(c, kDivByZero, VALUE_INT64, r);
        *r = Int64Result(Quotient64(L.i, R.l));
        return true;
    case 0x30: *r = RealResult(static_cast<double>(L.l) / R.d); return true;
    case 0x32:
        if (R.i == 0) return DivideByZero(c, kDivByZero, VALUE_INT64, r);
        *r = Int64Result(Quotient64(L.l, R.i));
        return true;
    case 0x33:
        if (R.l == 0) return DivideByZero(c, kDivByZero, VALUE_INT64, r);
        *r = Int64Result(Quotient64(L.l, R.l));
        return true;
    default: return false;
    }
}

[[gnu::noinline]] uint8_t* DivTyped(uint32_t word, uint8_t* sp, VMExecContext* c)
{
    return VM_RunTypedBinary(word, sp, c, kDivTexts, StringOperand::AsReal, kDivisionSlots,
                             [c](const TypedOperands& o, TypedResult* r) { return ComputeDiv(o, c, r); });
}

// ---- rem ---------------------------------------------------------------------

constexpr const char* kRemByZero = "DoRem :: Divide by zero";
constexpr TypedTexts kRemTexts{VM_SIDE_TEXTS("DoRem", " :1: "), VM_SIDE_TEXTS("DoRem", " :2: "),
                               "DoRem :1: Execution Engine - Cannot operate on string type",
                               "DoRem :: Execution Engine - Cannot operate on string type", "DoRem :: Execution Error"};

// |d| < 1: its truncation is 0 (NaN and magnitudes of 2^31 and more pass).
bool RemDivisorTooSmall(double d) { return TruncateToInt32(std::fabs(d)) == 0; }

bool ComputeRem(const TypedOperands& o, VMExecContext* c, TypedResult* r)
{
    const TypedValue L = o.left, R = o.right;
    switch (o.working) {
    case 0x00:
        if (RemDivisorTooSmall(R.d)) return DivideByZero(c, kRemByZero, VALUE_REAL, r);
        *r = RealResult(static_cast<double>(Quotient64(TruncateToInt64(L.d), TruncateToInt64(R.d))));
        return true;
    case 0x02:
        if (R.i == 0) return DivideByZero(c, kRemByZero, VALUE_REAL, r);
        *r = RealResult(static_cast<double>(Quotient64(TruncateToInt64(L.d), R.i)));
        return true;
    case 0x03:
        if (R.l == 0) return DivideByZero(c, kRemByZero, VALUE_INT64, r);
        *r = Int64Result(Quotient64(TruncateToInt64(L.d), R.l));
        return true;
    case 0x20:
        if (RemDivisorTooSmall(R.d)) return DivideByZero(c, kRemByZero, VALUE_REAL, r);
        *r = RealResult(Quotient32(L.i, TruncateToInt32(R.d)));
        return true;
    case 0x22:
        if (R.i == 0) return DivideByZero(c, kRemByZero, VALUE_INT32, r);
        *r = Int32Result(Quotient32(L.i, R.i));
        return true;
    case 0x23:
        if (R.l == 0) return DivideByZero(c, kRemByZero, VALUE_INT64, r);
        *r = Int64Result(Quotient64(L.i, R.l));
        return true;
    case 0x30:
        if (RemDivisorTooSmall(R.d)) return DivideByZero(c, kRemByZero, VALUE_REAL, r);
        *r = RealResult(static_cast<double>(Quotient64(L.l, TruncateToInt64(R.d))));
        return true;
    case 0x32:
        if (R.i == 0) return DivideByZero(c, kRemByZero, VALUE_INT64, r);
        *r = Int64Result(Quotient64(L.l, R.i));
        return true;
    case 0x33:
        if (R.l == 0) return DivideByZero(c, kRemByZero, VALUE_INT64, r);
        *r = Int64Result(Quotient64(L.l, R.l));
        return true;
    default: return false;
    }
}

[[gnu::noinline]] uint8_t* RemTyped(uint32_t word, uint8_t* sp, VMExecContext* c)
{
    return VM_RunTypedBinary(word, sp, c, kRemTexts, StringOperand::AsReal, kDivisionSlots,
                             [c](const TypedOperands& o, TypedResult* r) { return ComputeRem(o, c, r); });
}

// ---- mod ---------------------------------------------------------------------

constexpr const char* kModByZero = "DoMod :: Divide by zero";
constexpr TypedTexts kModTexts{VM_SIDE_TEXTS("DoMod", " :1: "), VM_SIDE_TEXTS("DoMod", " :2: "),
                               "DoMod :: Execution Engine - Cannot operate on string type",
                               "DoMod :: Execution Engine - Cannot operate on string type", "DoMod :: Execution Error"};
constexpr ObjectTexts kModObjectTexts{"could not find lhs variable on mod", "could not find lhs variable on mod",
                                      "Could not convert left-hand-side of '%' operator to a number",
                                      "Could not convert right-hand-side of '%' operator to a number"};

// fmod, answered by an integer remainder when both operands are whole
// numbers below 2^53 (game code mods whole coordinates and counters every
// frame; the library call costs several times more). Both forms are exact, so
// the result is the same to the bit, the sign of a zero remainder included.
// NaN and infinities fail the range test and take the library call.
inline double ExactFmod(double l, double r)
{
    constexpr double kWhole = 9007199254740992.0;  // 2^53
    if (std::fabs(l) < kWhole && std::fabs(r) < kWhole) {
        const int64_t li = static_cast<int64_t>(l), ri = static_cast<int64_t>(r);
        if (static_cast<double>(li) == l && static_cast<double>(ri) == r && ri != 0) {
            const int64_t rem = li % ri;
            return rem == 0 ? std::copysign(0.0, l) : static_cast<double>(rem);
        }
    }
    return std::fmod(l, r);
}

// |d| < 1e-10 (exactly 1e-10 passes; NaN passes and gives NaN).
bool ModDivisorTooSmall(double d) { return std::fabs(d) < 1e-10; }

bool ComputeMod(const TypedOperands& o, VMExecContext* c, TypedResult* r)
{
    const TypedValue L = o.left, R = o.right;
    switch (o.working) {
    case 0x00:
        if (ModDivisorTooSmall(R.d)) return DivideByZero(c, kModByZero, VALUE_REAL, r);
        *r = RealResult(ExactFmod(L.d, R.d));
        return true;
    case 0x02:
        if (R.i == 0) return DivideByZero(c, kModByZero, VALUE_REAL, r);
        *r = RealResult(ExactFmod(L.d, R.i));
        return true;
    case 0x03:
        if (R.l == 0) return DivideByZero(c, kModByZero, VALUE_REAL, r);
        *r = RealResult(ExactFmod(L.d, static_cast<double>(R.l)));
        return true;
    case 0x20:
        if (ModDivisorTooSmall(R.d)) return DivideByZero(c, kModByZero, VALUE_REAL, r);
        *r = RealResult(ExactFmod(L.i, R.d));
        return true;
    case 0x22:
        if (R.i == 0) return DivideByZero(c, kModByZero, VALUE_INT32, r);
        *r = Int32Result(Remainder32(L.i, R.i));
        return true;
    case 0x23:
        if (R.l == 0) return DivideByZero(c, kModByZero, VALUE_INT64, r);
        *r = Int64Result(Remainder64(L.i, R.l));
        return true;
    case 0x30:
        if (ModDivisorTooSmall(R.d)) return DivideByZero(c, kModByZero, VALUE_REAL, r);
        *r = RealResult(ExactFmod(static_cast<double>(L.l), R.d));
        return true;
    case 0x32:
        if (R.i == 0) return DivideByZero(c, kModByZero, VALUE_INT64, r);
        *r = Int64Result(Remainder64(L.l, R.i));
        return true;
    case 0x33:
        if (R.l == 0) return DivideByZero(c, kModByZero, VALUE_INT64, r);
        *r = Int64Result(Remainder64(L.l, R.l));
        return true;
    default: return false;
    }
}

[[gnu::noinline]] uint8_t* ModTyped(uint32_t word, uint8_t* sp, VMExecContext* c)
{
    return VM_RunTypedBinary(word, sp, c, kModTexts, StringOperand::AsReal, kDivisionSlots,
                             [c](const TypedOperands& o, TypedResult* r) { return ComputeMod(o, c, r); });
}

// The object-model remainder: NaN for a NaN operand, an infinite dividend or
// a zero divisor; the dividend for an infinite divisor or a zero dividend
// (its sign kept); else the exact remainder.
double ObjectRemainder(double l, double r)
{
    const double nan = std::bit_cast<double>(kUndefinedNaNBits);
    if (std::isnan(l) || std::isnan(r) || std::isinf(l) || r == 0) return nan;
    if (std::isinf(r) || l == 0) return l;
    return std::fmod(l, r);
}

}  // namespace

uint8_t* DoDiv(uint32_t word, uint8_t* sp, const uint8_t*, VMExecContext* c)
{
    if (vm::Form(word) == 1) [[unlikely]]
        return VM_RunObjectBinary(word, sp, c, kDivObjectTexts, VM_ToNumber, VM_ToNumber,
                                  [](double l, double r) { return l / r; });
    double l, r;
    uint8_t* slot;
    bool value;
    if (VM_RealPair(word, sp, &l, &r, &slot, &value)) {
        VM_StoreRealSlot(slot, value, l / r);
        return slot;
    }
    if (((word >> 16) & 0xFF) == 0x22) {
        const int32_t divisor = VM_Load<int32_t>(sp);
        if (divisor != 0) {
            VM_Store<int32_t>(sp + 4, Quotient32(VM_Load<int32_t>(sp + 4), divisor));
            return sp + 4;
        }
    }
    return DivTyped(word, sp, c);
}

uint8_t* DoRem(uint32_t word, uint8_t* sp, const uint8_t*, VMExecContext* c)
{
    if (((word >> 16) & 0xFF) == 0x22) {
        const int32_t divisor = VM_Load<int32_t>(sp);
        if (divisor != 0) {
            VM_Store<int32_t>(sp + 4, Quotient32(VM_Load<int32_t>(sp + 4), divisor));
            return sp + 4;
        }
    }
    return RemTyped(word, sp, c);
}

uint8_t* DoMod(uint32_t word, uint8_t* sp, const uint8_t*, VMExecContext* c)
{
    if (vm::Form(word) == 1) [[unlikely]]
        return VM_RunObjectBinary(word, sp, c, kModObjectTexts, VM_ToNumber, VM_ToNumber, ObjectRemainder);
    double l, r;
    uint8_t* slot;
    bool value;
    // Real rows: a divisor of at least 1e-10 in magnitude needs no check (an
    // int32 divisor other than 0 always has one).
    if (VM_RealPair(word, sp, &l, &r, &slot, &value) && std::fabs(r) >= 1e-10) {
        VM_StoreRealSlot(slot, value, ExactFmod(l, r));
        return slot;
    }
    if (((word >> 16) & 0xFF) == 0x22) {
        const int32_t divisor = VM_Load<int32_t>(sp);
        if (divisor != 0) {
            VM_Store<int32_t>(sp + 4, Remainder32(VM_Load<int32_t>(sp + 4), divisor));
            return sp + 4;
        }
    }
    return ModTyped(word, sp, c);
}
