// What the value opcodes (add, sub, mul, div, rem, mod, the bitwise family,
// neg and not) share: which stack item is which operand, how a variable or a
// string operand becomes a working type, where the result slot goes, the
// number truncations, who releases what, and how failures are reported.
//
// Typed forms keep two copies of the type byte (second type << 4 | first
// type): the declared byte sizes the result slot through the handler's byte
// table, the working byte selects the computation. A raw string read as a
// number changes both (its slot is sized as a double's); a variable changes
// only the working byte, so a variable operand always gives a 16-byte slot.
// The slot ends where the operands ended; it overlaps them, so every operand
// is read into a TypedOperands before the slot is written.
//
// Ownership: a string item or a variable holding a reference owns one count.
// An OperandRelease captures what the operands own when a handler starts and
// releases it when the handler leaves, after the result is written. When an
// error leaves the handler by an exception it releases them too and marks
// the consumed stack items empty, so nothing leaks past a try record that
// resumes above them and nothing is released twice.
//
// The inline readers below cover the hot typed pairs (raw doubles and int32s,
// variables holding reals); everything else goes through the named slow paths.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

#include "core/value.h"
#include "vm/interpreter.h"
#include "vm/value_slots.h"
#include "objmodel/exceptions.h"
#include "vm/value_conversions.h"
#include "vm/vm_error.h"

// ---- number conversions ------------------------------------------------------

// TruncateToInt32/64 live with the value conversions.

// ---- typed operands ----------------------------------------------------------

// One operand read from the stack, by its working type nibble: 0 d, 1 f,
// 2 i (also the bool word, 4), 3 l, 6 s (the record, not owned here).
union TypedValue {
    double d;
    float f;
    int32_t i;
    int64_t l;
    StringRecord* s;
};

struct TypedOperands {
    uint8_t declared;  // sizes the slot
    uint8_t working;   // selects the computation
    bool failed;       // an operand error was raised while errors are suppressed
    int32_t consumed;  // bytes of both operands
    TypedValue right;  // the top operand (first data type)
    TypedValue left;   // the operand pushed first (second data type)
};

// Strings stay strings (add, mul) or are read as numbers (every other handler).
enum class StringOperand : uint8_t { Keep, AsReal };

// The texts of one typed handler. Reasons index: 0 array, 1 pointer,
// 2 undefined, 3 malformed.
struct TypedTexts {
    const char* top[4];
    const char* left[4];
    const char* stringTopVariable;  // a string variable on top read as a number
    const char* string;             // every other string read as a number
    const char* unsupported;        // a working byte the computation does not list
};

// The four operand texts of one side by the common rule:
// VM_SIDE_TEXTS("DoSub", " :1: ") gives "DoSub :1: illegal array use" ...
#define VM_SIDE_TEXTS(handler, side)                                                    \
    {                                                                                   \
        handler side "illegal array use", handler side "illegal pointer use",          \
            handler side "undefined value", handler side "Malformed variable"          \
    }

// Reads both operands of a two-operand typed form (top first), resolving
// variables and, by `strings`, string operands. Errors are raised with
// VM_Error; when they are suppressed, `failed` is set and the unresolved
// nibble stays in the working byte.
void VM_ResolveTypedOperands(uint32_t word, const uint8_t* sp, VMExecContext* c, const TypedTexts& texts,
                             StringOperand strings, TypedOperands* out);

// The result of a typed computation, with its kind (0 real, 1 string, 7 int32,
// 10 int64, 13 bool: d is 1.0 or 0.0).
struct TypedResult {
    uint32_t kind;
    TypedValue v;
};
inline TypedResult RealResult(double d) { return {VALUE_REAL, {.d = d}}; }
inline TypedResult Int32Result(int32_t i) { return {VALUE_INT32, {.i = i}}; }
inline TypedResult Int64Result(int64_t l) { return {VALUE_INT64, {.l = l}}; }
inline TypedResult BoolResult(bool b) { return {VALUE_BOOL, {.d = b ? 1.0 : 0.0}}; }

// Writes the result into a slot of the given size: a 16-byte value with its
// kind, the 8 payload bytes, or the 4-byte word (a string becomes a handle).
// A string result without a slot is released.
void VM_WriteTypedResult(uint8_t* slot, int32_t size, const TypedResult& result);
// The slot of a handler that raised an error while errors are suppressed:
// zero bytes, or an undefined value, so that later pops release nothing.
void VM_WriteEmptySlot(uint8_t* slot, int32_t size);

