// Measures the built-in registry at load time: registering a full set of
// built-ins (about 3,000 names, as all families do at start-up), and resolving
// a game's FUNC table by name, where most names are built-ins and some are
// scripts or unknown.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "vm/builtin_registry.h"
#include "vm/script_table.h"

#include "bench_wiring.h"

namespace {

constexpr int kBuiltinCount = 3000;

void Handler(RValue&, CInstance*, CInstance*, int32_t, RValue*) {}

const std::vector<std::string>& BuiltinNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        const char* families[] = {"draw_", "ds_list_", "audio_", "buffer_", "physics_", "string_", "array_"};
        for (int i = 0; i < kBuiltinCount; ++i) out.push_back(std::string(families[i % 7]) + "function_" + std::to_string(i));
        return out;
    }();
    return names;
}

void RegisterAll()
{
    for (const std::string& name : BuiltinNames()) RegisterBuiltinFunction(name.c_str(), Handler, 2, 0);
}

void BM_RegisterAllBuiltins(benchmark::State& state)
{
    for (auto _ : state) {
        RegisterAll();
        benchmark::DoNotOptimize(BuiltinFunctionCount());
        ClearBuiltinFunctions();
    }
    state.SetItemsProcessed(state.iterations() * kBuiltinCount);
}
BENCHMARK(BM_RegisterAllBuiltins);

void BM_ResolveFuncTable(benchmark::State& state)
{
    ClearBuiltinFunctions();
    RegisterAll();
    std::vector<std::string> scripts;
    for (int64_t i = 0; i < state.range(1); ++i) scripts.push_back("scr_" + std::to_string(i));
    Script_InstallNames(scripts);

    // A FUNC table of state.range(0) names: built-ins spread over the table,
    // a tenth scripts when the game has state.range(1) scripts (their lookup
    // is the script table's linear scan, which comes first).
    std::vector<std::string> table;
    for (int64_t i = 0; i < state.range(0); ++i) {
        if (i % 10 == 0 && !scripts.empty()) {
            table.push_back(scripts[static_cast<size_t>(i) % scripts.size()]);
        } else {
            table.push_back(BuiltinNames()[static_cast<size_t>(i * 7919) % kBuiltinCount]);
        }
    }
    for (auto _ : state) {
        for (const std::string& name : table) {
            int32_t index;
            benchmark::DoNotOptimize(FindFunctionByName(name.c_str(), &index));
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Script_InstallNames({});
    ClearBuiltinFunctions();
}
BENCHMARK(BM_ResolveFuncTable)->Args({1000, 0})->Args({5000, 0})->Args({5000, 200});

}  // namespace
