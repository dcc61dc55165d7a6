// Interpreter throughput: instructions per second of the pre-decoded loops
// (threaded and switch dispatch) on
//   - a counted loop of typed int32 add, compare and branch (7 instructions
//     per iteration, the counter kept on the stack),
//   - a counted loop over a local variable (push.l / add / pop through the
//     Locals object),
//   - empty script calls with 0 and 4 arguments (call, ret, the loop around),
//   - fib(27) by recursive script calls, with the profiler off and on,
//   - the same recursion with no arguments, n kept in a global (push.v and
//     pop.v.v of global.n around each call),
//   - a nested array write a[0][3] = i in a counted loop (the element
//     reference of push.v &local.a[] and popaf resolving it).
//   - script calls through a value (call.v with a script index and a self
//     value), and calls of a method value from native code (CallMethod, two
//     arguments), the path of sort comparators and other callbacks,
//   - a method call on a struct (call.v of a method value bound to a struct,
//     its body a getter of one of the struct's members).
// The "ips" counter is instructions executed per second; "calls/s" counts
// script calls.
#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "assembler.h"
#include "core/global_object.h"
#include "core/memory_manager.h"
#include "core/script_ref.h"
#include "debug/profiler.h"
#include "vm/calls.h"
#include "vm/builtin_registry.h"
#include "vm/builtin_variables.h"
#include "vm/code.h"
#include "vm/interpreter.h"
#include "vm/script_table.h"
#include "vm/vm_buffer.h"

#include "bench_code.h"
#include "bench_wiring.h"

namespace {

struct Program {
    std::map<std::string, int32_t> locals;
    std::vector<std::unique_ptr<CCode>> codes;
    std::vector<std::unique_ptr<CScript>> scripts;
    asmtool::Resolvers resolvers;

    Program()
    {
        resolvers.function = [](const std::string& name, int32_t* index) {
            if (name == "empty0") return *index = 100000, true;
            if (name == "empty4") return *index = 100001, true;
            if (name == "fib") return *index = 100002, true;
            if (name == "fibg") return *index = 100003, true;
            return false;
        };
        resolvers.variable = [this](const std::string& name, int32_t scope, int32_t* slot) {
            if (scope == -15) return *slot = BuiltinInstanceVarCount + 2 + std::stoi(name.substr(3)), true;
            if (scope == -5) return *slot = 0, true;  // the one global
            auto it = locals.emplace(name, 100000 + static_cast<int32_t>(locals.size())).first;
            *slot = it->second;
            return true;
        };
    }
    ~Program() { Script_ClearTable(); }

    CCode* Code(const char* source, int32_t args = 0)
    {
        asmtool::Assembly a = asmtool::Assemble(source, resolvers);
        auto code = Bench_MakeCode(a, static_cast<int32_t>(codes.size()), "bench");
        code->argumentCount = args;
        codes.push_back(std::move(code));
        return codes.back().get();
    }
    void Script(int32_t index, const char* source, int32_t args)
    {
        auto s = std::make_unique<CScript>();
        s->code = Code(source, args);
        s->name = "script";
        Script_Install(index, s.get());
        scripts.push_back(std::move(s));
    }
};

RValue Run(CCode* code, double n)
{
    RValue arg{};
    arg.real = n;
    arg.kind = VALUE_REAL;
    RValue result{};
    result.kind = VALUE_UNDEFINED;
    VMExec(code, nullptr, nullptr, &result, nullptr, 1, &arg, 0, nullptr);
    return result;
}

constexpr int kIterations = 1000000;

void Report(benchmark::State& state, double instructions, double calls = 0)
{
    state.counters["ips"] = benchmark::Counter(instructions, benchmark::Counter::kIsIterationInvariantRate);
    if (calls > 0) state.counters["calls/s"] = benchmark::Counter(calls, benchmark::Counter::kIsIterationInvariantRate);
}

void TypedLoop(benchmark::State& state)
{
    VMLoop = static_cast<VMLoopKind>(state.range(0));
    Program p;
    CCode* code = p.Code(R"(
        push.i 0
    loop:
        push.i 1
        add.i.i
        dup.i 0
        push.i.w 1000000
        set.i.i lt
        bt loop
        conv.i.v
        ret.v
    )");
    for (auto _ : state) benchmark::DoNotOptimize(Run(code, 0));
    Report(state, 6.0 * kIterations + 3);
    VMLoop = VMLoopKind::Threaded;
}

// Counts local.i to 1,000,000 around `body` (8 instructions of counting per
// iteration) and returns it; `setup` runs once before the loop.
std::string LocalCountedLoop(const std::string& setup, const std::string& body)
{
    return "push.i 0\npop.v.i local.i\n" + setup + "loop:\n" + body + R"(
        push.l.v local.i
        push.i 1
        add.i.v
        pop.v.v local.i
        push.l.v local.i
        push.i.w 1000000
        set.i.v lt
        bt loop
        push.l.v local.i
        ret.v
    )";
}

