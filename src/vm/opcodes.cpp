/*
 * Answers size and name queries from constant tables: the type's low four bits index one, the
 * whole opcode byte searches another, and break words go by their immediate.
 */
#include "vm/opcodes.h"

namespace vm {

namespace {

struct TypeInfo {
    const char* suffix;
    int8_t operandSize;
    int8_t stackSize;
};

// Rows follow DataType's values; push.v reads a 4-byte operand yet its item takes 16 stack bytes.
constexpr TypeInfo kTypes[16] = {
    {".d", 8, 8}, {".f", 4, 4}, {".i", 4, 4}, {".l", 8, 8}, {".b", 4, 4}, {".v", 4, 16},
    {".s", 4, 4}, {".ds", 4, 0}, {".~", 0, 0}, {".u", 0, 0}, {"", 0, 0}, {"", 0, 0},
    {"", 0, 0},   {"", 0, 0},    {"", 0, 0},   {".e", 0, 0},
};

}  // namespace

int32_t OperandSize(uint32_t type)
{
    return kTypes[type & 0xF].operandSize;
}

int32_t StackItemSize(uint32_t type)
{
    return kTypes[type & 0xF].stackSize;
}

const char* TypeSuffix(uint32_t type)
{
    return kTypes[type & 0xF].suffix;
}

// Compares the whole byte: 0x41 gives null, though its low five bits select push.l's handler.
const OpcodeForm* FormOfByte(uint8_t byte)
{
    for (const OpcodeForm& f : kOpcodeForms)
        if (f.byte == byte) return &f;
    return nullptr;
}

const char* OpcodeName(uint32_t word)
{
    const uint8_t b = OpcodeByte(word);
    // For example, 0xFFFFFFFF carries immediate -1 and is named "chkindex".
    if (b == opbyte::kBreak) {
        // Immediates without a form of their own are plain break.
        const BreakForm* form = BreakFormOf(Immediate(word));
        return form ? form->mnemonic : "break";
    }
    const OpcodeForm* form = FormOfByte(b);
    return form ? form->mnemonic : "unknown";
}

}  // namespace vm
