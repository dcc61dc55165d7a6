// and, or, xor, not, shl and shr. Integer operations on reals work on the
// real truncated to int64 and give back a real; bools have a logical form.
// Strings are read as numbers.
//
// Shift distances: a 32-bit shift uses the count AND 31; a 64-bit shift uses
// the low 8 bits of the count's low word, and a distance of 64 or more
// shifts every bit out (leaving -1 for a negative value under an arithmetic
// right shift). A real count is first truncated to int64.
#include <bit>
#include <cmath>

#include "objmodel/primitive_conversions.h"
#include "vm/opcode_handlers.h"
#include "vm/opcodes.h"
#include "vm/operand_typing.h"
#include "vm/value_slots.h"
#include "vm/string_handles.h"
#include "vm/vm_error.h"

namespace {

// Selects the operator as a template argument, so and, or and xor share one body and differ only
// where an if constexpr or a conditional asks for it.
enum class Bitwise : uint8_t { And, Or, Xor };

// Works on int64 for all operand sizes. Narrower operands are sign-extended on the way in, and
// callers with two int32s cut the result back, which loses nothing because its upper half only
// repeats the sign.
template <Bitwise kOp>
constexpr int64_t Apply(int64_t a, int64_t b)
{
    if constexpr (kOp == Bitwise::And) return a & b;
    if constexpr (kOp == Bitwise::Or) return a | b;
    return a ^ b;
}

// Truncation is toward zero, so -2.7 becomes -2 and not -3.
int64_t T64(double d) { return TruncateToInt64(d); }
// Results beyond 2^53 are rounded to the nearest double, so a real result can lose low bits that
// the int64 still had.
TypedResult RealOf(int64_t v) { return RealResult(static_cast<double>(v)); }

// ---- and, or, xor ------------------------------------------------------------


constexpr TypedTexts kAndTexts{VM_SIDE_TEXTS("DoAnd", " :1: "), VM_SIDE_TEXTS("DoAnd", " :2: "),
                               "DoAnd :: Execution Engine - Cannot operate on string type",
                               "DoAnd :: Execution Engine - Cannot operate on string type", "DoAnd :: Execution Error"};
constexpr TypedTexts kOrTexts{VM_SIDE_TEXTS("DoOr", " :1: "), VM_SIDE_TEXTS("DoOr", " :2: "),
                              "DoOr :: Execution Engine - Cannot operate on string type",
                              "DoOr :: Execution Engine - Cannot operate on string type", "DoOr :: Execution Error"};
constexpr TypedTexts kXorTexts{VM_SIDE_TEXTS("DoXor", " :1: "), VM_SIDE_TEXTS("DoXor", " :2: "),
                               "DoXor :: Execution Engine - Cannot operate on string type",
                               "DoXor :: Execution Engine - Cannot operate on string type", "DoXor :: Execution Error"};

constexpr ObjectTexts kAndObjectTexts{"could not find variable before '&'", "could not find variable after '&'",
                                      "DoAnd - could not convert lhs expr to a number",
                                      "DoAnd - could not convert rhs expr to a number"};
constexpr ObjectTexts kOrObjectTexts{"could not find variable before '|'", "could not find variable after '|'",
                                     "DoOr - could not convert lhs expr to a number",
                                     "DoOr - could not convert rhs expr to a number"};
constexpr ObjectTexts kXorObjectTexts{"could not find variable before '^'", "could not find variable after '^'",
                                      "DoXor - could not convert lhs expr to a number",
                                      "DoXor - could not convert rhs expr to a number"};

// The case digits are left type, then right type, with 4 for a bool and the numeric digits as in
// ComputeAdd. A real on either side gives a real result. Strings need no case because BitwiseTyped
// asks for them as reals.
template <Bitwise kOp>
bool ComputeBitwise(const TypedOperands& o, TypedResult* r)
{
    const TypedValue L = o.left, R = o.right;
    switch (o.working) {
    // 6.9 & 3.2 works on 6 and 3 and gives 2.0.
    case 0x00: *r = RealOf(Apply<kOp>(T64(L.d), T64(R.d))); return true;
    case 0x02: *r = RealOf(Apply<kOp>(T64(L.d), R.i)); return true;
    case 0x03: *r = RealOf(Apply<kOp>(T64(L.d), R.l)); return true;
    // Real with bool exists for and and or only. The two read the bool word differently: with a
    // word of 2, 4.0 | bool takes it as 0 and gives 4.0, while 6.0 & bool uses the 2 itself and
    // gives 2.0.
    case 0x04:
        if constexpr (kOp == Bitwise::Xor) return false;
        // or takes a bool word as 1 only when it is exactly 1
        *r = RealOf(Apply<kOp>(T64(L.d), kOp == Bitwise::Or ? (R.i == 1 ? 1 : 0) : R.i));
        return true;
    case 0x20: *r = RealOf(Apply<kOp>(L.i, T64(R.d))); return true;
    case 0x22: *r = Int32Result(static_cast<int32_t>(Apply<kOp>(L.i, R.i))); return true;
    // The int32 is sign-extended, so a left -1 keeps all 64 bits of the right side under and, the
    // upper half included.
    case 0x23: *r = Int64Result(Apply<kOp>(L.i, R.l)); return true;
    case 0x30: *r = RealOf(Apply<kOp>(L.l, T64(R.d))); return true;
    case 0x32: *r = Int64Result(Apply<kOp>(L.l, R.i)); return true;
    case 0x33: *r = Int64Result(Apply<kOp>(L.l, R.l)); return true;
    // The mirror image of case 0x04; a change to how one reads the bool word belongs in both.
    case 0x40:
        if constexpr (kOp == Bitwise::Xor) return false;
        *r = RealOf(Apply<kOp>(kOp == Bitwise::Or ? (L.i == 1 ? 1 : 0) : L.i, T64(R.d)));
        return true;
    // Both words are reduced to 0 or 1 first. Bool words 2 and 1 therefore give true under and,
    // where 2 & 1 on the raw words would give 0.
    case 0x44: *r = BoolResult(Apply<kOp>(L.i != 0, R.i != 0) != 0); return true;
    // A bool paired with an int32 or an int64 has no case here and returns false.
    default: return false;
    }
}

template <Bitwise kOp>
[[gnu::noinline]] uint8_t* BitwiseTyped(uint32_t word, uint8_t* sp, VMExecContext* c)
{
    constexpr const TypedTexts& texts = kOp == Bitwise::And ? kAndTexts : kOp == Bitwise::Or ? kOrTexts : kXorTexts;
    // Xor has its own slot table, in step with ComputeBitwise, which rejects real with bool for
    // xor but accepts it for the other two.
    constexpr const SlotTable& slots = kOp == Bitwise::Xor ? kXorSlots : kAndOrSlots;
    return VM_RunTypedBinary(word, sp, c, texts, StringOperand::AsReal, slots, ComputeBitwise<kOp>);
}

template <Bitwise kOp>
uint8_t* BitwiseHandler(uint32_t word, uint8_t* sp, VMExecContext* c)
{
    // Any nonzero form is the object-model form here, unlike DoNot, where forms 1 and 2 mean
    // different operations.
    if (vm::Form(word) != 0) [[unlikely]] {
        constexpr const ObjectTexts& texts =
            kOp == Bitwise::And ? kAndObjectTexts : kOp == Bitwise::Or ? kOrObjectTexts : kXorObjectTexts;
        // JS_ToInt32 has already brought both sides into int32 range, so the casts in the lambda
        // are exact. The result is pushed as a real holding an int32: 5 & 3 gives 1.0.
        return VM_RunObjectBinary(word, sp, c, texts, JS_ToInt32, JS_ToInt32, [](double l, double r) {
            return static_cast<double>(
                static_cast<int32_t>(Apply<kOp>(static_cast<int32_t>(l), static_cast<int32_t>(r))));
        });
    }
    // Two raw int32s, with the right one on top at sp. The result overwrites the left one at sp +
    // 4, and 4 bytes are popped.
    if (((word >> 16) & 0xFF) == 0x22) {
        VM_Store<int32_t>(sp + 4,
                          static_cast<int32_t>(Apply<kOp>(VM_Load<int32_t>(sp + 4), VM_Load<int32_t>(sp))));
        return sp + 4;
    }
    return BitwiseTyped<kOp>(word, sp, c);
}

// ---- shl, shr ----------------------------------------------------------------

constexpr TypedTexts kShlTexts{VM_SIDE_TEXTS("DoShl", " :: "), VM_SIDE_TEXTS("DoShl", " :2: "),
                               "DoShl :: Execution Engine - Cannot operate on string type",
                               "DoShl :: Execution Engine - Cannot operate on string type", "DoShl :: Execution Error"};
constexpr TypedTexts kShrTexts{VM_SIDE_TEXTS("DoShr", " :1: "), VM_SIDE_TEXTS("DoShr", " :2: "),
                               "DoShr :: Execution Engine - Cannot operate on string type",
                               "DoShr :: Execution Engine - Cannot operate on string type", "DoShr :: Execution Error"};

// The count's low 32-bit word by the right operand's working type.
uint32_t CountWord(uint8_t working, const TypedValue& r)
{
    // Only the low digit, the right operand's type, matters for the count.
    switch (working & 0xF) {
    // Going through int64 keeps the low word of large and negative counts: 4294967297.0 gives 1,
    // and -1.0 gives 0xFFFFFFFF.
    case vm::kTypeDouble: return static_cast<uint32_t>(T64(r.d));
    case vm::kTypeInt64: return static_cast<uint32_t>(r.l);
    default: return static_cast<uint32_t>(r.i);
    }
}

// A C++ shift by 64 or more is undefined, so such distances are answered without shifting. A count
// of -1 masks to 255 and gives 0, while 256 masks to 0 and leaves the value unchanged.
int64_t ShiftLeft64(int64_t v, uint32_t count)
{
    const uint32_t distance = count & 0xFF;
    // Shifting the unsigned form moves bits through the sign position without signed overflow.
    return distance >= 64 ? 0 : static_cast<int64_t>(static_cast<uint64_t>(v) << distance);
}
// The flag decides what enters from the left: zeros when logical, copies of the sign bit
// otherwise.
int64_t ShiftRight64(int64_t v, uint32_t count, bool logical)
{
    const uint32_t distance = count & 0xFF;
    if (logical) return distance >= 64 ? 0 : static_cast<int64_t>(static_cast<uint64_t>(v) >> distance);
    // An arithmetic shift rounds down, so -5 >> 1 gives -3. From 64 on, only the sign remains: -5
    // gives -1 and 5 gives 0.
    return distance >= 64 ? (v < 0 ? -1 : 0) : v >> distance;
}
int32_t ShiftLeft32(int32_t v, uint32_t count)
{
    // The count wraps at 32 instead of emptying the value: 33 shifts by 1 and 32 leaves the value
    // as it is, whereas ShiftLeft64 gives 0 from 64 on.
    return static_cast<int32_t>(static_cast<uint32_t>(v) << (count & 31));
}
int32_t ShiftRight32(int32_t v, uint32_t count, bool logical)
{
    // With a count of 28, -1 gives 15 when logical and stays -1 otherwise.
    return logical ? static_cast<int32_t>(static_cast<uint32_t>(v) >> (count & 31)) : v >> (count & 31);
}
// A 64-bit result as a real, read as signed or unsigned.
TypedResult RealOfShift(int64_t v, bool logical)
{
    // The reading matters only while the top bit is set. A logical shift of -1 by 0 gives about
    // 1.8e19 as a real, not -1.0.
    return RealResult(logical ? static_cast<double>(static_cast<uint64_t>(v)) : static_cast<double>(v));
}
// The 32-bit counterpart, for an int32 shifted by a real count: -1 under a logical shift by 0
// gives 4294967295.0.
TypedResult RealOfShift32(int32_t v, bool logical)
{
    return RealResult(logical ? static_cast<double>(static_cast<uint32_t>(v)) : static_cast<double>(v));
}

// The pair of types fixes both the width and the result type. A real or int64 on the left always
// shifts in 64 bits; an int32 on the left does so only when the count is an int64.
bool ComputeShl(const TypedOperands& o, TypedResult* r)
{
    const TypedValue L = o.left;
    // Computed before the pair is checked, so it also runs for pairs that are then rejected and
    // must cope with any right operand type.
    const uint32_t count = CountWord(o.working, o.right);
    switch (o.working) {
    case 0x00:
    case 0x02:
    case 0x03: *r = RealOf(ShiftLeft64(T64(L.d), count)); return true;
    // The shift stays 32-bit although the result is a real: 1 << 33.0 shifts by 1 and gives 2.0,
    // while an int64 count of 33 in case 0x23 gives 8589934592.
    case 0x20: *r = RealResult(ShiftLeft32(L.i, count)); return true;
    case 0x22: *r = Int32Result(ShiftLeft32(L.i, count)); return true;
    case 0x23: *r = Int64Result(ShiftLeft64(L.i, count)); return true;
    case 0x30: *r = RealOf(ShiftLeft64(L.l, count)); return true;
    case 0x32:
    case 0x33: *r = Int64Result(ShiftLeft64(L.l, count)); return true;
    default: return false;
    }
}

// Follows the widths and result types of ComputeShl. The flag affects both the shift and, for real
// results, how the shifted bits are read back.
bool ComputeShr(const TypedOperands& o, bool logical, TypedResult* r)
{
    const TypedValue L = o.left;
    const uint32_t count = CountWord(o.working, o.right);
    switch (o.working) {
    case 0x00:
    case 0x02:
    case 0x03: *r = RealOfShift(ShiftRight64(T64(L.d), count, logical), logical); return true;
    case 0x20: *r = RealOfShift32(ShiftRight32(L.i, count, logical), logical); return true;
    // The result stays a signed int32 even for a logical shift: -1 shifted by 0 is -1 here and
    // 4294967295.0 in case 0x20.
    case 0x22: *r = Int32Result(ShiftRight32(L.i, count, logical)); return true;
    // The int32 is sign-extended before the shift, so a logical shift of -1 by 32 moves sign
    // copies down and gives 4294967295.
    case 0x23: *r = Int64Result(ShiftRight64(L.i, count, logical)); return true;
    case 0x30: *r = RealOfShift(ShiftRight64(L.l, count, logical), logical); return true;
    case 0x32:
    case 0x33: *r = Int64Result(ShiftRight64(L.l, count, logical)); return true;
    default: return false;
    }
}

[[gnu::noinline]] uint8_t* ShlTyped(uint32_t word, uint8_t* sp, VMExecContext* c)
{
    return VM_RunTypedBinary(word, sp, c, kShlTexts, StringOperand::AsReal, kShiftSlots, ComputeShl);
}

// ComputeShr needs the shift kind, which the shared runner does not pass on, so the lambda
// captures it.
[[gnu::noinline]] uint8_t* ShrTyped(uint32_t word, uint8_t* sp, VMExecContext* c, bool logical)
{
    return VM_RunTypedBinary(word, sp, c, kShrTexts, StringOperand::AsReal, kShiftSlots,
                             [logical](const TypedOperands& o, TypedResult* r) { return ComputeShr(o, logical, r); });
}

constexpr ObjectTexts kShlObjectTexts{"could not find variable before '<<'", "could not find variable after '<<'",
                                      "DoShl - could not convert lhs expr to a number",
                                      "DoShl - could not convert rhs expr to a number"};
constexpr ObjectTexts kShrObjectTexts{"could not find variable before '>>'", "could not find variable after '>>'",
                                      "DoShr - could not convert lhs expr to a number",
                                      "DoShr - could not convert rhs expr to a number"};

// ---- not ---------------------------------------------------------------------

constexpr const char* kNotStringText = "DoNot :: Execution Engine - Cannot operate on string type";

// The complement of n is -n - 1: 5.7 is truncated to 5 and gives -6.0.
double ComplementOfReal(double d) { return static_cast<double>(~T64(d)); }

bool NotStringNumber(const StringRecord* record, VMExecContext* c, double* out)
{
    // The two extra outputs are discarded, so one variable can receive both.
    uint8_t ignored = 0;
    return VM_StringOperandToReal(record ? record->text : nullptr, out, &ignored, &ignored, 0, c, kNotStringText);
}

// Works in place on a 16-byte value and always returns the sp it was given. Numbers keep their
// kind, strings become a real, and anything else raises an error.
[[gnu::noinline]] uint8_t* NotVariable(uint8_t* sp, VMExecContext* c)
{
    RValue v = VM_LoadValue(sp);
    switch (v.kind) {
    case VALUE_REAL:
    case VALUE_BOOL:  // keeps its kind: a bool true becomes a bool -2.0
        v.real = ComplementOfReal(v.real);
        VM_StoreValue(sp, v);
        return sp;
    case VALUE_INT32:
        v.i32 = ~v.i32;
        VM_StoreValue(sp, v);
        return sp;
    case VALUE_INT64:
        v.i64 = ~v.i64;
        VM_StoreValue(sp, v);
        return sp;
    case VALUE_STRING: {
        // Set up before the stores below, while the slot still holds the string.
        OperandRelease release(vm::kTypeVariable, sp);
        double d = 0;
        if (NotStringNumber(v.str, c, &d))
            VM_StoreReal(sp, ComplementOfReal(d));
        else
            VM_StoreUndefined(sp);
        return sp;
    }
    // Arrays have a text of their own; pointers, undefined and unknown kinds share the other one.
    // The slot becomes undefined after the error, so it holds a valid value if VM_Error returns.
    default: {
        OperandRelease release(vm::kTypeVariable, sp);
        VM_Error(c, "%s", v.kind == VALUE_ARRAY ? "DoNot :: illegal array use" : "DoNot :: Malformed variable");
        VM_StoreUndefined(sp);
        return sp;
    }
    }
}

[[gnu::noinline]] uint8_t* NotString(uint8_t* sp, VMExecContext* c)
{
    // The result is 16 bytes and the handle 4, so the value starts 12 bytes lower and both end at
    // the same place.
    sp = VM_EnsureRoom(c, sp, 12);
    OperandRelease release(vm::kTypeString, sp);
    double d = 0;
    if (NotStringNumber(StringHandle_Get(VM_Load<uint32_t>(sp)), c, &d))
        VM_StoreReal(sp - 12, ComplementOfReal(d));
    else
        VM_StoreUndefined(sp - 12);
    return sp - 12;
}

// Form 1 logical not (a 4-byte bool item), form 2 bitwise not (a real).
[[gnu::noinline]] uint8_t* NotObjectModel(uint32_t word, uint8_t* sp, VMExecContext* c, bool bitwise)
{
    // Reserved for the larger of the two results, the 16-byte real of form 2; form 1 needs only 4
    // bytes. Both results finish where the operand finished.
    sp = VM_EnsureRoom(c, sp, 16);
    HeldValue operand;
    uint8_t* end = StackItemToValue(&operand.v, vm::FirstType(word), sp);
    if (operand.Unset())
        return ThrowReferenceError(bitwise ? "could not find lhs variable in binary not"
                                                : "could not find lhs variable in logical not"),
               end;
    if (!bitwise) {
        // JS_ToBoolean accepts any kind of value, so unlike the bitwise form this path has no
        // conversion failure to handle.
        VM_Store<int32_t>(end - 4, JS_ToBoolean(operand.v) ? 0 : 1);
        return end - 4;
    }
    double x = 0;
    if (!VM_ConvertOperand(JS_ToInt32, operand.v, "Unary ~ could not convert expr to a number", &x)) return end;
    // The number is already in int32 range after JS_ToInt32, so the complement is a 32-bit one: 5
    // gives -6.0. ComplementOfReal works in 64 bits instead.
    return VM_PushRealEndingAt(end, static_cast<double>(~static_cast<int32_t>(x)));
}

}  // namespace