void LocalLoop(benchmark::State& state)
{
    VMLoop = static_cast<VMLoopKind>(state.range(0));
    Program p;
    CCode* code = p.Code(LocalCountedLoop("", "").c_str());
    for (auto _ : state) benchmark::DoNotOptimize(Run(code, 0));
    Report(state, 8.0 * kIterations + 4);
    VMLoop = VMLoopKind::Threaded;
}

void NestedArrayWrite(benchmark::State& state)
{
    VMLoop = static_cast<VMLoopKind>(state.range(0));
    Program p;
    const std::string source = LocalCountedLoop(R"(
        push.i 0
        push.i 0
        pop.v.i local.a[]
    )", R"(
        push.l.v local.i
        push.i 0
        push.v &local.a[]
        push.i 3
        popaf
    )");
    CCode* code = p.Code(source.c_str());
    for (auto _ : state) benchmark::DoNotOptimize(Run(code, 0));
    Report(state, 13.0 * kIterations + 7);
    VMLoop = VMLoopKind::Threaded;
}

constexpr int kCalls = 100000;

void EmptyCalls(benchmark::State& state)
{
    VMLoop = static_cast<VMLoopKind>(state.range(0));
    const bool four = state.range(1) == 4;
    Program p;
    p.Script(0, "exit.i\n", 0);
    p.Script(1, "exit.i\n", 4);
    CCode* code = p.Code(four ? R"(
        push.i.w 100000
    loop:
        push.i 4
        conv.i.v
        push.i 3
        conv.i.v
        push.i 2
        conv.i.v
        push.i 1
        conv.i.v
        call.i empty4, 4
        popz.v
        push.i 1
        sub.i.i
        dup.i 0
        push.i 0
        set.i.i gt
        bt loop
    )"
                                   : R"(
        push.i.w 100000
    loop:
        call.i empty0, 0
        popz.v
        push.i 1
        sub.i.i
        dup.i 0
        push.i 0
        set.i.i gt
        bt loop
    )");
    // Per iteration: the loop's own instructions plus the callee's exit.
    const double perIteration = four ? 17.0 : 9.0;
    for (auto _ : state) benchmark::DoNotOptimize(Run(code, 0));
    Report(state, perIteration * kCalls, kCalls);
    VMLoop = VMLoopKind::Threaded;
}

void Fib(benchmark::State& state)
{
    VMLoop = static_cast<VMLoopKind>(state.range(0));
    Program p;
    // fib(n) = n < 2 ? n : fib(n - 1) + fib(n - 2)
    p.Script(2, R"(
        push.v argument.arg0
        push.i 2
        set.i.v lt
        bf recurse
        push.v argument.arg0
        ret.v
    recurse:
        push.v argument.arg0
        push.i 1
        sub.i.v
        call.i fib, 1
        push.v argument.arg0
        push.i 2
        sub.i.v
        call.i fib, 1
        add.v.v
        ret.v
    )", 1);
    CCode* code = p.Code("push.v argument.arg0\ncall.i fib, 1\nret.v\n", 1);
    // fib(27): 635,621 calls; 6 instructions in leaves, 14 in the others.
    const double calls = 635621, leaves = 317811;
    // profiled: every script call goes through the profiler's call tree.
    const bool profiled = state.range(1) != 0;
    if (profiled) {
        Profiler_Init(nullptr, 0);
        Profiler_SetRequested(true);
        Profiler_StartFrame();
    }
    for (auto _ : state) {
        RValue r = Run(code, 27);
        if (r.real != 196418) state.SkipWithError("wrong result");
    }
    if (profiled) Profiler_Free();
    Report(state, leaves * 6 + (calls - leaves) * 14 + 3, calls);
    VMLoop = VMLoopKind::Threaded;
}

void ValueCalls(benchmark::State& state)
{
    VMLoop = static_cast<VMLoopKind>(state.range(0));
    Program p;
    p.Script(0, "exit.i\n", 0);
    CCode* code = p.Code(R"(
        push.i.w 100000
    loop:
        push.i -1
        conv.i.v
        push.i.w 100000
        conv.i.v
        call.v 0
        popz.v
        push.i 1
        sub.i.i
        dup.i 0
        push.i 0
        set.i.i gt
        bt loop
    )");
    for (auto _ : state) benchmark::DoNotOptimize(Run(code, 0));
    Report(state, 13.0 * kCalls, kCalls);
    VMLoop = VMLoopKind::Threaded;
}

