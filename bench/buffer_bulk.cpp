// Bulk buffer operations on large ranges:
//   BM_BufferMD5 / BM_BufferSHA1 / BM_BufferCRC32: digests of 64 MiB;
//   BM_BufferCompress vs BM_ZlibCompress2: 16 MiB of mixed text through the
//                           buffer's compressor and through zlib directly;
//   BM_BufferDecompress vs BM_ZlibUncompress: the same stream restored;
//   BM_BufferRegionCopy:    1 MiB copied into a buffer in one piece
//                           (argument 0) or across a wrap boundary (1).
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "data/buffer.h"
#include "vm/string_values.h"

#include "bench_wiring.h"

namespace {

// Both counts fit the int32_t sizes the buffer calls take: 64 << 20 is 67,108,864 and 16 << 20 is
// 16,777,216.
constexpr int32_t k64MiB = 64 << 20;
constexpr int32_t k16MiB = 16 << 20;

// The seed is fixed, so each call of one size yields identical bytes, and the buffer and zlib
// versions of a benchmark work on the same input.
std::unique_ptr<IBuffer> Filled(int32_t size)
{
    auto b = std::make_unique<Buffer_Standard>(size, BUFFER_FIXED, 1);
    // Text-like bytes that compress about as well as game saves do.
    uint32_t x = 12345;
    for (int32_t i = 0; i < size; ++i) {
        // Unsigned arithmetic wraps modulo 2^32. The index comes from bits 16 to 19 because the
        // low bits of such a generator repeat quickly, the lowest four every 16 steps. The first
        // step gives x = 3554416254, x >> 16 = 54236, and 54236 & 15 = 12, which picks '0'.
        x = x * 1103515245u + 12345u;
        b->data[i] = static_cast<uint8_t>("abcdefgh ,;:0123"[(x >> 16) & 15]);
    }
    // The bytes were stored straight through data, not with Write, so the used size has to be set
    // by hand.
    b->usedSize = size;
    return b;
}

// The digest method is a template argument, so one body times all three; they must share this
// signature.
template <void (IBuffer::*Op)(RValue*, int32_t, int32_t)>
void BM_Digest(benchmark::State& state)
{
    std::unique_ptr<IBuffer> b = Filled(k64MiB);
    for (auto _ : state) {
        RValue out{};
        out.kind = VALUE_UNDEFINED;
        ((*b).*Op)(&out, 0, -1);
        // Each pass starts with a fresh result, so the old one is released here, inside the timed
        // loop.
        ReleaseValue(&out);
    }
    state.SetBytesProcessed(state.iterations() * int64_t(k64MiB));
}
BENCHMARK_TEMPLATE(BM_Digest, &IBuffer::MD5)->Name("BM_BufferMD5")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Digest, &IBuffer::SHA1)->Name("BM_BufferSHA1")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Digest, &IBuffer::CRC32)->Name("BM_BufferCRC32")->Unit(benchmark::kMillisecond);

void BM_BufferCompress(benchmark::State& state)
{
    std::unique_ptr<IBuffer> b = Filled(k16MiB);
    for (auto _ : state) {
        int32_t length = 0;
        uint8_t* block = b->Compress(0, -1, &length);
        benchmark::DoNotOptimize(block);
        std::free(block);
    }
    state.SetBytesProcessed(state.iterations() * int64_t(k16MiB));
}
BENCHMARK(BM_BufferCompress)->Unit(benchmark::kMillisecond);

void BM_ZlibCompress2(benchmark::State& state)
{
    std::unique_ptr<IBuffer> b = Filled(k16MiB);
    // compressBound gives the worst-case size, so compress2 cannot run out of room. This block is
    // reused across iterations, whereas Compress hands back a block to free each time.
    std::vector<uint8_t> out(compressBound(k16MiB));
    for (auto _ : state) {
        // compress2 reads length as the capacity and overwrites it with the compressed size, so it
        // is reset on every pass.
        uLongf length = out.size();
        compress2(out.data(), &length, b->data, k16MiB, Z_DEFAULT_COMPRESSION);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * int64_t(k16MiB));
}
BENCHMARK(BM_ZlibCompress2)->Unit(benchmark::kMillisecond);

std::unique_ptr<IBuffer> Packed()
{
    std::unique_ptr<IBuffer> b = Filled(k16MiB);
    int32_t length = 0;
    uint8_t* block = b->Compress(0, -1, &length);
    // Sized to exactly the compressed length, since BM_ZlibUncompress passes packed->size as the
    // stream's length.
    auto packed = std::make_unique<Buffer_Standard>(length, BUFFER_FIXED, 1);
    std::memcpy(packed->data, block, static_cast<size_t>(length));
    packed->usedSize = length;
    std::free(block);
    return packed;
}

void BM_BufferDecompress(benchmark::State& state)
{
    std::unique_ptr<IBuffer> packed = Packed();
    for (auto _ : state) {
        int32_t length = 0;
        uint8_t* block = packed->Decompress(&length);
        benchmark::DoNotOptimize(block);
        std::free(block);
    }
    // The rate counts restored bytes, not compressed ones, so it compares directly with
    // BM_ZlibUncompress.
    state.SetBytesProcessed(state.iterations() * int64_t(k16MiB));
}
BENCHMARK(BM_BufferDecompress)->Unit(benchmark::kMillisecond);

void BM_ZlibUncompress(benchmark::State& state)
{
    std::unique_ptr<IBuffer> packed = Packed();
    for (auto _ : state) {
        // The same output the buffer builds: a fresh block each time.
        std::vector<uint8_t> out(k16MiB);
        uLongf length = out.size();
        uncompress(out.data(), &length, packed->data, static_cast<uLong>(packed->size));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * int64_t(k16MiB));
}
BENCHMARK(BM_ZlibUncompress)->Unit(benchmark::kMillisecond);

void BM_BufferRegionCopy(benchmark::State& state)
{
    const bool wrap = state.range(0) != 0;
    constexpr int32_t kMiB = 1 << 20;
    std::vector<uint8_t> source(kMiB, 7);
    Buffer_Standard b(2 * kMiB, wrap ? BUFFER_WRAP : BUFFER_FIXED, 1);
    // When wrapping, the copy starts at 2,097,152 - 524,288 = 1,572,864, so half of the 1 MiB fits
    // before the end and the other half continues at the start.
    const int32_t at = wrap ? 2 * kMiB - kMiB / 2 : 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CopyMemoryIntoBuffer(&b, source.data(), kMiB, 0, kMiB, at, false, wrap, false));
    }
    state.SetBytesProcessed(state.iterations() * int64_t(kMiB));
}
BENCHMARK(BM_BufferRegionCopy)->Arg(0)->Arg(1);

}  // namespace
