// Binary buffers on the paths that networking and saves take:
//   BM_BufferWriteU32Grow:  appending u32 values to a grow buffer that starts
//                           empty (amortised doubling); argument: value count;
//   BM_BufferReadU32:       reading them back from the start;
//   BM_BufferWriteF64Aligned: f64 values after a u8 header in an 8-aligned
//                           buffer (the alignment step on every write);
//   BM_BufferStrings:       a packet of string fields written and read back;
//   BM_BufferWriteBytes:    the byte writer of the save format, 4 KiB pieces.
#include <benchmark/benchmark.h>

#include <vector>

#include "data/buffer.h"
#include "vm/string_values.h"

#include "bench_wiring.h"

namespace {

RValue Real(double d)
{
    RValue v{};
    v.real = d;
    v.kind = VALUE_REAL;
    return v;
}

void BM_BufferWriteU32Grow(benchmark::State& state)
{
    const int64_t count = state.range(0);
    for (auto _ : state) {
        Buffer_Standard b(0, BUFFER_GROW, 1);
        RValue v = Real(0);
        for (int64_t i = 0; i < count; ++i) {
            v.real = double(i);
            b.Write(BUFFER_U32, &v);
        }
        benchmark::DoNotOptimize(b.data);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_BufferWriteU32Grow)->Arg(1 << 10)->Arg(1 << 16);

void BM_BufferReadU32(benchmark::State& state)
{
    const int64_t count = state.range(0);
    Buffer_Standard b(0, BUFFER_GROW, 1);
    RValue v = Real(7);
    for (int64_t i = 0; i < count; ++i) b.Write(BUFFER_U32, &v);
    RValue out{};
    out.kind = VALUE_UNDEFINED;
    for (auto _ : state) {
        b.Seek(BUFFER_SEEK_START, 0);
        for (int64_t i = 0; i < count; ++i) b.Read(BUFFER_U32, &out);
        benchmark::DoNotOptimize(out.i64);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_BufferReadU32)->Arg(1 << 16);

void BM_BufferWriteF64Aligned(benchmark::State& state)
{
    Buffer_Standard b(1 << 20, BUFFER_FIXED, 8);
    RValue header = Real(1);
    RValue v = Real(0.5);
    for (auto _ : state) {
        b.Seek(BUFFER_SEEK_START, 0);
        for (int i = 0; i < 1000; ++i) {
            b.Write(BUFFER_U8, &header);
            b.Write(BUFFER_F64, &v);
        }
        benchmark::DoNotOptimize(b.position);
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_BufferWriteF64Aligned);

void BM_BufferStrings(benchmark::State& state)
{
    Buffer_Standard b(0, BUFFER_GROW, 1);
    RValue name{};
    name.kind = VALUE_UNDEFINED;
    CreateStringValue(&name, "player_name_0123456789");
    RValue out{};
    out.kind = VALUE_UNDEFINED;
    for (auto _ : state) {
        b.Seek(BUFFER_SEEK_START, 0);
        for (int i = 0; i < 100; ++i) b.Write(BUFFER_STRING, &name);
        b.Seek(BUFFER_SEEK_START, 0);
        for (int i = 0; i < 100; ++i) b.Read(BUFFER_STRING, &out);
    }
    ReleaseValue(&out);
    ReleaseValue(&name);
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_BufferStrings);

void BM_BufferWriteBytes(benchmark::State& state)
{
    std::vector<uint8_t> piece(4096, 0x5A);
    for (auto _ : state) {
        Buffer_Standard b(0, BUFFER_GROW, 1);
        for (int i = 0; i < 256; ++i) b.WriteBufferBytes(piece.data(), 1, int32_t(piece.size()));
        benchmark::DoNotOptimize(b.data);
    }
    state.SetBytesProcessed(state.iterations() * 256 * 4096);
}
BENCHMARK(BM_BufferWriteBytes);

}  // namespace