// Releases, when the handler leaves, what the operands of a word own.
class OperandRelease {
public:
    // Two operands (first and second data type) at sp.
    OperandRelease(uint32_t word, uint8_t* sp);
    // One operand of the given type at p.
    OperandRelease(uint8_t type, uint8_t* p);
    ~OperandRelease();
    OperandRelease(const OperandRelease&) = delete;
    OperandRelease& operator=(const OperandRelease&) = delete;

private:
    struct Item {
        uint8_t* at = nullptr;
        uint8_t type = 0;  // 5 variable, 6 string; 0 nothing owned
        uint32_t handle = 0;
        RValue value{};
    };
    void Capture(Item* item, uint8_t type, uint8_t* p);
    Item items_[2];
    int exceptions_;
};

// `VM_StringOperandToReal`: reads the text as a number (the longest readable
// prefix after white space: decimal, 0x hexadecimal, infinity or NaN words).
// On success stores it in *scratch, writes newByte into *working and *second
// and returns true. A text that does not read raises "unable to convert
// string \"%s\" to float"; when errors are suppressed *scratch becomes 0.0,
// the handler's message is raised with VM_Error and false comes back with the
// bytes unchanged.
bool VM_StringOperandToReal(const char* text, double* scratch, uint8_t* working, uint8_t* second, uint8_t newByte,
                            VMExecContext* c, const char* message);

// The slot position of a result of `slot` bytes that ends where `consumed`
// bytes of operands at sp ended.
inline uint8_t* VM_ResultSlot(uint8_t* sp, int32_t consumed, int32_t slot) { return sp + consumed - slot; }

// ---- inline fast pair: raw doubles and int32s, variables holding reals ----

// For the declared bytes 0x00, 0x02, 0x20 (an 8-byte slot) and 0x55, 0x52,
// 0x25, 0x50, 0x05 whose variables hold plain reals (a 16-byte real slot):
// reads both operands as doubles and gives the slot position and whether the
// slot is a value. Other bytes and kinds give false and read nothing useful.
inline bool VM_RealPair(uint32_t word, uint8_t* sp, double* l, double* r, uint8_t** slot, bool* value)
{
    auto kindAt = [](const uint8_t* v) { return VM_Load<uint32_t>(v + 12); };
    switch ((word >> 16) & 0xFF) {
    case 0x00:
        *r = VM_Load<double>(sp);
        *l = VM_Load<double>(sp + 8);
        *slot = sp + 8;
        *value = false;
        return true;
    case 0x02:
        *r = VM_Load<int32_t>(sp);
        *l = VM_Load<double>(sp + 4);
        *slot = sp + 4;
        *value = false;
        return true;
    case 0x20:
        *r = VM_Load<double>(sp);
        *l = VM_Load<int32_t>(sp + 8);
        *slot = sp + 4;
        *value = false;
        return true;
    case 0x55:
        if ((kindAt(sp) | kindAt(sp + 16)) != VALUE_REAL) return false;
        *r = VM_Load<double>(sp);
        *l = VM_Load<double>(sp + 16);
        *slot = sp + 16;
        *value = true;
        return true;
    case 0x52:
        if (kindAt(sp + 4) != VALUE_REAL) return false;
        *r = VM_Load<int32_t>(sp);
        *l = VM_Load<double>(sp + 4);
        *slot = sp + 4;
        *value = true;
        return true;
    case 0x25:
        if (kindAt(sp) != VALUE_REAL) return false;
        *r = VM_Load<double>(sp);
        *l = VM_Load<int32_t>(sp + 16);
        *slot = sp + 4;
        *value = true;
        return true;
    case 0x50:
        if (kindAt(sp + 8) != VALUE_REAL) return false;
        *r = VM_Load<double>(sp);
        *l = VM_Load<double>(sp + 8);
        *slot = sp + 8;
        *value = true;
        return true;
    case 0x05:
        if (kindAt(sp) != VALUE_REAL) return false;
        *r = VM_Load<double>(sp);
        *l = VM_Load<double>(sp + 16);
        *slot = sp + 8;
        *value = true;
        return true;
    default:
        return false;
    }
}

inline void VM_StoreRealSlot(uint8_t* slot, bool value, double d)
{
    if (value)
        VM_StoreReal(slot, d);
    else
        VM_Store<double>(slot, d);
}

