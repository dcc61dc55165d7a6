// The dup opcode: duplicate mode (bit 15 of the immediate clear) copies the
// n = bits 0-14 + 1 items from the stack pointer upward to the n slots below
// it; swap mode (bit 15 set) exchanges the top block of a units with the b
// units below it (a = bits 0-10, b = bits 11-14) in place.
//
// The data type is the whole byte of bits 16-23, so a second data type other
// than 0 makes the word do nothing. Typed items are copied as bytes in one
// block; a duplicated variable takes its own reference (through the
// interpreter's copy, which also passes the collector's write barrier); a
// duplicated raw string gets a new record with a copy of the text, since each
// string item owns its record. Swap mode moves bytes only: the references
// move with their items.
//
// Both modes refuse to read past the stack's end ("dup :: not enough items on
// the stack") rather than copy memory that holds no items.
#include <algorithm>
#include <cstring>

#include "core/string_record.h"
#include "core/value.h"
#include "vm/interpreter.h"
#include "vm/opcode_handlers.h"
#include "vm/opcodes.h"
#include "vm/runtime_error.h"
#include "vm/string_handles.h"
#include "vm/string_values.h"
#include "vm/vm_error.h"

namespace {

constexpr char kNotEnoughItems[] = "dup :: not enough items on the stack";

[[gnu::noinline]] uint8_t* Swap(VMExecContext* c, uint8_t* sp, uint32_t type, uint32_t imm)
{
    int32_t unit;
    switch (type) {
    case vm::kTypeInt32: unit = 4; break;
    case vm::kTypeVariable: unit = 16; break;
    case vm::kTypeDouble:
    case vm::kTypeFloat:
    case vm::kTypeInt64:
    case vm::kTypeBool:
    case vm::kTypeString:
        RaiseRuntimeError("Argument type %d currently unhandled by DoDup swap mode", static_cast<int>(type));
        return sp;
    default: return sp;
    }
    const int32_t a = static_cast<int32_t>(imm & 0x7FF) * unit;
    const int32_t b = static_cast<int32_t>((imm >> 11) & 0xF) * unit;
    if (a == 0 || b == 0) return sp;
    if (VM_StackDistance(c, sp) < a + b) {
        VM_Error(c, "%s", kNotEnoughItems);
        return sp;
    }
    std::rotate(sp, sp + a, sp + a + b);  // the block below comes to the top
    return sp;
}

void CopyVariables(uint8_t* to, int32_t n)
{
    for (int32_t k = 0; k < n; ++k) {
        uint8_t* p = to + 16 * k;
        RValue v = VM_LoadValue(p);
        if (!((kSlowPathKindBits >> (v.kind & 31)) & 1)) continue;
        const RValue source = v;
        VM_CopyValueReferences(&v, &source);
        VM_StoreValue(p, v);
    }
}

void CopyStrings(uint8_t* to, int32_t n)
{
    for (int32_t k = 0; k < n; ++k) {
        uint8_t* p = to + 4 * k;
        const StringRecord* record = StringHandle_Get(VM_Load<uint32_t>(p));
        VM_Store<uint32_t>(p, record ? StringHandle_New(NewStringRecordFromText(record->text)) : 0u);
    }
}

}  // namespace

uint8_t* DoDup(uint32_t word, uint8_t* sp, const uint8_t*, VMExecContext* c)
{
    const uint32_t imm = word & 0xFFFF;
    const uint32_t type = (word >> 16) & 0xFF;
    if (imm & 0x8000) return Swap(c, sp, type, imm);
    int32_t size;
    switch (type) {
    case vm::kTypeDouble:
    case vm::kTypeInt64: size = 8; break;
    case vm::kTypeFloat:
    case vm::kTypeInt32:
    case vm::kTypeBool:
    case vm::kTypeString: size = 4; break;
    case vm::kTypeVariable: size = 16; break;
    default: return sp;
    }
    const int32_t n = static_cast<int32_t>(imm) + 1;
    const int32_t bytes = n * size;
    if (VM_StackDistance(c, sp) < bytes) [[unlikely]] {
        VM_Error(c, "%s", kNotEnoughItems);
        return sp;
    }
    sp = VM_EnsureRoom(c, sp, bytes);
    uint8_t* to = sp - bytes;
    std::memcpy(to, sp, static_cast<size_t>(bytes));
    if (type == vm::kTypeVariable) {
        CopyVariables(to, n);
    } else if (type == vm::kTypeString) {
        CopyStrings(to, n);
    }
    return to;
}
