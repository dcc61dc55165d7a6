// RegExp search cost on subjects without a match, where the search must scan
// the whole subject before it can answer false:
//   - /x/ over 100 KB of 'a' (a literal PCRE finds by its first byte),
//   - /(a|b)*c/ over alternating a and b, 3 KB and 10 KB: every start
//     position walks to the end of the subject; on 10 KB the walk from the
//     first position recurses deeper than the recursion limit allows, so the
//     answer is the reported limit.
// Each iteration is one RegExp "test" call through the object model's entry.
#include <benchmark/benchmark.h>

#include <string>

#include "core/console.h"
#include "core/gc_settings.h"
#include "core/memory_manager.h"
#include "core/object_base.h"
#include "game/global_object.h"
#include "game/header_flags.h"
#include "objmodel/exceptions.h"
#include "objmodel/services.h"
#include "objmodel/standard_setup.h"
#include "objmodel/std_regexp.h"
#include "vm/string_values.h"

namespace {

// The standard objects a RegExp needs, made once for the program.
struct ObjectModel {
    ObjectModel()
    {
        MemoryManager::EnableBuckets();
        CollectorThreadWanted = false;
        ObjectModel_InstallServices();
        InfoFlag15 = true;
        GlobalObject = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, true);
        InitFunctionObject();
        InitObjectObject();
        InitArrayObject();
        InitErrorObjects();
        InitStringObject();
        InitRegExpObject();
    }
};


void RunTest(benchmark::State& state, const char* pattern, const std::string& subject)
{
    static ObjectModel model;
    DummyConsole silent;  // the limit reports stay out of the benchmark's output
    tagIConsole* saved = DebugConsole;
    DebugConsole = &silent;
    RValue patternValue{};
    patternValue.kind = VALUE_UNDEFINED;
    CreateStringValue(&patternValue, pattern);
    RValue re{};
    re.kind = VALUE_UNDEFINED;
    if (!RegExpCreate(&re, &patternValue, nullptr)) {
        state.SkipWithError("pattern did not compile");
        return;
    }
    RValue text{};
    text.kind = VALUE_UNDEFINED;
    CreateStringValue(&text, subject.c_str());
    RValue* args[1] = {&text};
    bool found = false;
    for (auto _ : state) {
        RValue result{};
        result.kind = VALUE_UNDEFINED;
        RegExpTest(re.obj, re.obj, &result, 1, args);
        found = result.real != 0;
        benchmark::DoNotOptimize(found);
    }
    if (found) state.SkipWithError("unexpected match");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(subject.size()));
    ReleaseValue(&text);
    ReleaseValue(&patternValue);
    DebugConsole = saved;
}

std::string Alternating(size_t length)
{
    std::string s(length, 'a');
    for (size_t i = 1; i < length; i += 2) s[i] = 'b';
    return s;
}

void BM_LiteralWithoutMatch100K(benchmark::State& state) { RunTest(state, "x", std::string(100000, 'a')); }
void BM_AlternationWithoutMatch3K(benchmark::State& state) { RunTest(state, "(a|b)*c", Alternating(3000)); }
void BM_AlternationWithoutMatch10K(benchmark::State& state) { RunTest(state, "(a|b)*c", Alternating(10000)); }

BENCHMARK(BM_LiteralWithoutMatch100K)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AlternationWithoutMatch3K)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AlternationWithoutMatch10K)->Unit(benchmark::kMillisecond);

}  // namespace
