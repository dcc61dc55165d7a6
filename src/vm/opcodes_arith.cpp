// add, sub, mul and neg. Each handler takes the hot typed pairs inline (raw
// doubles and int32s, variables holding reals) and hands every other typed
// pair to its named slow path, which follows the shared operand typing of
// operand_typing.h with this handler's slot table and computation. Form 1
// (and add's form 2, neg's form 2) are the object-model forms.
//
// add keeps strings as strings (concatenation; a number on the left of a
// string reads the string as a number), mul keeps them for repetition, sub
// and neg read them as numbers. Integer results wrap.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "objmodel/primitive_conversions.h"
#include "vm/opcode_handlers.h"
#include "vm/opcodes.h"
#include "vm/operand_typing.h"
#include "vm/value_slots.h"
#include "vm/string_handles.h"
#include "vm/string_values.h"
#include "vm/vm_error.h"

namespace {

// A string record never holds more bytes than its int32 length can count.
constexpr uint64_t kMaxStringBytes = INT32_MAX - 1;

// The sum is taken on unsigned values, where overflow wraps; signed overflow would be undefined
// behaviour. INT32_MAX + 1 comes out as INT32_MIN.
int32_t WrapAdd32(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
int32_t WrapSub32(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
int32_t WrapMul32(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }
// The 64-bit versions also serve mixed int32 and int64 pairs: an int32 argument is sign-extended
// by the call, so -1 arrives as a 64-bit -1.
int64_t WrapAdd64(int64_t a, int64_t b) { return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b)); }
int64_t WrapSub64(int64_t a, int64_t b) { return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b)); }
int64_t WrapMul64(int64_t a, int64_t b) { return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b)); }

// The record is tagged without being looked at, so a null from RepeatText still travels on as a
// string result.
TypedResult StringResult(StringRecord* record) { return {VALUE_STRING, {.s = record}}; }

// ---- add ---------------------------------------------------------------------

constexpr TypedTexts kAddTexts{VM_SIDE_TEXTS("DoAdd", " :1: "), VM_SIDE_TEXTS("DoAdd", " :2: "), nullptr, nullptr,
                               "DoAdd :: Execution Error"};

// Each case names an operand pair by two hex digits, left type then right type: 0 is a real, 2 an
// int32, 3 an int64 and 6 a string. A new case must read the matching members of L and R. False
// reports a pair that has no case, such as 0x62.
bool ComputeAdd(const TypedOperands& o, VMExecContext* c, TypedResult* r)
{
    const TypedValue L = o.left, R = o.right;
    switch (o.working) {
    case 0x00: *r = RealResult(L.d + R.d); return true;
    case 0x02: *r = RealResult(L.d + R.i); return true;
    // The int64 is rounded to the nearest double, so above 2^53 its low bits can be lost before
    // the sum is taken.
    case 0x03: *r = RealResult(L.d + static_cast<double>(R.l)); return true;
    // The string's number loses its fraction before the sum: 0.5 + "2.7" adds 2 and gives 2.5.
    case 0x06: *r = RealResult(L.d + TruncateToInt32(StringToReal(VM_RecordText(R.s), true, nullptr))); return true;
    case 0x20: *r = RealResult(L.i + R.d); return true;
    case 0x22: *r = Int32Result(WrapAdd32(L.i, R.i)); return true;
    // One int64 operand makes the whole sum 64-bit, so INT32_MAX + 1 gives 2147483648 here, where
    // case 0x22 would wrap.
    case 0x23: *r = Int64Result(WrapAdd64(L.i, R.l)); return true;
    // The text is read as an int64 and only its low 32 bits are kept, so the result stays an
    // int32: 5 + "4294967297" adds 1 and gives 6.
    case 0x26:
        *r = Int32Result(WrapAdd32(L.i, static_cast<int32_t>(StringToInt64(VM_RecordText(R.s), true, nullptr))));
        return true;
    case 0x30: *r = RealResult(static_cast<double>(L.l) + R.d); return true;
    case 0x32: *r = Int64Result(WrapAdd64(L.l, R.i)); return true;
    case 0x33: *r = Int64Result(WrapAdd64(L.l, R.l)); return true;
    case 0x36: *r = Int64Result(WrapAdd64(L.l, StringToInt64(VM_RecordText(R.s), true, nullptr))); return true;
    // This is the one case that joins texts; both sides must already be strings. The context goes
    // along for the sake of errors, which is why ComputeAdd takes it and ComputeSub does not.
    case 0x66: *r = StringResult(VM_ConcatRecords(L.s, R.s, c, "DoAdd")); return true;
    default: return false;
    }
}

