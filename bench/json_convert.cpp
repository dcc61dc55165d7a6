// The JSON built-ins at the sizes games reach:
//   BM_JsonDecode:     json_decode of a 10 MB document (an object holding a
//                      list of small objects), maps and lists made and freed;
//   BM_JsonCParseOnly: json-c's own parse of the same text, for comparison
//                      (json_decode should stay within twice this);
//   BM_JsonEncode:     json_encode of a 100,000-entry map (string keys, real
//                      values).
#include <benchmark/benchmark.h>

#include <string>

#include <json-c/json.h>

#include "data/builtins_json.h"
#include "data/ds_map.h"
#include "data/ds_pools.h"
#include "vm/string_values.h"

#include "bench_wiring.h"

namespace {

const std::string& TenMegabyteDocument()
{
    static const std::string text = [] {
        std::string t = "{\"items\": [";
        for (int i = 0; t.size() < 10u * 1024 * 1024; ++i) {
            if (i > 0) t += ", ";
            t += "{\"id\": " + std::to_string(i) + ", \"name\": \"item" + std::to_string(i) +
                 "\", \"tags\": [1, 2.5, true, null], \"pos\": {\"x\": 1.25, \"y\": -3}}";
        }
        t += "]}";
        return t;
    }();
    return text;
}

void BM_JsonDecode(benchmark::State& state)
{
    const std::string& text = TenMegabyteDocument();
    RValue arg{};
    arg.kind = VALUE_UNDEFINED;
    NewStringRecord(&arg, text.c_str());
    for (auto _ : state) {
        RValue out{};
        out.kind = VALUE_UNDEFINED;
        F_JsonDecode(out, nullptr, nullptr, 1, &arg);
        state.PauseTiming();
        DsMap_Destroy(static_cast<int32_t>(out.real));
        state.ResumeTiming();
    }
    ReleaseValue(&arg);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_JsonDecode)->Unit(benchmark::kMillisecond);

void BM_JsonCParseOnly(benchmark::State& state)
{
    const std::string& text = TenMegabyteDocument();
    for (auto _ : state) {
        json_object* document = json_tokener_parse(text.c_str());
        benchmark::DoNotOptimize(document);
        state.PauseTiming();
        json_object_put(document);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_JsonCParseOnly)->Unit(benchmark::kMillisecond);

void BM_JsonEncode(benchmark::State& state)
{
    const int32_t index = DsMap_Create(0);
    CDS_Map* map = DsMap_Get(index);
    for (int i = 0; i < 100000; ++i) {
        RValue key{};
        key.kind = VALUE_UNDEFINED;
        NewStringRecord(&key, ("key" + std::to_string(i)).c_str());
        RValue value{};
        value.real = i * 0.5;
        value.kind = VALUE_REAL;
        map->Add(key, value);
        ReleaseValue(&key);
    }
    RValue arg{};
    arg.real = index;
    arg.kind = VALUE_REAL;
    for (auto _ : state) {
        RValue out{};
        out.kind = VALUE_UNDEFINED;
        F_JsonEncode(out, nullptr, nullptr, 1, &arg);
        ReleaseValue(&out);
    }
    DsMap_Destroy(index);
}
BENCHMARK(BM_JsonEncode)->Unit(benchmark::kMillisecond);

}  // namespace
