// Load-time validation of bytecode: building the dispatch tables of 1 MB of
// code (decoding, the branch, call, string and variable checks and the
// stack-depth pass over the control-flow graph), against copying the same
// megabyte, the least a load does with it. The "bytes/s" counter is code
// validated per second. The code is a repeated block of compiled-looking
// statements: local arithmetic, a compare and branch, a built-in call and a
// with block.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "assembler.h"
#include "core/memory_manager.h"
#include "core/value.h"
#include "vm/builtin_registry.h"
#include "vm/dispatch.h"
#include "vm/vm_buffer.h"

namespace {

void ArgCount(RValue& result, CInstance*, CInstance*, int32_t argc, RValue*)
{
    result.real = argc;
    result.kind = VALUE_REAL;
}

std::string Block(int k)
{
    const std::string n = std::to_string(k);
    return "push.l.v local.a\npush.i 1\nadd.i.v\npop.v.v local.a\npush.l.v local.a\npush.i 100\nset.i.v lt\nbf S" +
           n + "\npush.i 3\nconv.i.v\ncall.i arg_count, 1\npopz.v\npush.i -1\npushenv E" + n + "\nB" + n +
           ":\npush.i 0\npopz.i\nE" + n + ":\npopenv B" + n + "\nS" + n + ":\n";
}

std::vector<uint8_t> MegabyteOfCode()
{
    asmtool::Resolvers resolvers;
    resolvers.function = [](const std::string& name, int32_t* index) { return FindFunctionByName(name.c_str(), index); };
    resolvers.variable = [](const std::string&, int32_t, int32_t* slot) { return *slot = 100000, true; };
    const size_t blockBytes = asmtool::Assemble(Block(0), resolvers).code.size();
    std::string source;
    for (size_t k = 0; (k + 1) * blockBytes + 4 <= 1024 * 1024; ++k) source += Block(static_cast<int>(k));
    source += "exit.i\n";
    return asmtool::Assemble(source, resolvers).code;
}

void BM_ValidateMegabyte(benchmark::State& state)
{
    ClearBuiltinFunctions();
    RegisterBuiltinFunction("arg_count", ArgCount, 1, 0);
    const std::vector<uint8_t> code = MegabyteOfCode();
    for (auto _ : state) {
        VMBuffer buffer;
        buffer.code = code.data();
        buffer.size = static_cast<int32_t>(code.size());
        buffer.PrepareDispatch();
        benchmark::DoNotOptimize(buffer.handlerTable);
        buffer.ReleaseDispatch();
    }
    state.counters["bytes/s"] =
        benchmark::Counter(static_cast<double>(code.size()) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
    ClearBuiltinFunctions();
}
BENCHMARK(BM_ValidateMegabyte)->Unit(benchmark::kMillisecond);

void BM_CopyMegabyte(benchmark::State& state)
{
    std::vector<uint8_t> from(1024 * 1024, 0x5A), to(1024 * 1024);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.counters["bytes/s"] = benchmark::Counter(static_cast<double>(from.size()) * state.iterations(),
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CopyMegabyte)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
