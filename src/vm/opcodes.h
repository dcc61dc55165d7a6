// The instruction set: one table drives decoding, the listing, the assembler,
// the dispatch table and load-time validation.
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
    kOpPush = 0,
    kOpPushLocal = 1,
    kOpPushGlobal = 2,
    kOpPushBuiltin = 3,
    kOpPushInt16 = 4,
    kOpPop = 5,
    kOpDup = 6,
    kOpConv = 7,
    kOpMul = 8,
    kOpDiv = 9,
    kOpRem = 10,
    kOpMod = 11,
    kOpAdd = 12,
    kOpSub = 13,
    kOpAnd = 14,
    kOpOr = 15,
    kOpXor = 16,
    kOpNeg = 17,
    kOpNot = 18,
    kOpShl = 19,
    kOpShr = 20,
    kOpSet = 21,
    kOpBranch = 22,
    kOpBranchTrue = 23,
    kOpBranchFalse = 24,
    kOpCall = 25,
    kOpPushEnv = 26,
    kOpPopEnv = 27,
    kOpRet = 28,
    kOpExit = 29,
    kOpPopNull = 30,
    kOpBreak = 31,
};

// The canonical opcode bytes the compiler emits.
namespace opbyte {
inline constexpr uint8_t kPush = 0xC0, kPushV = 0x80, kPushLocal = 0xC1, kPushGlobal = 0xC2,
                         kPushBuiltin = 0xC3, kPushInt16 = 0x84, kPop = 0x45, kPopV = 0x05, kDup = 0x86,
                         kConv = 0x07, kMul = 0x08, kDiv = 0x09, kRem = 0x0A, kMod = 0x0B, kAdd = 0x0C,
                         kSub = 0x0D, kAnd = 0x0E, kOr = 0x0F, kXor = 0x10, kNeg = 0x11, kNot = 0x12,
                         kShl = 0x13, kShr = 0x14, kSet = 0x15, kB = 0xB6, kBt = 0xB7, kBf = 0xB8,
                         kCall = 0xD9, kCallV = 0x99, kPushEnv = 0xBA, kPopEnv = 0xBB, kRet = 0x9C,
                         kExit = 0x9D, kPopz = 0x9E, kBreak = 0xFF;
}

// Extended forms of the break opcode, by immediate.
enum BreakCode : int16_t {
    kBreakTrap = 0,
    kBreakChkIndex = -1,
    kBreakPushAF = -2,
    kBreakPopAF = -3,
    kBreakPushAC = -4,
    kBreakSetOwner = -5,
    kBreakIsStaticOk = -6,
    kBreakSetStatic = -7,
    kBreakSaveARef = -8,
    kBreakRestoreARef = -9,
};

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
