// The standard heap asks for large pages as it grows: the kernel's own record
// of the memory (the "hg" flag of /proc/self/smaps) is what the test reads.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/memory_manager.h"
#include "platform/heap_pages.h"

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

}  // namespace
