// Disassembler: bytecode to the assembler's syntax (assembler.h), so that
// assemble -> disassemble -> assemble gives identical bytes. Branch targets
// get labels (L_<offset in hex>); words the syntax cannot express exactly are
// printed as `.word` lines.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace asmtool {

struct DisassemblyNames {
    // Function index -> name; false prints the number.
    std::function<bool(int32_t index, std::string* name)> function;
    // (scope, slot) -> name; false prints #slot.
    std::function<bool(int32_t scope, int32_t slot, std::string* name)> variable;
    const std::vector<std::string>* strings = nullptr;
};

std::string Disassemble(const uint8_t* code, int32_t size, const DisassemblyNames& names = {});

}  // namespace asmtool
