// Seeds of debug_packet_fuzz: a breakpoint list naming the fuzz code's add
// (with a condition that calls a function by name and pushes a debugger
// string), a watch list of two watches, and cell edits of a list and a grid.
// The first byte is the command.
#include <cstdint>
#include <string>
#include <vector>

#include "assembler.h"
#include "seed_writer.h"

namespace {

void Word(std::string& s, uint32_t w)
{
    for (int i = 0; i < 4; ++i) s += char((w >> (8 * i)) & 255);
}

void Counted(std::string& s, const std::string& text)
{
    Word(s, static_cast<uint32_t>(text.size() + 1));
    s += text;
    s += '\0';
}

// A compiled expression of string("x"): the function reference at the call,
// the push of "x" turned into a push of a debugger string.
std::string Expression(bool condition)
{
    asmtool::Resolvers resolvers;
    resolvers.function = [](const std::string&, int32_t* index) { return *index = 0, true; };
    const asmtool::Assembly a = asmtool::Assemble("push.s \"x\"\nconv.s.v\ncall.i string, 1\nret.v\n", resolvers);
    std::string e;
    Counted(e, "string(\"x\")");
    Word(e, static_cast<uint32_t>(a.code.size()));
    e.append(a.code.begin(), a.code.end());
    Word(e, 0);  // no variables
    Word(e, 1);
    Counted(e, "string");
    Word(e, 1);
    Word(e, static_cast<uint32_t>(a.functions.at(0).operandOffset - (condition ? 4 : 0)));
    Word(e, 1);
    Counted(e, "x");
    Word(e, 1);
    Word(e, 4);  // the push's operand
    return e;
}

bool WriteDebugPacketSeeds(const std::filesystem::path& folder)
{
    std::string breakpoints(1, char(9));
    Word(breakpoints, 2);
    for (uint32_t offset : {8u, 9u}) {
        Word(breakpoints, offset);
        Word(breakpoints, 1);  // code index 0 + 1
        Word(breakpoints, 1);
        const std::string condition = Expression(true);
        Word(breakpoints, static_cast<uint32_t>(condition.size()));
        breakpoints += condition;
    }
    std::string watches(1, char(10));
    Word(watches, 2);
    for (uint32_t id : {1u, 2u}) {
        Word(watches, id);
        watches += Expression(false);
    }
    std::string list(1, char(17));
    for (uint32_t w : {0u, 0u, 0u, 0u, 1u}) Word(list, w);
    Counted(list, "ten");
    std::string grid(1, char(17));
    for (uint32_t w : {5u, 0u, 2u, 1u, 0u, 0u, 0x40240000u}) Word(grid, w);
    const std::vector<std::pair<const char*, std::string>> seeds = {
        {"breakpoints", breakpoints}, {"watches", watches}, {"list_edit", list}, {"grid_edit", grid}};
    for (const auto& [name, bytes] : seeds)
        if (!WriteSeedFile(folder / name, bytes.data(), bytes.size())) return false;
    return true;
}

const SeedWriterRegistration kRegistration("debug_packet_fuzz", WriteDebugPacketSeeds);

}  // namespace