// Reached from DoAdd once its inline pairs have been ruled out. The lambda carries the context
// into ComputeAdd, and Keep lets strings arrive there as strings instead of reals.
[[gnu::noinline]] uint8_t* AddTyped(uint32_t word, uint8_t* sp, VMExecContext* c)
{
    return VM_RunTypedBinary(word, sp, c, kAddTexts, StringOperand::Keep, kAddSlots,
                             [c](const TypedOperands& o, TypedResult* r) { return ComputeAdd(o, c, r); });
}

// Form 1: primitives, then concatenation when either is a string, else the
// numeric sum. Form 2 (numeric) goes through VM_RunObjectBinary.
[[gnu::noinline]] uint8_t* AddObjectModel(uint32_t word, uint8_t* sp, VMExecContext* c)
{
    // The result takes 16 bytes and may need more space than the operands give back: two 4-byte
    // items end at sp + 8, so the result starts at sp - 8. The returned sp must replace the old
    // one.
    sp = VM_EnsureRoom(c, sp, 16);
    HeldValue right, left;
    uint8_t* end = VM_ReadObjectOperands(word, sp, &right, &left);
    // The comma raises the error and then returns end. Every failure in this handler leaves that
    // way, with both operands consumed and no result pushed.
    if (left.Unset()) return ThrowReferenceError("could not find variable before '+' operator"), end;
    if (right.Unset()) return ThrowReferenceError("could not find variable after '+' operator"), end;
    HeldValue leftPrimitive, rightPrimitive;
    // The left side is converted completely before the right one is touched, the order JavaScript
    // prescribes for +. Only kConvertNoValue raises an error here; other failure codes just leave.
    int code = F_JS_ToPrimitive(&leftPrimitive.v, left.v, 0);
    if (code == kConvertNoValue) ThrowTypeError("Could not convert left-hand-side of add operator to a primitive");
    if (code != kConvertOk) return end;
    code = F_JS_ToPrimitive(&rightPrimitive.v, right.v, 0);
    if (code == kConvertNoValue) ThrowTypeError("Could not convert right-hand-side of add operator to a primitive");
    if (code != kConvertOk) return end;

    // The test looks at the primitives, not at the original operands, so an object that converts
    // to a string also concatenates. One string is enough: 1 + "2" gives "12" here, where case
    // 0x26 of ComputeAdd gives 3.
    if (leftPrimitive.v.Kind() == VALUE_STRING || rightPrimitive.v.Kind() == VALUE_STRING) {
        HeldValue leftText, rightText;
        if (ToStringValue(&leftText.v, leftPrimitive.v) != kConvertOk) return end;
        if (ToStringValue(&rightText.v, rightPrimitive.v) != kConvertOk) return end;
        StringRecord* record = VM_ConcatRecords(leftText.v.str, rightText.v.str, c, "DoAdd");
        // A null record means that the concatenation failed, so nothing is pushed.
        if (!record) return end;
        RValue result;
        result.str = record;
        result.flags = 0;
        result.kind = VALUE_STRING;
        // The 16 bytes are placed so that they finish exactly where the left operand finished,
        // whatever size the two operands had.
        VM_StoreValue(end - 16, result);
        return end - 16;
    }
    // Neither primitive is a string from here on. Both must convert before anything is written,
    // and a failed conversion returns end as above.
    double l = 0, r = 0;
    if (!VM_ConvertOperand(VM_ToNumber, leftPrimitive.v, "Could not convert left-hand-side of add operator to a number",
                           &l))
        return end;
    if (!VM_ConvertOperand(VM_ToNumber, rightPrimitive.v,
                           "Could not convert right-hand-side of add operator to a number", &r))
        return end;
    return VM_PushRealEndingAt(end, l + r);
}

