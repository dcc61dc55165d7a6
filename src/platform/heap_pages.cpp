#include "platform/heap_pages.h"

#include <atomic>
#include <cstdint>

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

#if defined(__linux__) && defined(__GLIBC__)
constexpr uintptr_t kSmallPage = 4096;
// A growth holds seven whole aligned 2 MB pages wherever it starts.
constexpr int kGrowthStep = 16 << 20;
constexpr int kMappedFrom = 4 << 20;

// The heap's end, rounded down to a small page, as last seen; 0 before
// HeapPages_Init.
std::atomic<uintptr_t> s_seenEnd{0};

uintptr_t HeapEnd()
{
    const auto end = reinterpret_cast<uintptr_t>(sbrk(0));
    return end == static_cast<uintptr_t>(-1) ? 0 : end & ~(kSmallPage - 1);
}
#endif

}  // namespace

void HeapPages_Init()
{
#if defined(__linux__) && defined(__GLIBC__)
    uintptr_t expected = 0;
    const uintptr_t end = HeapEnd();
    if (end == 0 || !s_seenEnd.compare_exchange_strong(expected, end)) return;
    // What the heap holds so far stays as it is; from here on it grows by
    // stretches large pages fit in, each advised as it comes. Setting the pad
    // stops the C library from raising its threshold for mapping a block of
    // its own as blocks come and go, so the threshold is set here to what
    // the raising would reach for the blocks the pools' pages and most
    // arrays are: below it a block comes from the heap (and its large
    // pages), above it from a mapping of its own (resized by remapping).
    mallopt(M_TOP_PAD, kGrowthStep);
    mallopt(M_MMAP_THRESHOLD, kMappedFrom);
#endif
}

void HeapPages_NoteGrowth()
{
#if defined(__linux__) && defined(__GLIBC__)
    uintptr_t from = s_seenEnd.load(std::memory_order_relaxed);
    if (from == 0) return;
    const uintptr_t end = HeapEnd();
    if (end == from || end == 0) return;
    if (!s_seenEnd.compare_exchange_strong(from, end, std::memory_order_relaxed)) return;
    // A heap that shrank is only noted: the stretch it grows back by is new
    // memory, advised when it comes.
    if (end > from) madvise(reinterpret_cast<void*>(from), end - from, MADV_HUGEPAGE);
#endif
}
