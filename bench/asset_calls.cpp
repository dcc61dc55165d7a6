// Calls of assets chosen at run time:
//   - script_execute of a script with three arguments against the same call
//     written directly (call.i), 100,000 calls in a counted loop each; the
//     "calls/s" counter compares the two;
//   - asset_get_index over a game of 10,000 script assets: a name found at
//     the far end of the search (the first script, the scripts being searched
//     from the last) and a name found nowhere (which goes on to the constants).
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assembler.h"
#include "core/value.h"
#include "game/builtins_asset.h"
#include "vm/builtin_registry.h"
#include "vm/builtin_variables.h"
#include "vm/builtins_script.h"
#include "vm/code.h"
#include "vm/interpreter.h"
#include "vm/script_table.h"
#include "vm/string_values.h"

#include "bench_code.h"
#include "bench_wiring.h"

namespace {

constexpr int kCalls = 100000;

struct Program {
    std::vector<std::unique_ptr<CCode>> codes;
    std::unique_ptr<CScript> script;
    asmtool::Resolvers resolvers;

    Program()
    {
        ClearBuiltinFunctions();
        InitScriptFunctions();
        resolvers.function = [](const std::string& name, int32_t* index) {
            if (name == "three") return *index = 100000, true;
            return FindFunctionByName(name.c_str(), index);
        };
        resolvers.variable = [](const std::string& name, int32_t scope, int32_t* slot) {
            if (scope != -15) return false;
            *slot = BuiltinInstanceVarCount + 2 + std::stoi(name.substr(3));
            return true;
        };
        script = std::make_unique<CScript>();
        script->code = Code("push.v argument.arg2\nret.v\n", 3);
        script->name = "three";
        Script_Install(0, script.get());
    }
    ~Program()
    {
        Script_ClearTable();
        ClearBuiltinFunctions();
    }
    CCode* Code(const std::string& source, int32_t args = 0)
    {
        asmtool::Assembly a = asmtool::Assemble(source, resolvers);
        auto code = Bench_MakeCode(a, static_cast<int32_t>(codes.size()), "bench");
        code->argumentCount = args;
        codes.push_back(std::move(code));
        return codes.back().get();
    }
};

// 100,000 times: push 1, 2, 3 (and the script id before a script_execute
// call), call, drop the result.
std::string CallLoop(bool throughScriptExecute)
{
    std::string push = "push.i 3\nconv.i.v\npush.i 2\nconv.i.v\npush.i 1\nconv.i.v\n";
    std::string call = throughScriptExecute ? "push.i.w 100000\nconv.i.v\ncall.i script_execute, 4\n"
                                            : "call.i three, 3\n";
    return "push.i.w 100000\nloop:\n" + push + call + R"(
        popz.v
        push.i 1
        sub.i.i
        dup.i 0
        push.i 0
        set.i.i gt
        bt loop
        exit.i
    )";
}

void ScriptCalls(benchmark::State& state)
{
    Program p;
    CCode* code = p.Code(CallLoop(state.range(0) == 1));
    for (auto _ : state) {
        RValue result{};
        result.kind = VALUE_UNDEFINED;
        VMExec(code, nullptr, nullptr, &result, nullptr, 0, nullptr, 0, nullptr);
        benchmark::DoNotOptimize(result);
    }
    state.counters["calls/s"] = benchmark::Counter(kCalls, benchmark::Counter::kIsIterationInvariantRate);
}

void AssetGetIndex(benchmark::State& state)
{
    ClearBuiltinFunctions();
    InitAssetFunctions();
    std::vector<std::string> names;
    for (int i = 0; i < 10000; ++i) names.push_back("zsl_Script_asset_" + std::to_string(i));
    Script_InstallNames(names);
    int32_t index = -1;
    FindFunctionByName("asset_get_index", &index);
    const BuiltinFunction* record = BuiltinFunctionAt(index);
    RValue name{};
    NewStringRecord(&name, state.range(0) == 0 ? "asset_0" : "no_such_asset");
    for (auto _ : state) {
        RValue result{};
        result.kind = VALUE_UNDEFINED;
        record->handler(result, nullptr, nullptr, 1, &name);
        benchmark::DoNotOptimize(result);
        ReleaseValue(&result);
    }
    ReleaseValue(&name);
    Script_ClearTable();
    ClearBuiltinFunctions();
}

}  // namespace

BENCHMARK(ScriptCalls)->Arg(0)->Arg(1)->ArgName("script_execute")->Unit(benchmark::kMillisecond);
BENCHMARK(AssetGetIndex)->Arg(0)->Arg(1)->ArgName("missing")->Unit(benchmark::kMicrosecond);
