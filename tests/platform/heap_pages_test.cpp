// The standard heap asks for large pages as it grows: the kernel's own record
// of the memory (the "hg" flag of /proc/self/smaps) is what the test reads.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "core/memory_manager.h"
#include "platform/heap_pages.h"
#include "platform/sanitizer.h"

namespace {

// The VmFlags line of the mapping that holds the address; empty when none does.
std::string MappingFlagsOf(uintptr_t address)
{
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        unsigned long long first = 0, end = 0;
        char dash = 0;
        std::istringstream head(line);
        if (head >> std::hex >> first >> dash >> end && dash == '-' && line.find(' ') > line.find('-')) {
            inside = address >= first && address < end;
            continue;
        }
        if (inside && line.rfind("VmFlags:", 0) == 0) return line;
    }
    return {};
}

TEST(HeapPages, GrownHeapIsAdvisedForLargePages)
{
    if (!std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled")) GTEST_SKIP() << "no large pages here";
    HeapPages_Init();
    const auto start = reinterpret_cast<uintptr_t>(sbrk(0));
    // Header blocks (above the pools' largest class) until the heap grew by
    // several of its steps.
    std::vector<void*> blocks;
    while (blocks.size() < 40000 && reinterpret_cast<uintptr_t>(sbrk(0)) - start < (48u << 20))
        blocks.push_back(MemoryManager::Alloc(2000, __FILE__, __LINE__, false));
    const bool grew = reinterpret_cast<uintptr_t>(sbrk(0)) - start >= (48u << 20);
    // Late blocks lie in stretches the heap grew by after the start.
    const std::string late = MappingFlagsOf(reinterpret_cast<uintptr_t>(blocks[blocks.size() * 3 / 4]));
    const std::string last = MappingFlagsOf(reinterpret_cast<uintptr_t>(blocks.back()));
    for (void* block : blocks) MemoryManager::Free(block);
    // A sanitizer's heap is not the C library's: the break never moves.
    if (!grew) GTEST_SKIP() << "the heap does not grow by the program break here";
    EXPECT_NE(late.find(" hg"), std::string::npos) << late;
    EXPECT_NE(last.find(" hg"), std::string::npos) << last;
}

TEST(HeapPages, BlocksKeepTheirBytesAcrossTheLineToMappingsOfTheirOwn)
{
    const int64_t mappedAtStart = HeapPages_MappedBytes();
    // Up and down across the line, and within each side.
    const size_t sizes[] = {1000, kHeapMappedFrom - 1, kHeapMappedFrom, 3 * kHeapMappedFrom + 5, 40 << 20,
                            kHeapMappedFrom + 1, 5000, 200000, 100};
    auto byteAt = [](size_t i) { return static_cast<unsigned char>((i * 31 + i / 4096) & 0xff); };
    auto* block = static_cast<unsigned char*>(HeapPages_Allocate(sizes[0], true));
    ASSERT_NE(block, nullptr);
    for (size_t i = 0; i < sizes[0]; ++i) ASSERT_EQ(block[i], 0);
    for (size_t i = 0; i < sizes[0]; ++i) block[i] = byteAt(i);
    size_t held = sizes[0];
    for (size_t k = 1; k < std::size(sizes); ++k) {
        const size_t size = sizes[k];
        block = static_cast<unsigned char*>(HeapPages_Resize(block, held, size));
        ASSERT_NE(block, nullptr) << size;
        const size_t kept = held < size ? held : size;
        size_t wrong = 0;
        for (size_t i = 0; i < kept; ++i) wrong += block[i] != byteAt(i);
        EXPECT_EQ(wrong, 0u) << held << " -> " << size;
        for (size_t i = kept; i < size; ++i) block[i] = byteAt(i);
        held = size;
    }
    HeapPages_Release(block, held);
    EXPECT_EQ(HeapPages_MappedBytes(), mappedAtStart);

    // A block of its own mapping is zero pages, counted while it lives.
    auto* big = static_cast<unsigned char*>(HeapPages_Allocate(kHeapMappedFrom * 2, true));
    ASSERT_NE(big, nullptr);
    size_t nonzero = 0;
    for (size_t i = 0; i < kHeapMappedFrom * 2; i += 512) nonzero += big[i] != 0;
    EXPECT_EQ(nonzero, 0u);
    HeapPages_Release(big, kHeapMappedFrom * 2);
    EXPECT_EQ(HeapPages_MappedBytes(), mappedAtStart);
}

// Kept blocks: zero, advised for large pages, apart from one another, each
// given back or resized alone without touching its neighbours' bytes.
TEST(HeapPages, KeptBlocksAreZeroLargePagedAndStandAlone)
{
    const int64_t mappedAtStart = HeapPages_MappedBytes();
#if defined(KV_ASAN)
    const bool large = false;  // the sanitizer's heap takes every block
#else
    const bool large = static_cast<bool>(std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled"));
#endif
    // More than one stretch's worth, in sizes of the pools' pages.
    const size_t sizes[] = {(1u << 20) + 4096, (512u << 10) + 4096, (128u << 10) + 4096, (2u << 20) + 4096};
    std::vector<std::pair<unsigned char*, size_t>> blocks;
    size_t total = 0;
    for (int i = 0; total < (160u << 20); ++i) {
        const size_t size = sizes[i % std::size(sizes)];
        auto* block = static_cast<unsigned char*>(HeapPages_AllocateKept(size));
        ASSERT_NE(block, nullptr);
        blocks.emplace_back(block, size);
        total += size;
    }
    auto byteOf = [](size_t k, size_t i) { return static_cast<unsigned char>((k * 7 + i / 4096) | 1); };
    for (size_t k = 0; k < blocks.size(); ++k) {
        auto [block, size] = blocks[k];
        size_t nonzero = 0;
        for (size_t i = 0; i < size; i += 4096) nonzero += block[i] != 0 || block[size - 1] != 0;
        EXPECT_EQ(nonzero, 0u) << k;
        for (size_t i = 0; i < size; i += 4096) block[i] = byteOf(k, i);
        block[size - 1] = byteOf(k, size - 1);
    }
    if (large) {
        const std::string flags = MappingFlagsOf(reinterpret_cast<uintptr_t>(blocks.back().first));
        EXPECT_NE(flags.find(" hg"), std::string::npos) << flags;
    }
    // Every third given back, every third of the rest grown: the others keep
    // every byte.
    for (size_t k = 0; k < blocks.size(); k += 3) {
        HeapPages_Release(blocks[k].first, blocks[k].second);
        blocks[k].first = nullptr;
    }
    for (size_t k = 1; k < blocks.size(); k += 3) {
        auto& [block, size] = blocks[k];
        block = static_cast<unsigned char*>(HeapPages_Resize(block, size, size * 2));
        ASSERT_NE(block, nullptr);
        size *= 2;
    }
    for (size_t k = 0; k < blocks.size(); ++k) {
        auto [block, size] = blocks[k];
        if (block == nullptr) continue;
        const size_t written = k % 3 == 1 ? size / 2 : size;
        size_t wrong = 0;
        for (size_t i = 0; i < written; i += 4096) wrong += block[i] != byteOf(k, i);
        wrong += block[written - 1] != byteOf(k, written - 1);
        EXPECT_EQ(wrong, 0u) << k;
    }
    for (auto [block, size] : blocks)
        if (block != nullptr) HeapPages_Release(block, size);
    EXPECT_EQ(HeapPages_MappedBytes(), mappedAtStart);
}

// A game that makes thousands of objects of one class fills its pool's
// later pages: those lie in large pages.
TEST(HeapPages, PoolPagesPastThePoolsFirstAreAdvisedForLargePages)
{
#if defined(KV_ASAN)
    GTEST_SKIP() << "the sanitizer's heap takes every block";
#endif
    if (!std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled")) GTEST_SKIP() << "no large pages here";
    MemoryManager::EnableBuckets();
    std::vector<void*> blocks;
    for (int i = 0; i < 40000; ++i) blocks.push_back(MemoryManager::Alloc(200, __FILE__, __LINE__, false));
    const std::string last = MappingFlagsOf(reinterpret_cast<uintptr_t>(blocks.back()));
    for (void* block : blocks) MemoryManager::Free(block);
    EXPECT_NE(last.find(" hg"), std::string::npos) << last;
}

}  // namespace
