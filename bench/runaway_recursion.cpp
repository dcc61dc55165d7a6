// A runaway recursion's time to its error: a script that calls itself with no
// end, directly (call.i), as a method on self (call.v of its index) and
// through script_execute, until the interpreter's stack reaches its cap and
// the run fails with "Stack overflow detected" (about 700,000 frames). The
// stack once grew 16 KB at a time with a copy of the whole stack each time
// and the report walked and wrote out every frame: minutes. Reports the time
// from the call to the error.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "assembler.h"
#include "core/console.h"
#include "objmodel/exceptions.h"
#include "vm/builtin_registry.h"
#include "vm/builtins_script.h"
#include "vm/code.h"
#include "vm/interpreter.h"
#include "vm/runtime_error.h"
#include "vm/script_table.h"

#include "bench_code.h"
#include "bench_wiring.h"

namespace {

const char* const kForms[] = {
    // call.i
    "call.i down, 0\npopz.v\nexit.i\n",
    // call.v: the script's index as the callee, -1 (self) as the self value
    "push.i -1\nconv.i.v\npush.i.w 100000\nconv.i.v\ncall.v 0\npopz.v\nexit.i\n",
    // script_execute(100000)
    "push.i.w 100000\nconv.i.v\ncall.i script_execute, 1\npopz.v\nexit.i\n",
};

void BM_RunawayRecursionToItsError(benchmark::State& state)
{
    static DummyConsole quiet;  // the error report
    DebugConsole = &quiet;
    OutputConsole = &quiet;
    InitScriptFunctions();
    asmtool::Resolvers resolvers;
    resolvers.function = [](const std::string& name, int32_t* index) {
        if (name == "down") return *index = 100000, true;
        return FindFunctionByName(name.c_str(), index);
    };
    std::unique_ptr<CCode> body =
        Bench_MakeCode(asmtool::Assemble(kForms[state.range(0)], resolvers), 0, "zsl_Script_down");
    auto script = std::make_unique<CScript>();
    script->code = body.get();
    script->name = "zsl_Script_down";
    Script_Install(0, script.get());
    std::unique_ptr<CCode> entry = Bench_MakeCode(asmtool::Assemble("call.i down, 0\nret.v\n", resolvers), 1, "bench");

    for (auto _ : state) {
        bool overflowed = false;
        try {
            RValue result{};
            result.kind = VALUE_UNDEFINED;
            VMExec(entry.get(), nullptr, nullptr, &result, nullptr, 0, nullptr, 0, nullptr);
        } catch (const QvZSLException&) {
            overflowed = true;
        }
        if (!overflowed) state.SkipWithError("the recursion did not end in its error");
    }
    Script_ClearTable();
}

BENCHMARK(BM_RunawayRecursionToItsError)->DenseRange(0, 2)->ArgName("form")->Unit(benchmark::kMillisecond);

}  // namespace
