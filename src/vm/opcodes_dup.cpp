// The dup opcode, minimal: the duplicate mode (bit 15 clear) for typed items,
// variables and strings. The swap mode raises "opcode not supported yet"
// until the duplicate-and-swap work completes this file.
#include <cstring>

#include "core/string_record.h"
#include "core/value.h"
#include "vm/interpreter.h"
#include "vm/opcode_handlers.h"
#include "vm/opcodes.h"
#include "vm/string_handles.h"
#include "vm/vm_error.h"

uint8_t* DoDup(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecContext* c)
{
    const uint16_t imm = static_cast<uint16_t>(vm::Immediate(word));
    if (imm & 0x8000) return VM_NotSupportedYet(word, sp, operand, c);
    const uint32_t type = (word >> 16) & 0xFF;
    int32_t size;
    switch (type) {
    case 0: case 3: size = 8; break;
    case 1: case 2: case 4: case 6: size = 4; break;
    case 5: size = 16; break;
    default: return sp;
    }
    const int32_t n = (imm & 0x7FFF) + 1;
    const int32_t bytes = n * size;
    const int32_t distance = VM_StackDistance(c, sp);
    if (distance < bytes) {
        VM_Error(c, "dup :: not enough items on the stack");
        return sp;
    }
    sp = VM_EnsureRoom(c, sp, bytes);
    uint8_t* to = sp - bytes;
    std::memcpy(to, sp, static_cast<size_t>(bytes));
    if (type == 5) {
        for (int32_t i = 0; i < n; ++i) {
            RValue v = VM_LoadValue(to + 16 * i);
            if ((kSlowPathKindBits >> (v.kind & 31)) & 1) {
                RValue src = v;
                CopyValueReferences(&v, &src);
                VM_StoreValue(to + 16 * i, v);
            }
        }
    } else if (type == 6) {
        for (int32_t i = 0; i < n; ++i) {
            StringRecord* record = StringHandle_Get(VM_Load<uint32_t>(to + 4 * i));
            if (record) StringRecord_AddRef(record);
            VM_Store<uint32_t>(to + 4 * i, StringHandle_New(record));
        }
    }
    return to;
}
