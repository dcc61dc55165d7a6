#include "vm/opcode_handlers.h"

// Minimal: with blocks are not built yet.
uint8_t* DoPushEnv(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecContext* c)
{
    return VM_NotSupportedYet(word, sp, operand, c);
}

uint8_t* DoPopEnv(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecContext* c)
{
    return VM_NotSupportedYet(word, sp, operand, c);
}