// Used by form 2 only; the "# 2" in the conversion texts tells its failures from those of form 1.
constexpr ObjectTexts kAddNumericTexts{"could not find variable before '+'", "could not find variable after '+'",
                                       "Could not convert left-hand-side of add operator to a number # 2",
                                       "Could not convert right-hand-side of add operator to a number # 2"};

// ---- sub ---------------------------------------------------------------------

constexpr TypedTexts kSubTexts{VM_SIDE_TEXTS("DoSub", " :1: "), VM_SIDE_TEXTS("DoSub", " :2: "),
                               "DoSub :: Execution Engine - Cannot operate on string type",
                               "DoSub :: Execution Engine - Cannot operate on string type", "DoSub:: Execution Error"};
constexpr ObjectTexts kSubObjectTexts{"could not find variable before '-'", "could not find variable after '-'",
                                      "Could not convert left-hand-side of subtraction operator to a number",
                                      "Could not convert right-hand-side of subtraction operator to a number"};

// There are no string cases: SubTyped asks for strings as reals, so a string operand arrives here
// as type 0. Operand order matters in each line, left minus right.
bool ComputeSub(const TypedOperands& o, TypedResult* r)
{
    const TypedValue L = o.left, R = o.right;
    switch (o.working) {
    case 0x00: *r = RealResult(L.d - R.d); return true;
    case 0x02: *r = RealResult(L.d - R.i); return true;
    case 0x03: *r = RealResult(L.d - static_cast<double>(R.l)); return true;
    case 0x20: *r = RealResult(L.i - R.d); return true;
    case 0x22: *r = Int32Result(WrapSub32(L.i, R.i)); return true;
    // The int32 side is widened first, so INT32_MIN - 1 gives -2147483649 here, while case 0x22
    // wraps to INT32_MAX.
    case 0x23: *r = Int64Result(WrapSub64(L.i, R.l)); return true;
    case 0x30: *r = RealResult(static_cast<double>(L.l) - R.d); return true;
    case 0x32: *r = Int64Result(WrapSub64(L.l, R.i)); return true;
    case 0x33: *r = Int64Result(WrapSub64(L.l, R.l)); return true;
    default: return false;
    }
}

// ComputeSub is passed directly, without a lambda, because none of its cases can raise an error
// and so it needs no context.
[[gnu::noinline]] uint8_t* SubTyped(uint32_t word, uint8_t* sp, VMExecContext* c)
{
    return VM_RunTypedBinary(word, sp, c, kSubTexts, StringOperand::AsReal, kSubSlots, ComputeSub);
}

// ---- mul ---------------------------------------------------------------------

constexpr TypedTexts kMulTexts{{"illegal array use", "illegal pointer use", "undefined value", "Variable is malformed"},
                               {"Variable is malformed", "illegal pointer use", "undefined value",
                                "Variable is malformed"},
                               nullptr, nullptr, "DoMul :: Execution Error"};
constexpr ObjectTexts kMulObjectTexts{"could not find lhs variable on multiply", "could not find lhs variable on multiply",
                                      "Could not convert left-hand-side of '*' operator to a number",
                                      "Could not convert right-hand-side of '*' operator to a number"};

// The text n times; below 1 the empty text. The size is counted in 64 bits
// and a text that a record cannot hold is an error (null comes back while
// errors are suppressed).
StringRecord* RepeatText(const StringRecord* record, int32_t n, VMExecContext* c)
{
    // A null text counts as empty. The length is measured up to the first zero byte, not taken
    // from the record.
    const char* text = VM_RecordText(record);
    const size_t length = text ? std::strlen(text) : 0;
    // Zero and negative counts end here, so n is at least 1 below and its cast to unsigned cannot
    // turn a negative count into a huge one.
    if (n < 1 || length == 0) return NewStringRecordOfLength(0);
    // Both factors are widened before the product: 100000 bytes repeated 100000 times is
    // 10000000000, which 32 bits could not hold and the limit check would miss.
    const uint64_t total = static_cast<uint64_t>(length) * static_cast<uint64_t>(n);
    if (total > kMaxStringBytes) {
        VM_Error(c, "DoMul :: string repetition too large");
        return nullptr;
    }
    // The check above guarantees that the total fits in an int32. A count of 1 also gets a new
    // record, never the one passed in.
    StringRecord* out = NewStringRecordOfLength(static_cast<int32_t>(total));
    std::memcpy(out->text, text, length);
    // The filled part serves as the source for the next copy. For "abc" five times, the total is
    // 15 and filled goes 3, 6, 12, 15. A chunk is never larger than what is already filled, so
    // source and destination do not overlap, as memcpy requires.
    for (size_t filled = length; filled < total;) {  // doubling copies
        const size_t chunk = std::min<size_t>(filled, static_cast<size_t>(total) - filled);
        std::memcpy(out->text + filled, out->text, chunk);
        filled += chunk;
    }
    return out;
}

