// The standard heap asks for large pages as it grows: the kernel's own record
// of the memory (the "hg" flag of /proc/self/smaps) is what the test reads.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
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

}  // namespace
