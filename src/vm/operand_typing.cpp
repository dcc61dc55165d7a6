/*
 * Turns the typed operands of a two-operand instruction into C++ values, and writes results back
 * into stack slots of the declared size. The word's type nibbles drive everything: the first type
 * is the top item (right operand), and the second lies directly above it in memory (left operand).
 * Arithmetic goes through VM_ResolveTypedOperands, which reads without taking ownership, so
 * OperandRelease captures the strings and values to release at scope end. The object-model forms
 * instead move items out of the stack and empty their slots. Errors may return when suppressed, so
 * failure is also reported through flags, false or null.
 */
#include "vm/operand_typing.h"

#include <cstring>
#include <exception>

#include "objmodel/primitive_conversions.h"
#include "vm/opcodes.h"
#include "vm/runtime_error.h"
#include "vm/string_handles.h"
#include "vm/string_values.h"
#include "vm/vm_error.h"

namespace {

// Stack bytes of a typed operand; types without an item take none.
int32_t OperandBytes(uint8_t type)
{
    // These sizes locate the second operand, so they must agree with the advances in
    // StackItemToValue.
    switch (type) {
    case vm::kTypeDouble:
    case vm::kTypeInt64: return 8;
    case vm::kTypeFloat:
    case vm::kTypeInt32:
    case vm::kTypeBool:
    case vm::kTypeString: return 4;
    case vm::kTypeVariable: return 16;
    default: return 0;
    }
}

// Resolves the operand at p whose nibble sits at `shift` (0 top, 4 left).
void ResolveOne(uint8_t type, const uint8_t* p, int shift, VMExecContext* c, const TypedTexts& texts,
                StringOperand strings, TypedValue* v, TypedOperands* ops)
{
    const bool top = shift == 0;
    // Clearing the nibble is how an operand is marked as a real. With shift 4, a working byte of
    // 0x52 becomes 0x02: the left type is reset and the top one kept.
    const uint8_t cleared = static_cast<uint8_t>(ops->working & ~(0xF << shift));
    switch (type) {
    case vm::kTypeDouble: v->d = VM_Load<double>(p); return;
    case vm::kTypeInt64: v->l = VM_Load<int64_t>(p); return;
    case vm::kTypeFloat: v->f = VM_Load<float>(p); return;
    case vm::kTypeInt32:
    case vm::kTypeBool: v->i = VM_Load<int32_t>(p); return;
    case vm::kTypeString: {
        StringRecord* record = StringHandle_Get(VM_Load<uint32_t>(p));
        if (strings == StringOperand::Keep) {
            v->s = record;
            return;
        }
        // The slot is sized as if a double had been pushed in the string's
        // place: only this operand's nibble of the declared byte changes.
        uint8_t unused;
        if (VM_StringOperandToReal(VM_RecordText(record), &v->d, &ops->working, &unused, cleared, c, texts.string))
            ops->declared = static_cast<uint8_t>(ops->declared & ~(0xF << shift));
        else
            ops->failed = true;
        return;
    }
    case vm::kTypeVariable: {
        const RValue value = VM_LoadValue(p);
        // Entry order is fixed by the switch below: 0 array, 1 pointer, 2 undefined, 3 any other
        // kind.
        const char* const* reasons = top ? texts.top : texts.left;
        const char* reason;
        switch (value.kind) {  // the whole word: flag bits in the top byte make it malformed
        case VALUE_REAL:
        case VALUE_BOOL:
            v->d = value.real;
            ops->working = cleared;
            return;
        case VALUE_INT32:
            v->i = value.i32;
            ops->working = static_cast<uint8_t>(cleared | (vm::kTypeInt32 << shift));
            return;
        case VALUE_INT64:
            v->l = value.i64;
            ops->working = static_cast<uint8_t>(cleared | (vm::kTypeInt64 << shift));
            return;
        case VALUE_STRING:
            // The working nibble now says string while the declared one still says variable, so
            // the operation follows the content and the declared type is not lost.
            if (strings == StringOperand::Keep) {
                v->s = value.str;
                ops->working = static_cast<uint8_t>(cleared | (vm::kTypeString << shift));
                return;
            }
            // Working is passed for both output bytes, so declared stays as it was, unlike for an
            // operand whose static type is string.
            if (!VM_StringOperandToReal(VM_RecordText(value.str), &v->d, &ops->working, &ops->working, cleared, c,
                                        top ? texts.stringTopVariable : texts.string))
                ops->failed = true;
            return;
        case VALUE_ARRAY: reason = reasons[0]; break;
        case VALUE_PTR: reason = reasons[1]; break;
        case VALUE_UNDEFINED: reason = reasons[2]; break;
        default: reason = reasons[3]; break;
        }
        VM_Error(c, "%s", reason);
        ops->failed = true;
        return;
    }
    default:
        return;  // no item: the pair stays unsupported
    }
}

}  // namespace