// A string can stand only on the right, with the count on the left: 3 * "ab" gives "ababab". An
// int64 count and a string on the left have no case and return false.
bool ComputeMul(const TypedOperands& o, VMExecContext* c, TypedResult* r)
{
    const TypedValue L = o.left, R = o.right;
    switch (o.working) {
    case 0x00: *r = RealResult(L.d * R.d); return true;
    case 0x02: *r = RealResult(L.d * R.i); return true;
    case 0x03: *r = RealResult(L.d * static_cast<double>(R.l)); return true;
    // A real count is truncated, so 2.9 * "ab" gives "abab" and 0.5 * "ab" the empty text.
    case 0x06: *r = StringResult(RepeatText(R.s, TruncateToInt32(L.d), c)); return true;
    case 0x26: *r = StringResult(RepeatText(R.s, L.i, c)); return true;
    case 0x20: *r = RealResult(L.i * R.d); return true;
    // 65536 * 65536 wraps to 0 here; with either side an int64, cases 0x23 and 0x32 give
    // 4294967296.
    case 0x22: *r = Int32Result(WrapMul32(L.i, R.i)); return true;
    case 0x23: *r = Int64Result(WrapMul64(L.i, R.l)); return true;
    case 0x30: *r = RealResult(static_cast<double>(L.l) * R.d); return true;
    case 0x32: *r = Int64Result(WrapMul64(L.l, R.i)); return true;
    case 0x33: *r = Int64Result(WrapMul64(L.l, R.l)); return true;
    default: return false;
    }
}

// Keep is needed for repetition, since ComputeMul must see the text itself. The context is
// captured because RepeatText raises an error on an oversized result.
[[gnu::noinline]] uint8_t* MulTyped(uint32_t word, uint8_t* sp, VMExecContext* c)
{
    return VM_RunTypedBinary(word, sp, c, kMulTexts, StringOperand::Keep, kMulSlots,
                             [c](const TypedOperands& o, TypedResult* r) { return ComputeMul(o, c, r); });
}

// ---- neg ---------------------------------------------------------------------

constexpr const char* kNegStringText = "DoNeg :: Execution Engine - Cannot operate on string type";
constexpr uint64_t kSignBit = 0x8000000000000000ull;

// Flipping the bit instead of computing 0 - d turns 0.0 into -0.0, and changes only the sign of a
// NaN, leaving its other bits alone.
double Negated(double d) { return std::bit_cast<double>(std::bit_cast<uint64_t>(d) ^ kSignBit); }

// Reads a string operand as a number for neg; false (after the raise) when
// the text does not read while errors are suppressed.
bool NegStringNumber(const StringRecord* record, VMExecContext* c, double* out)
{
    // The callee reports two bytes that neg has no use for; both pointers may name the same
    // variable because neither value is read.
    uint8_t ignored = 0;
    return VM_StringOperandToReal(VM_RecordText(record), out, &ignored, &ignored, 0, c, kNegStringText);
}

