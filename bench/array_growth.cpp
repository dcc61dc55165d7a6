// Growing containers one item at a time, from empty, at 1,000 to 1,000,000
// items (the argument): each iteration builds the whole container and frees
// it. Growth is geometric, so the time per item stays flat as the count
// grows; a container that reallocated to the exact size on every append would
// make it grow with the count.
//   BM_ArrayAppendByIndex: a[i] = i on a struct member, through the variable
//                          layer's element write (what pop.v with an index does);
//   BM_ArrayPush:          array_push(a, i);
//   BM_DsListAdd:          ds_list_add(list, i);
//   BM_DsListSet:          ds_list_set(list, i, i), each store one past the end;
//   BM_BufferWriteString:  buffer_write(b, buffer_string, "item") into a
//                          buffer_grow buffer made with 1 byte.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/object_base.h"
#include "data/buffer.h"
#include "data/builtins_ds.h"
#include "data/ds_pools.h"
#include "vm/array_access.h"
#include "vm/builtin_registry.h"
#include "vm/builtin_variables.h"
#include "vm/builtins_array.h"
#include "vm/string_values.h"
#include "vm/variable_access.h"

#include "bench_wiring.h"

namespace {

constexpr int32_t kMember = 100003;

RValue Real(double d)
{
    RValue v{};
    v.real = d;
    v.kind = VALUE_REAL;
    return v;
}

const BuiltinFunction* Builtin(const char* name)
{
    static const bool registered = (InitArrayFunctions(), InitDsFunctions(), true);
    (void)registered;
    int32_t index = -1;
    return FindFunctionByName(name, &index) ? BuiltinFunctionAt(index) : nullptr;
}

void Items(benchmark::State& state)
{
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void BM_ArrayAppendByIndex(benchmark::State& state)
{
    BuiltinVar_Init();
    const auto n = static_cast<int32_t>(state.range(0));
    QvObjectBase* owner = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
    for (auto _ : state) {
        for (int32_t i = 0; i < n; ++i) {
            const RValue v = Real(i);
            Variable_SetValue(owner, kMember, i, &v);
        }
        const RValue undefined{{0.0}, 0, VALUE_UNDEFINED};
        Variable_SetValue(owner, kMember, kNoArrayIndex, &undefined);
    }
    Items(state);
    delete owner;
}

void BM_ArrayPush(benchmark::State& state)
{
    const BuiltinFunction* push = Builtin("array_push");
    const auto n = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        RValue args[2] = {{}, Real(0)};
        args[0].arr = NewArrayObject();
        args[0].kind = VALUE_ARRAY;
        for (int32_t i = 0; i < n; ++i) {
            args[1] = Real(i);
            RValue result{{0.0}, 0, VALUE_UNDEFINED};
            push->handler(result, nullptr, nullptr, 2, args);
        }
        benchmark::DoNotOptimize(args[0].arr->length);
        ReleaseValue(&args[0]);
    }
    Items(state);
}

// n stores into a new list: store(list, i) calls the built-in.
template <class Store>
void FillLists(benchmark::State& state, Store&& store)
{
    const BuiltinFunction* create = Builtin("ds_list_create");
    const auto n = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        RValue list{{0.0}, 0, VALUE_UNDEFINED};
        create->handler(list, nullptr, nullptr, 0, nullptr);
        for (int32_t i = 0; i < n; ++i) store(list, i);
        Ds_FreeAll();
    }
    Items(state);
}

void BM_DsListAdd(benchmark::State& state)
{
    const BuiltinFunction* add = Builtin("ds_list_add");
    FillLists(state, [add](const RValue& list, int32_t i) {
        RValue args[2] = {list, Real(i)};
        RValue result{{0.0}, 0, VALUE_UNDEFINED};
        add->handler(result, nullptr, nullptr, 2, args);
    });
}

void BM_DsListSet(benchmark::State& state)
{
    const BuiltinFunction* set = Builtin("ds_list_set");
    FillLists(state, [set](const RValue& list, int32_t i) {
        RValue args[3] = {list, Real(i), Real(i)};
        RValue result{{0.0}, 0, VALUE_UNDEFINED};
        set->handler(result, nullptr, nullptr, 3, args);
    });
}

void BM_BufferWriteString(benchmark::State& state)
{
    const auto n = static_cast<int32_t>(state.range(0));
    RValue text{{0.0}, 0, VALUE_UNDEFINED};
    CreateStringValue(&text, "item");
    for (auto _ : state) {
        Buffer_Standard buffer(1, BUFFER_GROW, 1);
        for (int32_t i = 0; i < n; ++i) buffer.Write(BUFFER_STRING, &text);
        benchmark::DoNotOptimize(buffer.position);
    }
    ReleaseValue(&text);
    Items(state);
}

}  // namespace

BENCHMARK(BM_ArrayAppendByIndex)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArrayPush)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DsListAdd)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DsListSet)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BufferWriteString)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
