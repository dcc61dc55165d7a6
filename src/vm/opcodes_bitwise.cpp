#include "vm/opcode_handlers.h"

// Minimal: the bitwise and logical opcodes are not built yet.
uint8_t* DoAnd(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecContext* c)
{
    return VM_NotSupportedYet(word, sp, operand, c);
}

uint8_t* DoOr(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecContext* c)
{
    return VM_NotSupportedYet(word, sp, operand, c);
}

uint8_t* DoXor(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecContext* c)
{
    return VM_NotSupportedYet(word, sp, operand, c);
}

uint8_t* DoNot(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecContext* c)
{
    return VM_NotSupportedYet(word, sp, operand, c);
}

uint8_t* DoShl(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecContext* c)
{
    return VM_NotSupportedYet(word, sp, operand, c);
}

uint8_t* DoShr(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecContext* c)
{
    return VM_NotSupportedYet(word, sp, operand, c);
}