// Rewrites a 16-byte value in place, so sp does not move. Numeric kinds and strings return from
// inside the switch; only kinds that cannot be negated reach the code after it, each with its
// reason set.
[[gnu::noinline]] uint8_t* NegVariable(uint8_t* sp, VMExecContext* c)
{
    RValue v = VM_LoadValue(sp);
    const char* reason;
    switch (v.kind) {
    case VALUE_REAL:
    case VALUE_BOOL:  // keeps its kind: a bool true becomes a bool -1.0
        v.real = Negated(v.real);
        VM_StoreValue(sp, v);
        return sp;
    case VALUE_INT32:
        // INT32_MIN has no positive counterpart and wraps back to itself; the int64 case below
        // behaves the same way at its own minimum.
        v.i32 = WrapSub32(0, v.i32);
        VM_StoreValue(sp, v);
        return sp;
    case VALUE_INT64:
        v.i64 = WrapSub64(0, v.i64);
        VM_StoreValue(sp, v);
        return sp;
    case VALUE_STRING: {
        // The guard is set up while the slot still holds the string, before either store below
        // overwrites it. The text is read through v, a copy taken earlier.
        OperandRelease release(vm::kTypeVariable, sp);
        double d = 0;
        if (NegStringNumber(v.str, c, &d))
            VM_StoreReal(sp, -d);
        else
            VM_StoreUndefined(sp);
        return sp;
    }
    case VALUE_ARRAY: reason = "DoNeg :1: illegal array use"; break;
    case VALUE_PTR: reason = "DoNeg :1: illegal pointer use"; break;
    case VALUE_UNDEFINED: reason = "DoNeg :1: undefined value"; break;
    default: reason = "DoNeg :1: Malformed variable"; break;
    }
    // As in the string case, the guard precedes the overwrite. The undefined value gives the slot
    // a valid content for the case where VM_Error returns because errors are suppressed.
    OperandRelease release(vm::kTypeVariable, sp);
    VM_Error(c, "%s", reason);
    VM_StoreUndefined(sp);
    return sp;
}

// A raw string becomes a 16-byte real ending where the item ended.
[[gnu::noinline]] uint8_t* NegString(uint8_t* sp, VMExecContext* c)
{
    // The 4-byte handle grows into a 16-byte value, hence 12 more bytes. With the handle at 100 to
    // 104, the result lies at 88 to 104.
    sp = VM_EnsureRoom(c, sp, 12);
    OperandRelease release(vm::kTypeString, sp);
    double d = 0;
    if (NegStringNumber(StringHandle_Get(VM_Load<uint32_t>(sp)), c, &d))
        VM_StoreReal(sp - 12, -d);
    else
        VM_StoreUndefined(sp - 12);
    return sp - 12;
}

// Form 1 unary minus, form 2 unary plus.
[[gnu::noinline]] uint8_t* NegObjectModel(uint32_t word, uint8_t* sp, VMExecContext* c, bool plus)
{
    sp = VM_EnsureRoom(c, sp, 16);
    HeldValue operand;
    // The returned end is the position just past the operand; the result is later placed so that
    // it finishes there.
    uint8_t* end = StackItemToValue(&operand.v, vm::FirstType(word), sp);
    if (operand.Unset())
        return ThrowReferenceError(plus ? "could not find lhs variable in unary - #2"
                                             : "could not find lhs variable in unary-"),
               end;
    // Unary plus consists of this conversion alone, so both forms go through it, and a failure
    // pushes nothing.
    double x = 0;
    if (!VM_ConvertOperand(VM_ToNumber, operand.v, "Unary - could not convert expr to a number", &x)) return end;
    // Minus replaces a NaN by one fixed bit pattern, unlike Negated, which would flip its sign
    // bit. Plus leaves the number as converted.
    if (!plus) x = std::isnan(x) ? std::bit_cast<double>(kUndefinedNaNBits) : -x;
    return VM_PushRealEndingAt(end, x);
}

}  // namespace

