// The input format of the bytecode fuzzer, shared with its seed writer.
//
// An input is a run of instructions. Each starts with a selector byte: 0xFF
// means a raw word follows (4 bytes, then the operand bytes its bit 30 asks
// for, taken as they are); any other value picks a byte form of the opcode
// table, and the following bytes give its fields (types, form, immediate,
// branch offset, operand), which the assembler's encoder turns into a word.
// Most inputs are therefore well-formed instructions with random operands.
// The seed writer writes assembled test programs as raw words.
#pragma once

#include <cstdint>

namespace bytecodefuzz {

inline constexpr uint8_t kRawWord = 0xFF;

// The fuzzed code may call the stack programs' built-ins
// (vmtest::RegisterStackProgramBuiltins, indices 0..4) and one script.
// The one script (index 0, function index 100,000), named for seed programs.
inline constexpr const char* kScriptName = "count";

}  // namespace bytecodefuzz
