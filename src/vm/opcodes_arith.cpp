// Arithmetic opcodes, minimal: the typed forms of add and sub over double,
// int32 and variable operands holding a real, bool or int32, with the result
// slot and kind of the typed tables; and conv of an int32 to a variable.
// Strings, int64, floats, the object-model forms and the remaining value
// opcodes raise "opcode not supported yet" until the arithmetic work
// completes this file.
#include <cstring>

#include "core/value.h"
#include "vm/interpreter.h"
#include "vm/opcode_handlers.h"
#include "vm/opcodes.h"
#include "vm/string_handles.h"
#include "vm/vm_error.h"

namespace {

enum class Resolved { Ok, Unsupported, Failed };

// Working type of a typed operand: 0 double, 2 int32; *d or *i receive it.
Resolved ResolveNumber(VMExecContext* c, const char* handler, const char* side, uint8_t type, const uint8_t* p,
                       uint8_t* working, double* d, int32_t* i)
{
    switch (type) {
    case vm::kTypeDouble:
        *working = 0;
        *d = VM_Load<double>(p);
        return Resolved::Ok;
    case vm::kTypeInt32:
        *working = 2;
        *i = VM_Load<int32_t>(p);
        return Resolved::Ok;
    case vm::kTypeVariable: {
        const RValue v = VM_LoadValue(p);
        switch (v.kind) {  // the whole word: flag bits in the top byte make it malformed
        case VALUE_REAL:
        case VALUE_BOOL:
            *working = 0;
            *d = v.real;
            return Resolved::Ok;
        case VALUE_INT32:
            *working = 2;
            *i = v.i32;
            return Resolved::Ok;
        case VALUE_ARRAY:
            VM_Error(c, "%s%sillegal array use", handler, side);
            return Resolved::Failed;
        case VALUE_PTR:
            VM_Error(c, "%s%sillegal pointer use", handler, side);
            return Resolved::Failed;
        case VALUE_UNDEFINED:
            VM_Error(c, "%s%sundefined value", handler, side);
            return Resolved::Failed;
        case VALUE_STRING:
        case VALUE_INT64:
            return Resolved::Unsupported;
        default:
            VM_Error(c, "%s%sMalformed variable", handler, side);
            return Resolved::Failed;
        }
    }
    default:
        return Resolved::Unsupported;
    }
}

int32_t ItemSize(uint8_t type)
{
    return type == vm::kTypeVariable ? 16 : (type == vm::kTypeDouble ? 8 : 4);
}

template <bool kAdd>
uint8_t* AddSub(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecContext* c)
{
    const char* name = kAdd ? "DoAdd" : "DoSub";
    const uint8_t form = vm::Form(word);
    const uint8_t t1 = vm::FirstType(word), t2 = vm::SecondType(word);
    const bool typesOk = (t1 == 0 || t1 == 2 || t1 == 5) && (t2 == 0 || t2 == 2 || t2 == 5);
    if (form == 1 || (kAdd && form == 2) || !typesOk) return VM_NotSupportedYet(word, sp, operand, c);

    uint8_t wr = 0, wl = 0;
    double dr = 0, dl = 0;
    int32_t ir = 0, il = 0;
    const int32_t sizeR = ItemSize(t1), sizeL = ItemSize(t2);
    Resolved r = ResolveNumber(c, name, " :1: ", t1, sp, &wr, &dr, &ir);
    if (r == Resolved::Unsupported) return VM_NotSupportedYet(word, sp, operand, c);
    Resolved l = r == Resolved::Ok ? ResolveNumber(c, name, " :2: ", t2, sp + sizeR, &wl, &dl, &il) : r;
    if (l == Resolved::Unsupported) return VM_NotSupportedYet(word, sp, operand, c);

    // Slot by the declared byte: a variable operand gives a 16-byte value,
    // int32 with int32 a 4-byte item, any double an 8-byte item.
    const int32_t slot = (t1 == 5 || t2 == 5) ? 16 : (t1 == 2 && t2 == 2 ? 4 : 8);
    uint8_t* out = sp + sizeR + sizeL - slot;
    if (out < sp) out = VM_EnsureRoom(c, sp, slot - sizeR - sizeL) + sizeR + sizeL - slot;
    if (r != Resolved::Ok || l != Resolved::Ok) return out;  // errors suppressed: no defined result

    if (wl == 2 && wr == 2) {
        const int32_t v = static_cast<int32_t>(kAdd ? static_cast<uint32_t>(il) + static_cast<uint32_t>(ir)
                                                    : static_cast<uint32_t>(il) - static_cast<uint32_t>(ir));
        if (slot == 16) {
            RValue rv{};
            rv.i32 = v;
            rv.kind = VALUE_INT32;
            VM_StoreValue(out, rv);
        } else {
            VM_Store<int32_t>(out, v);
        }
        return out;
    }
    const double left = wl == 2 ? static_cast<double>(il) : dl;
    const double right = wr == 2 ? static_cast<double>(ir) : dr;
    const double v = kAdd ? left + right : left - right;
    if (slot == 16)
        VM_StoreReal(out, v);
    else if (slot == 8)
        VM_Store<double>(out, v);
    else
        VM_Store<int32_t>(out, static_cast<int32_t>(v));  // not reached: 4-byte slots are int32 only
    return out;
}

}  // namespace

uint8_t* DoAdd(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecContext* c)
{
    return AddSub<true>(word, sp, operand, c);
}

uint8_t* DoSub(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecContext* c)
{
    return AddSub<false>(word, sp, operand, c);
}

// Minimal: multiplication and negation come with the arithmetic opcodes.
uint8_t* DoMul(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecContext* c)
{
    return VM_NotSupportedYet(word, sp, operand, c);
}

uint8_t* DoNeg(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecContext* c)
{
    return VM_NotSupportedYet(word, sp, operand, c);
}