uint8_t* DoAnd(uint32_t word, uint8_t* sp, const uint8_t*, VMExecContext* c)
{
    return BitwiseHandler<Bitwise::And>(word, sp, c);
}

uint8_t* DoOr(uint32_t word, uint8_t* sp, const uint8_t*, VMExecContext* c)
{
    return BitwiseHandler<Bitwise::Or>(word, sp, c);
}

uint8_t* DoXor(uint32_t word, uint8_t* sp, const uint8_t*, VMExecContext* c)
{
    return BitwiseHandler<Bitwise::Xor>(word, sp, c);
}

uint8_t* DoNot(uint32_t word, uint8_t* sp, const uint8_t*, VMExecContext* c)
{
    const uint8_t form = vm::Form(word);
    // Form 1 negates truth and form 2 complements bits; the flag passed on is true for the bitwise
    // one.
    if (form == 1 || form == 2) [[unlikely]]
        return NotObjectModel(word, sp, c, form == 2);
    switch (vm::FirstType(word)) {
    case vm::kTypeDouble: VM_Store<double>(sp, ComplementOfReal(VM_Load<double>(sp))); return sp;
    // A float goes through int32, not the int64 used for a double, and the result is rounded to
    // float precision.
    case vm::kTypeFloat:
        VM_Store<float>(sp, static_cast<float>(~TruncateToInt32(VM_Load<float>(sp))));
        return sp;
    case vm::kTypeInt32: VM_Store<int32_t>(sp, ~VM_Load<int32_t>(sp)); return sp;
    case vm::kTypeInt64: VM_Store<int64_t>(sp, ~VM_Load<int64_t>(sp)); return sp;
    // A raw bool gets a logical not, so any nonzero word becomes 0. A bool inside a variable is
    // complemented as a number by NotVariable instead.
    case vm::kTypeBool: VM_Store<int32_t>(sp, VM_Load<int32_t>(sp) == 0 ? 1 : 0); return sp;
    case vm::kTypeVariable: return NotVariable(sp, c);
    case vm::kTypeString: return NotString(sp, c);
    default: return sp;
    }
}