// ---- object-model forms ------------------------------------------------------

// `StackItemToValue`: reads one stack item as a value and returns the
// position after it. int32, int64, float and double items become reals; a
// bool item a bool (1.0 or 0.0); a variable item is moved whole and a string
// item becomes a string value, both handing their reference to out (the
// stack item is left empty). Type 9 gives undefined and consumes nothing;
// types 7, 8 and 10 to 15 leave out as preset and consume nothing.
uint8_t* StackItemToValue(RValue* out, uint8_t type, uint8_t* p);

// A value that releases what it holds when it goes out of scope; starts unset.
struct HeldValue : OwnedValue {
    bool Unset() const { return Absent(); }
};

// Reads the right then the left operand of a two-operand object-model form;
// returns the position past both.
uint8_t* VM_ReadObjectOperands(uint32_t word, uint8_t* sp, HeldValue* right, HeldValue* left);

// The numeric payload of a conversion result (a real or an int64).
double VM_NumberOf(const RValue& v);

// Writes a real value whose 16 bytes end at end; returns its position.
inline uint8_t* VM_PushRealEndingAt(uint8_t* end, double d)
{
    VM_StoreReal(end - 16, d);
    return end - 16;
}

// The typed form of a two-operand handler: resolve, place the slot by the
// declared byte, compute by the working byte, write, release. `compute`
// (const TypedOperands&, TypedResult*) returns false for a working byte its
// table does not list, which raises texts.unsupported.
template <typename Compute>
uint8_t* VM_RunTypedBinary(uint32_t word, uint8_t* sp, VMExecContext* c, const TypedTexts& texts,
                           StringOperand strings, const SlotTable& slots, Compute&& compute)
{
    OperandRelease release(word, sp);
    TypedOperands ops;
    VM_ResolveTypedOperands(word, sp, c, texts, strings, &ops);
    const int32_t size = slots[ops.declared];
    uint8_t* slot = VM_ResultSlot(sp, ops.consumed, size);
    TypedResult result;
    if (!ops.failed && compute(ops, &result)) {
        VM_WriteTypedResult(slot, size, result);
    } else {
        if (!ops.failed) VM_Error(c, "%s", texts.unsupported);
        VM_WriteEmptySlot(slot, size);
    }
    return slot;
}

// Texts of a two-operand object-model form: the ReferenceErrors of an unset
// left and right operand and the TypeErrors of a failed conversion.
struct ObjectTexts {
    const char* leftUnset;
    const char* rightUnset;
    const char* leftType;
    const char* rightType;
};
using ValueConversion = int (*)(RValue* out, const RValue& value);
// JS_ToNumber without int64 results.
int VM_ToNumber(RValue* out, const RValue& value);

// Converts one operand; false when the handler must end with nothing pushed
// (code 1 raised the TypeError, code 2 an exception is unwinding).
bool VM_ConvertOperand(ValueConversion conversion, const RValue& value, const char* typeError, double* out);

// The object-model form of a two-operand handler: reads the right then the
// left operand, raises the ReferenceError of an unset one, converts left then
// right, and writes the real op(left, right) as a 16-byte value ending where
// the operands ended. Returns past the operands, with nothing pushed, when a
// step fails.
template <typename Op>
uint8_t* VM_RunObjectBinary(uint32_t word, uint8_t* sp, VMExecContext* c, const ObjectTexts& texts,
                            ValueConversion leftConversion, ValueConversion rightConversion, Op&& op)
{
    sp = VM_EnsureRoom(c, sp, 16);
    HeldValue right, left;
    uint8_t* end = VM_ReadObjectOperands(word, sp, &right, &left);
    if (left.Unset()) return ThrowReferenceError(texts.leftUnset), end;
    if (right.Unset()) return ThrowReferenceError(texts.rightUnset), end;
    double l = 0, r = 0;
    if (!VM_ConvertOperand(leftConversion, left.v, texts.leftType, &l)) return end;
    if (!VM_ConvertOperand(rightConversion, right.v, texts.rightType, &r)) return end;
    return VM_PushRealEndingAt(end, op(l, r));
}

// Concatenation of two records' texts into a new record (count 1); a null
// record counts as empty. A result longer than a record can hold raises
// "<handler> :: string too long".
StringRecord* VM_ConcatRecords(const StringRecord* left, const StringRecord* right, VMExecContext* c,
                               const char* handler);