// The form is tested first because the type checks further down apply only to the typed form. The
// return value is the new stack top in each branch.
uint8_t* DoAdd(uint32_t word, uint8_t* sp, const uint8_t*, VMExecContext* c)
{
    const uint8_t form = vm::Form(word);
    if (form == 1) [[unlikely]]
        return AddObjectModel(word, sp, c);
    // Both sides go through VM_ToNumber, so this form never concatenates, even for two strings.
    if (form == 2) [[unlikely]]
        return VM_RunObjectBinary(word, sp, c, kAddNumericTexts, VM_ToNumber, VM_ToNumber,
                                  [](double l, double r) { return l + r; });
    double l, r;
    uint8_t* slot;
    bool value;
    // The four outputs are meaningful only when this returns true. The slot is where the result
    // goes and also the new stack top.
    if (VM_RealPair(word, sp, &l, &r, &slot, &value)) {
        VM_StoreRealSlot(slot, value, l + r);
        return slot;
    }
    // Bits 16 to 23 of the word hold both operand types, one per hex digit; 0x22 means two raw
    // int32s.
    if (((word >> 16) & 0xFF) == 0x22) {
        // The right operand is on top at sp and the left one lies at sp + 4. The result replaces
        // the left one, which pops 4 bytes.
        VM_Store<int32_t>(sp + 4, WrapAdd32(VM_Load<int32_t>(sp + 4), VM_Load<int32_t>(sp)));
        return sp + 4;
    }
    return AddTyped(word, sp, c);
}

uint8_t* DoSub(uint32_t word, uint8_t* sp, const uint8_t*, VMExecContext* c)
{
    if (vm::Form(word) == 1) [[unlikely]]
        return VM_RunObjectBinary(word, sp, c, kSubObjectTexts, VM_ToNumber, VM_ToNumber,
                                  [](double l, double r) { return l - r; });
    double l, r;
    uint8_t* slot;
    bool value;
    if (VM_RealPair(word, sp, &l, &r, &slot, &value)) {
        VM_StoreRealSlot(slot, value, l - r);
        return slot;
    }
    if (((word >> 16) & 0xFF) == 0x22) {
        // For 7 - 5 the stack holds 5 at sp and 7 at sp + 4; swapping the two loads would negate
        // the result.
        VM_Store<int32_t>(sp + 4, WrapSub32(VM_Load<int32_t>(sp + 4), VM_Load<int32_t>(sp)));
        return sp + 4;
    }
    return SubTyped(word, sp, c);
}

uint8_t* DoMul(uint32_t word, uint8_t* sp, const uint8_t*, VMExecContext* c)
{
    // Both operands become numbers in this form, so string repetition is found only on the
    // MulTyped path.
    if (vm::Form(word) == 1) [[unlikely]]
        return VM_RunObjectBinary(word, sp, c, kMulObjectTexts, VM_ToNumber, VM_ToNumber,
                                  [](double l, double r) { return l * r; });
    double l, r;
    uint8_t* slot;
    bool value;
    if (VM_RealPair(word, sp, &l, &r, &slot, &value)) {
        VM_StoreRealSlot(slot, value, l * r);
        return slot;
    }
    if (((word >> 16) & 0xFF) == 0x22) {
        VM_Store<int32_t>(sp + 4, WrapMul32(VM_Load<int32_t>(sp + 4), VM_Load<int32_t>(sp)));
        return sp + 4;
    }
    return MulTyped(word, sp, c);
}

uint8_t* DoNeg(uint32_t word, uint8_t* sp, const uint8_t*, VMExecContext* c)
{
    const uint8_t form = vm::Form(word);
    if (form == 1 || form == 2) [[unlikely]]
        return NegObjectModel(word, sp, c, form == 2);
    // Raw numbers are negated in place and keep their type and size. Only a string changes size,
    // so NegString returns a different sp.
    switch (vm::FirstType(word)) {
    case vm::kTypeDouble: VM_Store<uint64_t>(sp, VM_Load<uint64_t>(sp) ^ kSignBit); return sp;
    case vm::kTypeFloat: VM_Store<uint32_t>(sp, VM_Load<uint32_t>(sp) ^ 0x80000000u); return sp;
    // A raw bool is negated as its 4-byte word: 1 becomes -1.
    case vm::kTypeInt32:
    case vm::kTypeBool: VM_Store<int32_t>(sp, WrapSub32(0, VM_Load<int32_t>(sp))); return sp;
    case vm::kTypeInt64: VM_Store<int64_t>(sp, WrapSub64(0, VM_Load<int64_t>(sp))); return sp;
    case vm::kTypeVariable: return NegVariable(sp, c);
    case vm::kTypeString: return NegString(sp, c);
    // Types without a case are left on the stack unchanged, with no error.
    default: return sp;
    }
}
