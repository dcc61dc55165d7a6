// Writes the bytecode fuzzer's seed corpus from the stack-depth tests' own
// programs (refused, checked, faulting, handler loops and accepted ones),
// assembled and written in the fuzzer's input format as raw words
// (bytecode_fuzz.h).
// Usage: fuzz_bytecode_seeds <corpus-root>; the seeds go to <corpus-root>/bytecode_fuzz/.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "../../tests/vm/stack_programs.h"
#include "../bytecode_fuzz.h"
#include "assembler.h"
#include "vm/opcodes.h"

namespace {

// The assembled program as the fuzzer reads it: each instruction a raw word
// (the selector, the word, its operand bytes).
std::vector<uint8_t> AsFuzzInput(const std::vector<uint8_t>& code)
{
    std::vector<uint8_t> out;
    for (size_t pc = 0; pc + 4 <= code.size();) {
        uint32_t w;
        std::memcpy(&w, code.data() + pc, 4);
        const size_t length = std::min<size_t>(static_cast<size_t>(vm::InstructionSize(w)), code.size() - pc);
        out.push_back(bytecodefuzz::kRawWord);
        out.insert(out.end(), code.begin() + static_cast<long>(pc), code.begin() + static_cast<long>(pc + length));
        pc += length;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) return 2;
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "bytecode_fuzz";
    std::filesystem::create_directories(folder);

    std::map<std::string, int32_t> variables;
    asmtool::Resolvers resolvers;
    resolvers.function = [](const std::string& name, int32_t* index) {
        for (int32_t i = 0; i < vmtest::kStackBuiltinCount; ++i)
            if (name == vmtest::kStackBuiltinNames[i]) return *index = i, true;
        if (name == bytecodefuzz::kScriptName) return *index = 100000, true;
        return false;
    };
    resolvers.variable = [&variables](const std::string& name, int32_t, int32_t* slot) {
        auto it = variables.emplace(name, 100000 + static_cast<int32_t>(variables.size())).first;
        *slot = it->second;
        return true;
    };

    std::vector<const char*> sources;
    for (const vmtest::RefusedProgram& p : vmtest::kRefusedPrograms) sources.push_back(p.source);
    for (const vmtest::CheckedProgram& p : vmtest::kCheckedPrograms) sources.push_back(p.source);
    for (const vmtest::FaultingProgram& p : vmtest::kFaultingPrograms) sources.push_back(p.source);
    for (const char* source : vmtest::kHandlerLoopPrograms) sources.push_back(source);
    for (const vmtest::AcceptedProgram& p : vmtest::kAcceptedPrograms) sources.push_back(p.source);
    int written = 0;
    for (const char* source : sources) {
        std::vector<std::string> strings;
        const asmtool::Assembly a = asmtool::Assemble(source, resolvers, &strings);
        if (!a.ok) {
            std::fprintf(stderr, "seed %d: %s\n", written, a.error.c_str());
            return 1;
        }
        const std::vector<uint8_t> bytes = AsFuzzInput(a.code);
        std::ofstream out(folder / ("seed" + std::to_string(written)), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        ++written;
    }
    return written > 0 ? 0 : 1;
}
