// The instruction set: the tables of opcode_table.h drive decoding, the
// listing, the assembler, the dispatch table and load-time validation.
//
// Instruction word (32-bit little-endian, 4-byte aligned):
//   bits 24-31  opcode byte: low five bits select one of 32 handlers; 0x40
//               means an inline operand follows; 0x80 and 0x20 only steer how
//               the listing prints the word
//   bits 20-23  second data type      bits 16-19  first data type
//   bits  8-11  form (set: comparison kind)
//   bits  0-15  signed immediate      bits 0-22   signed branch offset (words)
//   bit  23     pushenv: the with target is an object value on the stack
#pragma once

#include <cstdint>

#include "vm/opcode_table.h"

namespace vm {

enum DataType : uint8_t {
    kTypeDouble = 0,
    kTypeFloat = 1,
    kTypeInt32 = 2,
    kTypeInt64 = 3,
    kTypeBool = 4,
    kTypeVariable = 5,
    kTypeString = 6,
    kTypeDebugString = 7,
    kTypeNone8 = 8,
    kTypeNoneU = 9,
    kTypeImmediate = 15,
};

// Handler indices: the low five bits of the opcode byte.
enum Op : uint8_t {
#define KORVELT_OP_ENUM(index, name, handler, effect) name = index,
    KORVELT_OPCODES(KORVELT_OP_ENUM)
#undef KORVELT_OP_ENUM
};

// The canonical opcode bytes the compiler emits.
namespace opbyte {
#define KORVELT_OPBYTE_CONSTANT(name, byte, mnemonic, form) inline constexpr uint8_t name = byte;
KORVELT_OPCODE_BYTES(KORVELT_OPBYTE_CONSTANT)
#undef KORVELT_OPBYTE_CONSTANT
}  // namespace opbyte

// Extended forms of the break opcode, by immediate.
enum BreakCode : int16_t {
#define KORVELT_BREAK_ENUM(name, immediate, mnemonic, need, delta) name = immediate,
    KORVELT_BREAK_FORMS(KORVELT_BREAK_ENUM)
#undef KORVELT_BREAK_ENUM
};

// How the assembler writes the operands of a byte form.
enum OperandForm : uint8_t {
    kOperandTyped,      // push: the inline operand of its type (variable reference for .v)
    kOperandScope,      // pushv, popv: the scope in the immediate, no operand
    kOperandSlot,       // push.l, push.g, push.b: a slot word
    kOperandImmediate,  // push.i, dup: the 16-bit immediate
    kOperandVariable,   // pop: a variable reference (or a scope for the exchange form)
    kOperandTypes,      // the value opcodes: one or two types and a form number
    kOperandBranch,     // b, bt, bf, pushenv, popenv: a signed word offset
    kOperandCall,       // call.i: a function index operand and the argument count
    kOperandArgCount,   // call.v: the argument count
    kOperandType,       // ret, exit, popz: the type only
    kOperandBreak,      // break: the extended form in the immediate
};

// The kind of stack effect of a handler index (stack_effects.h reads it).
enum EffectKind : uint8_t {
    kEffectPush,
    kEffectPushValue,
    kEffectPushInt16,
    kEffectPop,
    kEffectDup,
    kEffectConv,
    kEffectBinary,
    kEffectUnary,
    kEffectCompare,
    kEffectBranch,
    kEffectBranchIf,
    kEffectCall,
    kEffectPushEnv,
    kEffectPopEnv,
    kEffectRet,
    kEffectExit,
    kEffectPopz,
};

// One canonical byte form.
struct OpcodeForm {
    uint8_t byte;
    uint8_t op;
    const char* mnemonic;
    OperandForm operands;
};
inline constexpr OpcodeForm kOpcodeForms[] = {
#define KORVELT_FORM_ROW(name, byte, mnemonic, form) {byte, static_cast<uint8_t>(byte & 0x1F), mnemonic, form},
    KORVELT_OPCODE_BYTES(KORVELT_FORM_ROW)
#undef KORVELT_FORM_ROW
};
// The row of a canonical byte; null for bytes the set does not name.
const OpcodeForm* FormOfByte(uint8_t byte);

inline constexpr EffectKind kEffectOfOp[32] = {
#define KORVELT_EFFECT_ROW(index, name, handler, effect) effect,
    KORVELT_OPCODES(KORVELT_EFFECT_ROW)
#undef KORVELT_EFFECT_ROW
};

struct BreakForm {
    int16_t immediate;
    const char* mnemonic;
    int8_t need;
    int8_t delta;
};
inline constexpr BreakForm kBreakForms[] = {
#define KORVELT_BREAK_ROW(name, immediate, mnemonic, need, delta) {immediate, mnemonic, need, delta},
    KORVELT_BREAK_FORMS(KORVELT_BREAK_ROW)
#undef KORVELT_BREAK_ROW
};
static_assert(kBreakForms[9].immediate == -9, "break forms are listed by immediate, 0 down to -9");
// The row of a break immediate; null for immediates without a form.
inline constexpr const BreakForm* BreakFormOf(int16_t immediate)
{
    return immediate <= 0 && immediate >= -9 ? &kBreakForms[-immediate] : nullptr;
}

inline constexpr uint32_t kBreakpointWord = 0xFFFF0000u;
inline constexpr uint32_t kSteppingTrapWord = 0xFF0F0000u;

inline constexpr uint8_t OpcodeByte(uint32_t w) { return static_cast<uint8_t>(w >> 24); }
inline constexpr uint8_t HandlerIndex(uint32_t w) { return static_cast<uint8_t>((w >> 24) & 0x1F); }
inline constexpr bool HasOperand(uint32_t w) { return (w & 0x40000000u) != 0; }
inline constexpr uint8_t FirstType(uint32_t w) { return static_cast<uint8_t>((w >> 16) & 0xF); }
inline constexpr uint8_t SecondType(uint32_t w) { return static_cast<uint8_t>((w >> 20) & 0xF); }
inline constexpr uint8_t Form(uint32_t w) { return static_cast<uint8_t>((w >> 8) & 0xF); }
inline constexpr int16_t Immediate(uint32_t w) { return static_cast<int16_t>(w & 0xFFFF); }
inline constexpr int32_t BranchOffset(uint32_t w)
{
    return static_cast<int32_t>(w << 9) >> 9;  // sign-extend bits 0-22
}

// Bytes of the inline operand for a data type (the loader's step).
int32_t OperandSize(uint32_t type);
// Bytes of a stack item of a data type; 0 for types without one.
int32_t StackItemSize(uint32_t type);
// The mnemonic of a word; "unknown" for byte values the set does not name.
const char* OpcodeName(uint32_t word);
// The listing suffix of a type; types 10 to 14 give "".
const char* TypeSuffix(uint32_t type);
// Whole length of the instruction starting with this word, in bytes.
inline int32_t InstructionSize(uint32_t word)
{
    return HasOperand(word) ? 4 + OperandSize(FirstType(word)) : 4;
}

}  // namespace vm