// Two type bytes come out. Working follows the values actually found, for choosing the operation;
// declared follows the instruction and changes only when a string-typed item is converted to a
// real.
void VM_ResolveTypedOperands(uint32_t word, const uint8_t* sp, VMExecContext* c, const TypedTexts& texts,
                             StringOperand strings, TypedOperands* out)
{
    const uint8_t t1 = vm::FirstType(word), t2 = vm::SecondType(word);
    const int32_t topBytes = OperandBytes(t1);
    out->declared = out->working = static_cast<uint8_t>((word >> 16) & 0xFF);
    out->failed = false;
    // A double on top of a variable gives 8 + 16 = 24 bytes.
    out->consumed = topBytes + OperandBytes(t2);
    // An operand with no item, or one not reached after a failure, stays zero instead of
    // indeterminate.
    out->right.l = 0;
    out->left.l = 0;
    ResolveOne(t1, sp, 0, c, texts, strings, &out->right, out);
    // Stopping here keeps a bad left operand from raising a second error when errors are
    // suppressed.
    if (out->failed) return;
    ResolveOne(t2, sp + topBytes, 4, c, texts, strings, &out->left, out);
}

// The two type bytes are written only on success. On failure scratch is 0.0 and the bytes keep
// their old value, so the caller must test the result.
bool VM_StringOperandToReal(const char* text, double* scratch, uint8_t* working, uint8_t* second, uint8_t newByte,
                            VMExecContext* c, const char* message)
{
    bool failed = false;
    const double d = StringToReal(text, true, &failed);  // raises unless errors are suppressed
    if (failed) {
        *scratch = 0.0;
        VM_Error(c, "%s", message);
        return false;
    }
    *scratch = d;
    *working = newByte;
    *second = newByte;
    return true;
}

void VM_WriteTypedResult(uint8_t* slot, int32_t size, const TypedResult& r)
{
    switch (size) {
    case 16: {
        RValue v;
        // Clears the whole payload first, because an int32 result fills only half of it.
        v.i64 = 0;
        switch (r.kind) {
        case VALUE_INT32: v.i32 = r.v.i; break;
        case VALUE_INT64: v.i64 = r.v.l; break;
        case VALUE_STRING: v.str = r.v.s; break;
        default: v.real = r.v.d; break;
        }
        v.flags = 0;
        v.kind = r.kind;
        VM_StoreValue(slot, v);
        return;
    }
    case 8:
        if (r.kind == VALUE_INT64)
            VM_Store<int64_t>(slot, r.v.l);
        else if (r.kind == VALUE_INT32)
            VM_Store<int64_t>(slot, r.v.i);
        else
            VM_Store<double>(slot, r.v.d);
        return;
    case 4:
        switch (r.kind) {
        case VALUE_INT32: VM_Store<int32_t>(slot, r.v.i); return;
        // Compares with zero rather than truncating, so 0.5 is stored as 1.
        case VALUE_BOOL: VM_Store<int32_t>(slot, r.v.d != 0.0 ? 1 : 0); return;
        case VALUE_STRING: VM_Store<uint32_t>(slot, StringHandle_New(r.v.s)); return;
        // Keeps the low 32 bits: 0x100000005 is stored as 5.
        case VALUE_INT64: VM_Store<int32_t>(slot, static_cast<int32_t>(r.v.l)); return;
        default: VM_Store<int32_t>(slot, TruncateToInt32(r.v.d)); return;
        }
    default:
        // With no slot to take over the string, the result's reference has to be given up here.
        if (r.kind == VALUE_STRING && r.v.s) ReleaseStringRecord(r.v.s);
        return;
    }
}

// Gives a slot a valid value of its size when there is no result to store: undefined for a
// variable, zero bits otherwise.
void VM_WriteEmptySlot(uint8_t* slot, int32_t size)
{
    switch (size) {
    case 16: VM_StoreUndefined(slot); return;
    case 8: VM_Store<int64_t>(slot, 0); return;
    case 4: VM_Store<int32_t>(slot, 0); return;
    default: return;
    }
}

// ---- ownership ---------------------------------------------------------------

OperandRelease::OperandRelease(uint32_t word, uint8_t* sp) : exceptions_(std::uncaught_exceptions())
{
    const uint8_t t1 = vm::FirstType(word);
    Capture(&items_[0], t1, sp);
    Capture(&items_[1], vm::SecondType(word), sp + OperandBytes(t1));
}

OperandRelease::OperandRelease(uint8_t type, uint8_t* p) : exceptions_(std::uncaught_exceptions())
{
    Capture(&items_[0], type, p);
}

// Copies the handle or value out of the slot, so the handler may overwrite that slot with its
// result before the destructor releases the operand.
void OperandRelease::Capture(Item* item, uint8_t type, uint8_t* p)
{
    if (type == vm::kTypeString) {
        item->at = p;
        item->type = type;
        item->handle = VM_Load<uint32_t>(p);
    } else if (type == vm::kTypeVariable) {
        const RValue v = VM_LoadValue(p);
        // One bit per kind decides whether the value needs releasing; kind 6 tests bit 6. The mask
        // keeps the shift within 0 to 31 whatever the kind word holds.
        if ((kSlowPathKindBits >> (v.kind & 31)) & 1) {
            item->at = p;
            item->type = type;
            item->value = v;
        }
    }
}

