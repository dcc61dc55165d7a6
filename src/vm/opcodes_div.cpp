#include "vm/opcode_handlers.h"

// Minimal: the division opcodes are not built yet.
uint8_t* DoDiv(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecContext* c)
{
    return VM_NotSupportedYet(word, sp, operand, c);
}

uint8_t* DoRem(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecContext* c)
{
    return VM_NotSupportedYet(word, sp, operand, c);
}

uint8_t* DoMod(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecContext* c)
{
    return VM_NotSupportedYet(word, sp, operand, c);
}
