#include <cstring>

#include "core/value.h"
#include "vm/interpreter.h"
#include "vm/opcode_handlers.h"
#include "vm/opcodes.h"
#include "vm/string_handles.h"
#include "vm/vm_error.h"

// Minimal conv: int32, double, bool and string items to a variable.
uint8_t* DoConv(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecContext* c)
{
    if (vm::SecondType(word) != vm::kTypeVariable || vm::Form(word) != 0)
        return VM_NotSupportedYet(word, sp, operand, c);
    RValue v{};
    int32_t size = 0;
    switch (vm::FirstType(word)) {
    case vm::kTypeInt32: return DoConvIntToVar(word, sp, operand, c);
    case vm::kTypeDouble:
        v.real = VM_Load<double>(sp);
        v.kind = VALUE_REAL;
        size = 8;
        break;
    case vm::kTypeBool:
        v.real = VM_Load<int32_t>(sp) != 0 ? 1.0 : 0.0;
        v.kind = VALUE_BOOL;
        size = 4;
        break;
    case vm::kTypeString:
        v.str = StringHandle_Take(VM_Load<uint32_t>(sp));
        v.kind = VALUE_STRING;
        size = 4;
        break;
    case vm::kTypeVariable:
        return sp;
    default:
        return VM_NotSupportedYet(word, sp, operand, c);
    }
    sp = VM_EnsureRoom(c, sp, 16 - size);
    sp -= 16 - size;
    VM_StoreValue(sp, v);
    return sp;
}
