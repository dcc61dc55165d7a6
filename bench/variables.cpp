// Variable access throughput: reads and writes per second of
//   - a local (the Locals object's member, as push.l / pop.v local do),
//   - an instance member and a struct member (Variable_GetValue/SetValue),
//   - a global by index (GlobalVariable_Get / SetGlobalVariable),
//   - an instance-scoped built-in variable (its row's getter and setter),
// and, through the interpreter, a loop that reads and writes a self member
// with push.v / pop.v (instructions per second). Each access is one
// operation in the "ops" counter; nothing allocates after the first access.
#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "assembler.h"
#include "core/gc_settings.h"
#include "core/memory_manager.h"
#include "core/object_base.h"
#include "vm/array_access.h"
#include "vm/builtin_variables.h"
#include "vm/code.h"
#include "vm/global_scope.h"
#include "vm/interpreter.h"
#include "vm/opcode_handlers.h"
#include "vm/variable_access.h"
#include "vm/vm_buffer.h"

#include "bench_wiring.h"

namespace {

// Most benchmarks here make their object once, then time batches of 1000 write-then-read pairs
// made by direct calls to the access functions. MemberReadWrite is the shared body for instances,
// structs and built-in rows, told apart by kind tag and id, while Local and Global have their own
// storage to set up. SelfMemberLoop instead assembles bytecode and runs it whole through VMExec.
// Its source text spells the member id as #100003, so changing kMember does not change it.
constexpr int32_t kMember = 100003;
constexpr int kBatch = 1000;

RValue Real(double d)
{
    RValue v{};
    v.real = d;
    v.kind = VALUE_REAL;
    return v;
}

void Report(benchmark::State& state, double ops)
{
    // This counter kind multiplies by the iteration count and divides by the time, so callers pass
    // the work of one iteration: 2.0 * 1000 = 2000 operations.
    state.counters["ops"] = benchmark::Counter(ops, benchmark::Counter::kIsIterationInvariantRate);
}

QvObjectBase* NewOwner(int32_t kindTag)
{
    return QvObjectBase::Alloc(0, VALUE_UNSET, kindTag, false);
}

void MemberReadWrite(benchmark::State& state, int32_t kindTag, int32_t id)
{
    BuiltinVar_Init();
    QvObjectBase* owner = NewOwner(kindTag);
    RValue out = Real(0);
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
            const RValue v = Real(i);
            Variable_SetValue(owner, id, kNoArrayIndex, &v);
            Variable_GetValue(owner, id, kNoArrayIndex, &out, false, false);
        }
        benchmark::DoNotOptimize(out);
    }
    Report(state, 2.0 * kBatch);
    ReleaseValue(&out);
    delete owner;
}

void InstanceMember(benchmark::State& state) { MemberReadWrite(state, OBJECT_KIND_INSTANCE, kMember); }
void StructMember(benchmark::State& state) { MemberReadWrite(state, OBJECT_KIND_STRUCT, kMember); }
void BuiltinRow(benchmark::State& state) { MemberReadWrite(state, OBJECT_KIND_INSTANCE, BuiltinVar_Find("x")); }

void Local(benchmark::State& state)
{
    VMExecContext c;
    c.locals = NewLocalsObject(8);
    RValue out = Real(0);
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
            VM_StoreLocal(&c, kMember, Real(i));
            VM_ReadLocal(&c, kMember, &out);
        }
        benchmark::DoNotOptimize(out);
    }
    Report(state, 2.0 * kBatch);
    VM_FreeLocalsObject(c.locals);
}

void Global(benchmark::State& state)
{
    // The global accessors take an index but no object, so GlobalObject must be in place before
    // the loop. It is shared state, hence the reset to null after the delete.
    GlobalObject = QvObjectBase::Alloc(16, VALUE_UNSET, OBJECT_KIND_STRUCT, true);
    // Gives all 16 slots a definite kind before the first access; the loop uses index 3.
    for (int32_t i = 0; i < 16; ++i) GlobalObject->slots[i] = RValue{{0.0}, 0, VALUE_UNSET};
    RValue out = Real(0);
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
            const RValue v = Real(i);
            SetGlobalVariable(3, kNoArrayIndex, &v);
            GlobalVariable_Get(3, kNoArrayIndex, &out, false, false);
        }
        benchmark::DoNotOptimize(out);
    }
    Report(state, 2.0 * kBatch);
    delete GlobalObject;
    GlobalObject = nullptr;
}

// A bytecode loop: self.v = self.v + 1, a million times.
void SelfMemberLoop(benchmark::State& state)
{
    asmtool::Resolvers resolvers;
    // The comma expression stores the slot first and then returns true, so any variable name
    // resolves to 100000.
    resolvers.variable = [](const std::string&, int32_t, int32_t* slot) { return *slot = 100000, true; };
    // The countdown stays on the stack. Each pass subtracts 1, duplicates the counter and compares
    // the copy with 0, so the branch uses up only the comparison's result. When the counter goes
    // from 1 to 0, the test 0 > 0 fails and the loop ends after 1,000,000 passes.
    asmtool::Assembly a = asmtool::Assemble(R"(
        push.i 0
        pop.v.i self.#100003
        push.i.w 1000000
    loop:
        push.v self.#100003
        push.i 1
        add.i.v
        pop.v.v self.#100003
        push.i 1
        sub.i.i
        dup.i 0
        push.i 0
        set.i.i gt
        bt loop
    )",
                                            resolvers);
    if (!a.ok) std::abort();
    CCode code(0, 0);
    code.codeBuffer = std::make_unique<VMBuffer>();
    // The bytes are copied because ownsCode makes the buffer the owner of its block, while
    // a.code's storage still belongs to the vector.
    auto* bytes = static_cast<uint8_t*>(KV_ALLOC(a.code.size(), false));
    std::memcpy(bytes, a.code.data(), a.code.size());
    code.codeBuffer->code = bytes;
    code.codeBuffer->ownsCode = true;
    code.codeBuffer->size = static_cast<int32_t>(a.code.size());
    code.locals = 4;
    code.name = "bench";
    QvObjectBase* self = NewOwner(OBJECT_KIND_STRUCT);
    for (auto _ : state) {
        RValue result{};
        result.kind = VALUE_UNDEFINED;
        // The same self serves every iteration; the bytecode's opening store puts the member back
        // to 0, so each run does equal work.
        VMExec(&code, reinterpret_cast<CInstance*>(self), nullptr, &result, nullptr, 0, nullptr, 0, nullptr);
        benchmark::DoNotOptimize(result);
    }
    // The loop body is 10 instructions, from push.v to bt; the three before the label are not
    // counted.
    state.counters["ips"] = benchmark::Counter(10.0 * 1000000, benchmark::Counter::kIsIterationInvariantRate);
    delete self;
}

}  // namespace

BENCHMARK(Local);
BENCHMARK(InstanceMember);
BENCHMARK(StructMember);
BENCHMARK(Global);
BENCHMARK(BuiltinRow);
BENCHMARK(SelfMemberLoop)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