uint8_t* DoShl(uint32_t word, uint8_t* sp, const uint8_t*, VMExecContext* c)
{
    if (vm::Form(word) != 0) [[unlikely]]
        return VM_RunObjectBinary(word, sp, c, kShlObjectTexts, JS_ToInt32, JS_ToInt32, [](double l, double r) {
            // The count goes through int32 first because converting a negative double straight to
            // unsigned is undefined. A count of -1 becomes 0xFFFFFFFF and shifts by 31.
            return static_cast<double>(ShiftLeft32(static_cast<int32_t>(l), static_cast<uint32_t>(static_cast<int32_t>(r))));
        });
    if (((word >> 16) & 0xFF) == 0x22) {
        // Only the count, on top of the stack, is loaded as unsigned; ShiftLeft32 masks it to 31,
        // so no range check is needed here.
        VM_Store<int32_t>(sp + 4, ShiftLeft32(VM_Load<int32_t>(sp + 4), VM_Load<uint32_t>(sp)));
        return sp + 4;
    }
    return ShlTyped(word, sp, c);
}

uint8_t* DoShr(uint32_t word, uint8_t* sp, const uint8_t*, VMExecContext* c)
{
    // Bit 15 of the word chooses the logical shift, and it applies to all forms, so it is read
    // before the form is tested.
    const bool logical = (word & 0x8000u) != 0;
    if (vm::Form(word) != 0) [[unlikely]] {
        // The logical form reads the left side as unsigned: -8 becomes 4294967288, and shifting by
        // 1 gives 2147483644.0. The arithmetic form below keeps the sign and gives -4.0.
        if (logical)
            return VM_RunObjectBinary(word, sp, c, kShrObjectTexts, JS_ToUint32, JS_ToUint32, [](double l, double r) {
                return static_cast<double>(static_cast<uint32_t>(l) >> (static_cast<uint32_t>(r) & 31));
            });
        return VM_RunObjectBinary(word, sp, c, kShrObjectTexts, JS_ToInt32, JS_ToUint32, [](double l, double r) {
            return static_cast<double>(static_cast<int32_t>(l) >> (static_cast<uint32_t>(r) & 31));
        });
    }
    if (((word >> 16) & 0xFF) == 0x22) {
        // A logical result is stored back as an int32, so it reads as negative if the masked count
        // is 0 and the top bit was set.
        VM_Store<int32_t>(sp + 4, ShiftRight32(VM_Load<int32_t>(sp + 4), VM_Load<uint32_t>(sp), logical));
        return sp + 4;
    }
    return ShrTyped(word, sp, c, logical);
}
