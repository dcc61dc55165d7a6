// Value opcode throughput in the pre-decoded loops (threaded and switch
// dispatch):
//   - RealArithmetic: a counted loop whose body reads a local holding a real,
//     multiplies, adds, divides and subtracts double constants (variable with
//     raw double: the inline real-pair paths) and stores it back; 4 value
//     opcodes among 15 instructions per iteration;
//   - StringConcat: a counted loop that concatenates two local strings
//     (add.v.v: a new record per iteration) and drops the result.
// "ips" counts instructions per second, "ops/s" the value opcodes measured.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assembler.h"
#include "core/memory_manager.h"
#include "vm/code.h"
#include "vm/interpreter.h"
#include "vm/string_handles.h"
#include "vm/vm_buffer.h"

#include "bench_code.h"
#include "bench_wiring.h"

namespace {

struct Program {
    std::map<std::string, int32_t> locals;
    std::vector<std::string> strings;
    std::vector<std::vector<uint8_t>> entries;
    std::vector<const uint8_t*> entryPointers;
    std::vector<std::unique_ptr<CCode>> codes;
    asmtool::Resolvers resolvers;

    Program()
    {
        resolvers.variable = [this](const std::string& name, int32_t, int32_t* slot) {
            auto it = locals.emplace(name, 100000 + static_cast<int32_t>(locals.size())).first;
            *slot = it->second;
            return true;
        };
    }
    ~Program() { VM_SetStringTable(nullptr, 0); }

    CCode* Code(const char* source)
    {
        asmtool::Assembly a = asmtool::Assemble(source, resolvers, &strings);
        if (!a.ok) std::abort();
        for (const std::string& s : strings) {
            std::vector<uint8_t> e(4 + s.size() + 1, 0);
            const uint32_t n = static_cast<uint32_t>(s.size());
            std::memcpy(e.data(), &n, 4);
            std::memcpy(e.data() + 4, s.data(), s.size());
            entries.push_back(std::move(e));
        }
        for (auto& e : entries) entryPointers.push_back(e.data());
        VM_SetStringTable(entryPointers.data(), static_cast<int32_t>(entryPointers.size()));

        codes.push_back(Bench_MakeCode(a, static_cast<int32_t>(codes.size()), "bench"));
        return codes.back().get();
    }
};

RValue Run(CCode* code)
{
    RValue result{};
    result.kind = VALUE_UNDEFINED;
    VMExec(code, nullptr, nullptr, &result, nullptr, 0, nullptr, 0, nullptr);
    return result;
}

void Report(benchmark::State& state, double instructions, double ops)
{
    state.counters["ips"] = benchmark::Counter(instructions, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["ops/s"] = benchmark::Counter(ops, benchmark::Counter::kIsIterationInvariantRate);
}

constexpr int kIterations = 1000000;

void RealArithmetic(benchmark::State& state)
{
    VMLoop = static_cast<VMLoopKind>(state.range(0));
    Program p;
    CCode* code = p.Code(R"(
        push.d 1
        conv.d.v
        pop.v.v local.x
        push.i.w 1000000
    loop:
        push.l.v local.x
        push.d 1.0001
        mul.d.v
        push.d 0.5
        add.d.v
        push.d 3
        div.d.v
        push.d 0.25
        sub.d.v
        pop.v.v local.x
        push.i 1
        sub.i.i
        dup.i 0
        push.i 0
        set.i.i gt
        bt loop
        push.l.v local.x
        ret.v
    )");
    for (auto _ : state) benchmark::DoNotOptimize(Run(code));
    Report(state, 15.0 * kIterations + 6, 4.0 * kIterations);
    VMLoop = VMLoopKind::Threaded;
}

constexpr int kConcats = 200000;

void StringConcat(benchmark::State& state)
{
    VMLoop = static_cast<VMLoopKind>(state.range(0));
    Program p;
    CCode* code = p.Code(R"(
        push.s "player_"
        conv.s.v
        pop.v.v local.a
        push.s "score"
        conv.s.v
        pop.v.v local.b
        push.i.w 200000
    loop:
        push.l.v local.a
        push.l.v local.b
        add.v.v
        popz.v
        push.i 1
        sub.i.i
        dup.i 0
        push.i 0
        set.i.i gt
        bt loop
    )");
    for (auto _ : state) benchmark::DoNotOptimize(Run(code));
    Report(state, 10.0 * kConcats + 7, kConcats);
    if (StringHandle_LiveCount() != 0) state.SkipWithError("string handles leaked");
    VMLoop = VMLoopKind::Threaded;
}

}  // namespace

// 0 threaded, 1 switch.
BENCHMARK(RealArithmetic)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(StringConcat)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
