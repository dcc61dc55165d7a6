#include "platform/heap_pages.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/sanitizer.h"

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#define KV_HEAP_PAGES 1
#endif

namespace {

#if defined(KV_HEAP_PAGES) && !defined(KV_ASAN)
constexpr bool kOwnMappings = true;
#else
constexpr bool kOwnMappings = false;
#endif

constexpr size_t kSmallPage = 4096;
std::atomic<int64_t> s_mappedBytes{0};

bool IsOwnMapping(size_t bytes) { return kOwnMappings && bytes >= kHeapMappedFrom; }
size_t MappingLength(size_t bytes) { return (bytes + kSmallPage - 1) & ~(kSmallPage - 1); }

#if defined(KV_HEAP_PAGES)
// A growth holds seven whole aligned 2 MB pages wherever it starts.
constexpr int kGrowthStep = 16 << 20;

// The heap's end, rounded down to a small page, as last seen; 0 before
// HeapPages_Init.
std::atomic<uintptr_t> s_seenEnd{0};

uintptr_t HeapEnd()
{
    const auto end = reinterpret_cast<uintptr_t>(sbrk(0));
    return end == static_cast<uintptr_t>(-1) ? 0 : end & ~(kSmallPage - 1);
}
#endif

// Advises the stretch the heap grew by since the last call. Cheap when it
// did not grow.
void NoteGrowth()
{
#if defined(KV_HEAP_PAGES)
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

void* Map(size_t bytes)
{
#if defined(KV_HEAP_PAGES)
    void* p = mmap(nullptr, MappingLength(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return nullptr;
    s_mappedBytes.fetch_add(static_cast<int64_t>(MappingLength(bytes)), std::memory_order_relaxed);
    return p;
#else
    (void)bytes;
    return nullptr;
#endif
}

#if defined(KV_HEAP_PAGES)
// Kept blocks are carved one after another from a stretch of address space
// reserved at once and advised for large pages; a carved range is never
// carved again, so it stays zero until written, and unmapping or remapping
// it alone (as any mapping of its own) leaves its neighbours be.
constexpr size_t kLargePage = 2 << 20;
constexpr size_t kKeptStretch = 64 << 20;

struct KeptStretch {
    std::mutex lock;
    uintptr_t next = 0;  // the first byte not carved yet
    uintptr_t end = 0;
};
KeptStretch s_kept;

// A new stretch, large-page aligned; the old one's uncarved tail is let go.
bool ReserveKeptStretch()
{
    void* p = mmap(nullptr, kKeptStretch + kLargePage, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) return false;
    // The reservation is a large page longer than the stretch: what lies
    // before the aligned start and after the stretch's end goes back.
    const auto first = reinterpret_cast<uintptr_t>(p);
    const uintptr_t last = first + kKeptStretch + kLargePage;
    const uintptr_t aligned = (first + kLargePage - 1) & ~(kLargePage - 1);
    const uintptr_t end = aligned + kKeptStretch;
    if (aligned > first) munmap(p, aligned - first);
    if (last > end) munmap(reinterpret_cast<void*>(end), last - end);
    madvise(reinterpret_cast<void*>(aligned), kKeptStretch, MADV_HUGEPAGE);
    if (s_kept.end > s_kept.next) munmap(reinterpret_cast<void*>(s_kept.next), s_kept.end - s_kept.next);
    s_kept.next = aligned;
    s_kept.end = end;
    return true;
}

void* CarveKept(size_t bytes)
{
    const size_t length = MappingLength(bytes);
    if (length > kKeptStretch / 4) return Map(bytes);
    std::lock_guard<std::mutex> hold(s_kept.lock);
    if (s_kept.end - s_kept.next < length && !ReserveKeptStretch()) return nullptr;
    void* p = reinterpret_cast<void*>(s_kept.next);
    s_kept.next += length;
    s_mappedBytes.fetch_add(static_cast<int64_t>(length), std::memory_order_relaxed);
    return p;
}
#endif

void* Remap(void* block, size_t oldBytes, size_t newBytes)
{
#if defined(KV_HEAP_PAGES)
    const size_t from = MappingLength(oldBytes), to = MappingLength(newBytes);
    if (from == to) return block;
    void* p = mremap(block, from, to, MREMAP_MAYMOVE);
    if (p == MAP_FAILED) return nullptr;
    s_mappedBytes.fetch_add(static_cast<int64_t>(to) - static_cast<int64_t>(from), std::memory_order_relaxed);
    return p;
#else
    (void)block, (void)oldBytes, (void)newBytes;
    return nullptr;
#endif
}

}  // namespace

void HeapPages_Init()
{
#if defined(KV_HEAP_PAGES)
    uintptr_t expected = 0;
    const uintptr_t end = HeapEnd();
    if (end == 0 || !s_seenEnd.compare_exchange_strong(expected, end)) return;
    // What the heap holds so far stays as it is; from here on it grows by
    // stretches large pages fit in, each advised as it comes.
    mallopt(M_TOP_PAD, kGrowthStep);
#endif
}

void* HeapPages_Allocate(size_t bytes, bool clear)
{
    if (IsOwnMapping(bytes)) return Map(bytes);
    void* p = clear ? std::calloc(1, bytes) : std::malloc(bytes);
    if (p) NoteGrowth();
    return p;
}

void* HeapPages_Resize(void* block, size_t oldBytes, size_t newBytes)
{
    const bool was = IsOwnMapping(oldBytes), will = IsOwnMapping(newBytes);
    if (was && will) return Remap(block, oldBytes, newBytes);
    if (!was && !will) {
        void* p = std::realloc(block, newBytes);
        if (p) NoteGrowth();
        return p;
    }
    // Across the line between the heap and mappings of their own.
    void* p = HeapPages_Allocate(newBytes, false);
    if (!p) return nullptr;
    std::memcpy(p, block, oldBytes < newBytes ? oldBytes : newBytes);
    HeapPages_Release(block, oldBytes);
    return p;
}

void HeapPages_Release(void* block, size_t bytes)
{
    if (!block) return;
    if (!IsOwnMapping(bytes)) {
        std::free(block);
        return;
    }
#if defined(KV_HEAP_PAGES)
    munmap(block, MappingLength(bytes));
    s_mappedBytes.fetch_sub(static_cast<int64_t>(MappingLength(bytes)), std::memory_order_relaxed);
#endif
}

void* HeapPages_AllocateKept(size_t bytes)
{
#if defined(KV_HEAP_PAGES)
    if (IsOwnMapping(bytes)) return CarveKept(bytes);
#endif
    return HeapPages_Allocate(bytes, true);
}

int64_t HeapPages_MappedBytes() { return s_mappedBytes.load(std::memory_order_relaxed); }