OperandRelease::~OperandRelease()
{
    // Leaving by an error: the items stay behind on the stack, so they are
    // emptied as well as released.
    const bool unwinding = std::uncaught_exceptions() > exceptions_;
    for (Item& item : items_) {
        if (item.type == vm::kTypeString) {
            StringHandle_Release(item.handle);
            if (unwinding) VM_Store<uint32_t>(item.at, 0);
        } else if (item.type == vm::kTypeVariable) {
            ReleaseValue(&item.value);
            if (unwinding) VM_StoreUndefined(item.at);
        }
    }
}

// ---- object-model forms ------------------------------------------------------

uint8_t* StackItemToValue(RValue* out, uint8_t type, uint8_t* p)
{
    switch (type) {
    case vm::kTypeDouble:
        out->real = VM_Load<double>(p);
        out->kind = VALUE_REAL;
        return p + 8;
    case vm::kTypeFloat:
        out->real = VM_Load<float>(p);
        out->kind = VALUE_REAL;
        return p + 4;
    case vm::kTypeInt32:
        out->real = VM_Load<int32_t>(p);
        out->kind = VALUE_REAL;
        return p + 4;
    case vm::kTypeInt64:
        // Integers beyond 2^53 can lose precision: 9007199254740993 becomes 9007199254740992.
        out->real = static_cast<double>(VM_Load<int64_t>(p));
        out->kind = VALUE_REAL;
        return p + 8;
    case vm::kTypeBool:
        out->real = VM_Load<int32_t>(p) != 0 ? 1.0 : 0.0;
        out->kind = VALUE_BOOL;
        return p + 4;
    case vm::kTypeVariable:
        *out = VM_LoadValue(p);
        // The value now belongs to out; leaving it in the slot too would let stack cleanup release
        // it a second time.
        VM_StoreUndefined(p);
        return p + 16;
    case vm::kTypeString:
        out->str = StringHandle_Take(VM_Load<uint32_t>(p));
        out->kind = VALUE_STRING;
        VM_Store<uint32_t>(p, 0);
        return p + 4;
    case vm::kTypeNoneU:
        out->i64 = 0;
        out->flags = 0;
        out->kind = VALUE_UNDEFINED;
        return p;
    default:
        return p;
    }
}

uint8_t* VM_ReadObjectOperands(uint32_t word, uint8_t* sp, HeldValue* right, HeldValue* left)
{
    // The right operand must be read first, because its size determines where the left one starts.
    uint8_t* p = StackItemToValue(&right->v, vm::FirstType(word), sp);
    return StackItemToValue(&left->v, vm::SecondType(word), p);
}

// Expects a value that is already numeric: every kind except the two integer ones is read through
// the real field.
double VM_NumberOf(const RValue& v)
{
    switch (v.Kind()) {
    case VALUE_INT64: return static_cast<double>(v.i64);
    case VALUE_INT32: return v.i32;
    default: return v.real;
    }
}

int VM_ToNumber(RValue* out, const RValue& value) { return JS_ToNumber(out, value, false); }

// Writes out only when it returns true. A conversion that yields no value raises a type error with
// the caller's text; any other failure code returns false.
bool VM_ConvertOperand(ValueConversion conversion, const RValue& value, const char* typeError, double* out)
{
    HeldValue converted;
    const int code = conversion(&converted.v, value);
    if (code == kConvertNoValue) ThrowTypeError(typeError);
    if (code != kConvertOk) return false;
    *out = VM_NumberOf(converted.v);
    return true;
}


// Builds a new record and leaves both inputs untouched. A null record or one without text counts
// as empty; null is returned if the result is too long and the error is suppressed.
StringRecord* VM_ConcatRecords(const StringRecord* left, const StringRecord* right, VMExecContext* c,
                               const char* handler)
{
    const int64_t leftLength = left && left->text ? left->length : 0;
    const int64_t rightLength = right && right->text ? right->length : 0;
    // The sum is 64-bit, so it cannot wrap: 1500000000 + 1000000000 gives 2500000000, which
    // exceeds the limit of 2147483646 and is refused.
    if (leftLength + rightLength > INT32_MAX - 1) {
        VM_Error(c, "%s :: string too long", handler);
        return nullptr;
    }
    StringRecord* record = NewStringRecordOfLength(static_cast<int32_t>(leftLength + rightLength));
    // The length test also keeps a null record or null text from being dereferenced or passed to
    // memcpy.
    if (leftLength) std::memcpy(record->text, left->text, static_cast<size_t>(leftLength));
    if (rightLength) std::memcpy(record->text + leftLength, right->text, static_cast<size_t>(rightLength));
    return record;
}