void NativeMethodCalls(benchmark::State& state)
{
    Program p;
    p.Script(1, "exit.i\n", 2);
    auto* method = new CScriptRef(0, VALUE_UNSET);
    method->script = Script_Data(1);
    RValue callee{};
    callee.obj = method;
    callee.kind = VALUE_OBJECT;
    RValue a{}, b{};
    a.real = 1;
    a.kind = VALUE_REAL;
    b.real = 2;
    b.kind = VALUE_REAL;
    RValue* args[] = {&a, &b};
    constexpr int kNativeCalls = 100000;
    for (auto _ : state) {
        for (int i = 0; i < kNativeCalls; ++i) {
            RValue result{};
            result.kind = VALUE_UNDEFINED;
            CallMethod(nullptr, nullptr, result, 2, callee, args);
            benchmark::DoNotOptimize(result);
        }
    }
    state.counters["calls/s"] = benchmark::Counter(kNativeCalls, benchmark::Counter::kIsIterationInvariantRate);
    method->FreeNow(false);
}

void StructMethodCalls(benchmark::State& state)
{
    VMLoop = static_cast<VMLoopKind>(state.range(0));
    Program p;
    p.Script(0, "push.v self.#100005\nret.v\n", 0);
    QvObjectBase* object = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
    RValue* member = object->GetOrAddSlot(100005);
    member->real = 3;
    member->kind = VALUE_REAL;
    auto* method = new CScriptRef(0, VALUE_UNSET);
    method->script = Script_Data(0);
    method->boundSelf.obj = object;
    method->boundSelf.kind = VALUE_OBJECT;
    CCode* code = p.Code(R"(
        push.i.w 100000
    loop:
        push.i -1
        conv.i.v
        push.v argument.arg0
        call.v 0
        popz.v
        push.i 1
        sub.i.i
        dup.i 0
        push.i 0
        set.i.i gt
        bt loop
    )", 1);
    RValue callee{};
    callee.obj = method;
    callee.kind = VALUE_OBJECT;
    for (auto _ : state) {
        RValue result{};
        result.kind = VALUE_UNDEFINED;
        RValue arg = callee;
        VMExec(code, nullptr, nullptr, &result, nullptr, 1, &arg, 0, nullptr);
        benchmark::DoNotOptimize(result);
    }
    Report(state, 14.0 * kCalls, kCalls);
    method->FreeNow(false);
    object->FreeNow(false);
    VMLoop = VMLoopKind::Threaded;
}

void GlobalFib(benchmark::State& state)
{
    VMLoop = static_cast<VMLoopKind>(state.range(0));
    Program p;
    QvObjectBase* global = QvObjectBase::Alloc(1, VALUE_UNSET, OBJECT_KIND_STRUCT, true);
    GlobalObject = global;
    // fibg(): n < 2 ? n : (--n, a = fibg(), --n, b = fibg(), n += 2, a + b),
    // n in global.n; each call leaves n as it found it.
    p.Script(3, R"(
        push.v global.n
        push.i 2
        set.i.v lt
        bf recurse
        push.v global.n
        ret.v
    recurse:
        push.v global.n
        push.i 1
        sub.i.v
        pop.v.v global.n
        call.i fibg, 0
        push.v global.n
        push.i 1
        sub.i.v
        pop.v.v global.n
        call.i fibg, 0
        add.v.v
        push.v global.n
        push.i 2
        add.i.v
        pop.v.v global.n
        ret.v
    )", 0);
    CCode* code = p.Code("call.i fibg, 0\nret.v\n");
    const double calls = 242785, leaves = 121393;
    for (auto _ : state) {
        global->slots[0] = RValue{{25.0}, 0, VALUE_REAL};
        RValue r = Run(code, 0);
        if (r.real != 75025) state.SkipWithError("wrong result");
    }
    Report(state, leaves * 6 + (calls - leaves) * 20 + 2, calls);
    GlobalObject = nullptr;
    global->FreeNow(false);
    VMLoop = VMLoopKind::Threaded;
}

}  // namespace

BENCHMARK(TypedLoop)->Arg(0)->Arg(1)->ArgName("switch")->Unit(benchmark::kMillisecond);
BENCHMARK(LocalLoop)->Arg(0)->Arg(1)->ArgName("switch")->Unit(benchmark::kMillisecond);
BENCHMARK(EmptyCalls)->ArgsProduct({{0, 1}, {0, 4}})->ArgNames({"switch", "args"})->Unit(benchmark::kMillisecond);
BENCHMARK(Fib)->ArgsProduct({{0, 1}, {0, 1}})->ArgNames({"switch", "profiled"})->Unit(benchmark::kMillisecond);
BENCHMARK(GlobalFib)->Arg(0)->Arg(1)->ArgName("switch")->Unit(benchmark::kMillisecond);
BENCHMARK(NestedArrayWrite)->Arg(0)->Arg(1)->ArgName("switch")->Unit(benchmark::kMillisecond);
BENCHMARK(ValueCalls)->Arg(0)->Arg(1)->ArgName("switch")->Unit(benchmark::kMillisecond);
BENCHMARK(NativeMethodCalls)->Unit(benchmark::kMillisecond);
BENCHMARK(StructMethodCalls)->Arg(0)->Arg(1)->ArgName("switch")->Unit(benchmark::kMillisecond);
