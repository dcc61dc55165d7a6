// The tracked memory manager.
//
// Three kinds of pointer reach Free: pool blocks (found by a halving search
// over the sorted page table), header blocks and moved aligned blocks (found
// in two address registries), and blocks of the plain C heap (everything
// else, handed to free()). The registries replace guessing from the bytes in
// front of a pointer, which could fault or trip the address sanitizer on a
// foreign block; the guard words are still written as the block's mark.
//
// Every global here is constant-initialised: allocations start during static
// construction, before any constructor of ours has run, and the lock is made
// by whichever operation comes first. Pools stay off until EnableBuckets.
// Small pool blocks also pass through per-thread caches (see below), which
// take the lock once per batch instead of once per block.
#include "core/memory_manager.h"

#include <array>
#include <atomic>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/bucket.h"
#include "core/console.h"
#include "core/memory_usage.h"
#include "core/prefetch.h"
#include "platform/heap_pages.h"
#include "platform/mutex.h"
#include "platform/sanitizer.h"
#include "platform/thread.h"

int MemoryManagerCorruptFlag = 0;

// Defined beside the global allocation operators; reading it here pulls that
// object file into every program that links the manager.
extern const int g_OperatorNewLinked;

namespace {

constexpr uint32_t kGuardLow = 0xDEADC0DE;
constexpr uint32_t kGuardHigh = 0xBAADB00B;
constexpr uint32_t kAlignedMarker = 0x1234ABCD;
constexpr uint32_t kAlignedFlag = 0x80000000u;
constexpr size_t kMaxAlignment = size_t{1} << 30;  // the distance must fit in 31 bits
// No x86-64 user address space holds more; larger requests fail without
// asking the heap (whose sanitizer build would abort on them).
constexpr size_t kMaxRequest = size_t{1} << 47;

struct BlockHeader {
    uint64_t size;
    uint32_t guardLow;
    uint32_t guardHigh;
    unsigned char unused[16];
};
static_assert(sizeof(BlockHeader) == 32, "user blocks stay 16-byte aligned behind the header");

// Open-addressing set of addresses on the plain C heap: linear probing,
// backward-shift deletion, at most half full.
class AddressSet {
public:
    constexpr AddressSet() = default;

    bool Contains(uintptr_t key) const { return count_ != 0 && slots_[Find(key)] == key; }

    bool Insert(uintptr_t key)
    {
        if ((count_ + 1) * 2 > capacity_ && !Grow()) return false;
        size_t i = Find(key);
        if (slots_[i] != key) {
            slots_[i] = key;
            ++count_;
        }
        return true;
    }

    bool Erase(uintptr_t key)
    {
        if (count_ == 0) return false;
        size_t i = Find(key);
        if (slots_[i] != key) return false;
        size_t mask = capacity_ - 1;
        for (size_t j = (i + 1) & mask; slots_[j] != 0; j = (j + 1) & mask) {
            size_t home = Home(slots_[j]);
            // The entry at j may fill the hole at i unless its home lies
            // cyclically in (i, j].
            bool stays = i <= j ? (home > i && home <= j) : (home > i || home <= j);
            if (!stays) {
                slots_[i] = slots_[j];
                i = j;
            }
        }
        slots_[i] = 0;
        --count_;
        return true;
    }

private:
    size_t Home(uintptr_t key) const { return static_cast<size_t>(((key >> 4) * 0x9E3779B97F4A7C15ull) >> shift_); }

    // The slot holding key, or the empty slot where it would go.
    size_t Find(uintptr_t key) const
    {
        size_t mask = capacity_ - 1;
        size_t i = Home(key);
        while (slots_[i] != 0 && slots_[i] != key) i = (i + 1) & mask;
        return i;
    }

    bool Grow()
    {
        size_t capacity = capacity_ ? capacity_ * 2 : 256;
        auto* slots = static_cast<uintptr_t*>(std::calloc(capacity, sizeof(uintptr_t)));
        if (!slots) return false;
        uintptr_t* old = slots_;
        size_t oldCapacity = capacity_;
        slots_ = slots;
        capacity_ = capacity;
        shift_ = 64 - static_cast<unsigned>(std::countr_zero(capacity));
        for (size_t k = 0; k < oldCapacity; ++k)
            if (old[k]) slots_[Find(old[k])] = old[k];
        std::free(old);
        return true;
    }

    uintptr_t* slots_ = nullptr;
    size_t capacity_ = 0;
    size_t count_ = 0;
    unsigned shift_ = 63;
};

// Sorted (first byte, last byte) pairs of every registered page, flattened.
class PageTable {
public:
    constexpr PageTable() = default;

    bool Init()
    {
        words_ = static_cast<uintptr_t*>(std::malloc(2 * 16 * sizeof(uintptr_t)));
        capacity_ = words_ ? 16 : 0;
        return words_ != nullptr;
    }

    bool Insert(uintptr_t first, uintptr_t last)
    {
        if (count_ + 1 >= capacity_) {
            size_t capacity = capacity_ * 3 / 2;
            auto* words = static_cast<uintptr_t*>(std::realloc(words_, 2 * capacity * sizeof(uintptr_t)));
            if (!words) return false;
            words_ = words;
            capacity_ = capacity;
        }
        size_t pos = LowerBound(first);  // even: pages never overlap
        std::memmove(words_ + pos + 2, words_ + pos, (2 * count_ - pos) * sizeof(uintptr_t));
        words_[pos] = first;
        words_[pos + 1] = last;
        ++count_;
        return true;
    }

    // The last byte of the page that holds address, or 0.
    uintptr_t PageLast(uintptr_t address) const
    {
        size_t pos = LowerBound(address);
        return (pos & 1) ? words_[pos] : 0;
    }

    // The pool owning the page that holds address, or null.
    CBucketBase* Find(uintptr_t address) const
    {
        size_t pos = LowerBound(address);
        if ((pos & 1) == 0) return nullptr;
        return reinterpret_cast<CBucketBase* const*>(words_[pos - 1])[1];
    }

    // The same, with the page's first and last byte.
    CBucketBase* FindPage(uintptr_t address, uintptr_t* first, uintptr_t* last) const
    {
        size_t pos = LowerBound(address);
        if ((pos & 1) == 0) return nullptr;
        *first = words_[pos - 1];
        *last = words_[pos];
        return reinterpret_cast<CBucketBase* const*>(words_[pos - 1])[1];
    }

private:
    // The first flattened word not below address; branch-free halving, as
    // the probes of a free are unpredictable.
    size_t LowerBound(uintptr_t address) const
    {
        size_t n = 2 * count_;
        if (n == 0) return 0;
        const uintptr_t* base = words_;
        while (n > 1) {
            size_t half = n / 2;
            base = base[half - 1] < address ? base + half : base;
            n -= half;
        }
        return static_cast<size_t>(base - words_) + (*base < address);
    }

    uintptr_t* words_ = nullptr;
    size_t count_ = 0;
    size_t capacity_ = 0;
};

constinit GlobalMutex g_mutex("MemoryManagerMutex");

constinit CBucket<8, 131072, true> g_pool8;
constinit CBucket<16, 262144, true> g_pool16;
constinit CBucket<32, 262144, true> g_pool32;
constinit CBucket<64, 524288, true> g_pool64;
constinit CBucket<128, 524288, true> g_pool128;
constinit CBucket<256, 1048576, true> g_pool256;
constinit CBucket<512, 2097152, true> g_pool512;
constinit CBucket<16384, 262144, true> g_pool16384;

constexpr int kPoolCount = 8;
constinit CBucketBase* const g_pools[kPoolCount] = {&g_pool8,   &g_pool16,  &g_pool32,  &g_pool64,
                                                    &g_pool128, &g_pool256, &g_pool512, &g_pool16384};
constexpr size_t kPoolBlockSize[kPoolCount] = {8, 16, 32, 64, 128, 256, 512, 16384};

template <auto& Pool>
bool AddPageTo()
{
    return Pool.AddPage();
}
constexpr bool (*kAddPage[kPoolCount])() = {AddPageTo<g_pool8>,   AddPageTo<g_pool16>,  AddPageTo<g_pool32>,
                                            AddPageTo<g_pool64>,  AddPageTo<g_pool128>, AddPageTo<g_pool256>,
                                            AddPageTo<g_pool512>, AddPageTo<g_pool16384>};

// Guarded by g_mutex.
constinit PageTable g_pageTable;
constinit AddressSet g_headerBlocks;
constinit AddressSet g_alignedBlocks;
int64_t g_headerBlockCount = 0;
int64_t g_poolPageCount = 0;  // header blocks that are pool pages
int64_t g_headerBlockBytes = 0;
bool g_bucketsReady = false;

constinit std::atomic<bool> g_bucketsEnabled{false};
constinit std::atomic<size_t> g_failRequestsFrom{0};  // test hook, 0: off
constinit std::atomic<MemoryManager::FailureCallback> g_failureCallback{nullptr};
constinit std::atomic<const CBucketBase*> g_stackPool{nullptr};

using Lock = MutexLock<GlobalMutex>;

// 0..6 for 1..512 bytes, 7 for exactly 16384, -1 for every other size.
constexpr int PoolIndex(size_t size)
{
    if (size <= 512) return size <= 8 ? 0 : static_cast<int>(std::bit_width(size - 1)) - 3;
    return size == 16384 ? 7 : -1;
}

BlockHeader* HeaderOf(uintptr_t user)
{
    return reinterpret_cast<BlockHeader*>(user - sizeof(BlockHeader));
}

// ---- per-thread block caches ------------------------------------------------
//
// Each thread keeps up to kCacheLimit freed blocks of each small class and
// hands them out again without the lock; the lock is taken once per
// kCacheBatch blocks moved between a cache and the shared side. A freed
// block's pool is found through the thread's page hints: pool pages are never
// given back, so a page's bounds and class, once read from the page table
// under the lock, stay true for the life of the process. Blocks waiting in a
// cache or on a shelf count as free (GetLiveBlockCount, GetBucketBytesFree); a
// thread's cache goes back to the pools when the thread ends.
//
// A cache holds its freed blocks as an array of addresses, not as a list
// linked through the blocks, and a full cache moves its oldest batch to the
// class's shelf as addresses too, from where an empty cache takes a batch back
// whole. So a block freed on one thread (the collector's) and handed out on
// another (the main one) is not read or written on the way: a linked list
// would make the taker walk, under the lock, lines the freeing core last wrote.
// Only when the shelf is full or empty do blocks go to or come from the pool's
// free list.
//
// When there is nothing to take, a cache takes a run of never-used blocks
// from the pool's page cursor instead: they are not linked, so they stay zero
// and a zeroed request for one is not cleared again (nor its page touched).
constexpr int kCachedClasses = 7;  // 8 .. 512 bytes; 16384-byte blocks are not cached
constexpr int32_t kCacheLimit = 256;
constexpr int32_t kCacheBatch = 128;
// A collection pass frees thousands of objects at once: a shelf grows (by
// doubling, from the C heap) to hold them, up to this many batches a class.
constexpr int32_t kShelfFirstBatches = 16;
constexpr int32_t kShelfBatchLimit = 1024;
constexpr int kPageHintCount = 256;
constexpr int kPageHintShift = 17;  // the smallest page is 128 KiB

struct PageHint {
    uintptr_t first = ~uintptr_t{0};  // above every address (null included): no page
    uintptr_t last = 0;
    int32_t index = 0;
};

struct ThreadBlockCache {
    void* freed[kCachedClasses][kCacheLimit] = {};  // the last freed on top
    int32_t freedCount[kCachedClasses] = {};
    unsigned char* freshNext[kCachedClasses] = {};  // the highest block of the never-used run
    int32_t freshLeft[kCachedClasses] = {};         // never-used blocks at and below it
    // Freed and never-used blocks together; written by the owning thread
    // only, read by others under the lock.
    std::atomic<int32_t> count[kCachedClasses] = {};
    PageHint hints[kPageHintCount] = {};
    ThreadBlockCache* next = nullptr;  // the registry, guarded by g_mutex
    bool registered = false;
    bool closed = false;  // the thread is ending: no cache any more
};

// Batches of freed blocks between caches, one shelf per cached class, the
// last shelved on top. Guarded by g_mutex.
struct BatchShelf {
    using Batch = void* [kCacheBatch];
    Batch* blocks = nullptr;
    int32_t batches = 0;
    int32_t capacity = 0;

    // Room for one more batch; false when the shelf is at its limit or the
    // heap refuses.
    bool MakeRoom()
    {
        if (batches < capacity) return true;
        if (capacity >= kShelfBatchLimit) return false;
        int32_t grown = capacity ? capacity * 2 : kShelfFirstBatches;
        auto* more = static_cast<Batch*>(std::realloc(blocks, sizeof(Batch) * size_t(grown)));
        if (!more) return false;
        blocks = more;
        capacity = grown;
        return true;
    }
};

constinit thread_local ThreadBlockCache t_cache;
// Guarded by g_mutex.
ThreadBlockCache* g_cacheRegistry = nullptr;
constinit BatchShelf g_shelves[kCachedClasses];

// Blocks of class index waiting in every thread's cache and on its shelf.
// Caller holds the lock.
int64_t CachedBlocksLocked(int index)
{
    int64_t n = int64_t{g_shelves[index].batches} * kCacheBatch;
    for (ThreadBlockCache* c = g_cacheRegistry; c; c = c->next) n += c->count[index].load(std::memory_order_relaxed);
    return n;
}

// The cache's next block of class index, a freed one before a never-used
// one, or null when it holds none; the count is the caller's to change.
// *neverUsed: the block is still all zero.
inline void* PopCached(ThreadBlockCache& cache, int index, bool* neverUsed)
{
    if (int32_t n = cache.freedCount[index]) [[likely]] {
        cache.freedCount[index] = n - 1;
        *neverUsed = false;
        return cache.freed[index][n - 1];
    }
    if (cache.freshLeft[index] == 0) return nullptr;
    unsigned char* block = cache.freshNext[index];
    cache.freshNext[index] = block - kPoolBlockSize[index];
    --cache.freshLeft[index];
    *neverUsed = true;
    return block;
}

// Moves up to n blocks of class index from the cache back to its pool, freed
// ones first (a never-used block goes back only when the thread ends, and is
// then cleared like any freed block). Caller holds the lock.
void SpillCacheLocked(ThreadBlockCache& cache, int index, int32_t n)
{
    CBucketBase& pool = *g_pools[index];
    int32_t spilled = 0;
    for (; spilled < n && cache.freedCount[index] > 0; ++spilled)
        pool.PushFree(cache.freed[index][--cache.freedCount[index]]);
    bool neverUsed = false;
    for (; spilled < n && cache.freshLeft[index] > 0; ++spilled) pool.PushFree(PopCached(cache, index, &neverUsed));
    cache.count[index].store(cache.count[index].load(std::memory_order_relaxed) - spilled, std::memory_order_relaxed);
}

// Makes room in a full cache of class index: its oldest kCacheBatch freed
// blocks go on the class's shelf, or to the pool when the shelf is full (or
// the cache holds fewer freed blocks, the rest being never-used ones). Caller
// holds the lock.
void ShelveBatchLocked(ThreadBlockCache& cache, int index)
{
    BatchShelf& shelf = g_shelves[index];
    int32_t have = cache.freedCount[index];
    if (have < kCacheBatch || !shelf.MakeRoom()) {
        SpillCacheLocked(cache, index, kCacheBatch);
        return;
    }
    void** blocks = cache.freed[index];
    std::memcpy(shelf.blocks[shelf.batches++], blocks, sizeof(void*) * kCacheBatch);
    std::memmove(blocks, blocks + kCacheBatch, sizeof(void*) * size_t(have - kCacheBatch));
    cache.freedCount[index] = have - kCacheBatch;
    cache.count[index].store(cache.count[index].load(std::memory_order_relaxed) - kCacheBatch,
                             std::memory_order_relaxed);
}

void UnregisterCacheLocked(ThreadBlockCache& cache)
{
    for (ThreadBlockCache** p = &g_cacheRegistry; *p; p = &(*p)->next) {
        if (*p == &cache) {
            *p = cache.next;
            break;
        }
    }
    cache.next = nullptr;
    cache.registered = false;
}

// Gives the thread's cache back when the thread ends (its destructor is
// registered by the thread's first use of the cache).
struct ThreadCacheCloser {
    bool armed = false;
    ~ThreadCacheCloser()
    {
        ThreadBlockCache& cache = t_cache;
        cache.closed = true;
        // No block freed from now on is taken for the cache.
        for (PageHint& hint : cache.hints) hint = PageHint{};
        if (!cache.registered) return;
        Lock lock(g_mutex);
        for (int i = 0; i < kCachedClasses; ++i) SpillCacheLocked(cache, i, kCacheLimit);
        UnregisterCacheLocked(cache);
    }
};
thread_local ThreadCacheCloser t_cacheCloser;

[[gnu::noinline]] ThreadBlockCache* RegisterThreadCache()
{
    ThreadBlockCache& cache = t_cache;
    if (cache.closed) return nullptr;
    t_cacheCloser.armed = true;  // registers the closer for this thread
    Lock lock(g_mutex);
    cache.next = g_cacheRegistry;
    g_cacheRegistry = &cache;
    cache.registered = true;
    return &cache;
}

// The thread's cache, registered on first use; null once the thread ends.
// Every allocation and free asks: the registered case stays inline.
inline ThreadBlockCache* ThreadCache()
{
    ThreadBlockCache& cache = t_cache;
    if (cache.registered) [[likely]]
        return &cache;
    return RegisterThreadCache();
}

PageHint& HintFor(ThreadBlockCache& cache, uintptr_t address)
{
    return cache.hints[(address >> kPageHintShift) & (kPageHintCount - 1)];
}

// Sets the pools up on first use; false when the page table cannot be made.
// Caller holds the lock.
bool PoolsReadyLocked()
{
    if (g_bucketsReady) return true;
    if (!g_pageTable.Init()) return false;
    for (CBucketBase* pool : g_pools) pool->Reset();
    g_bucketsReady = true;
    return true;
}

// Caller holds the lock. *neverUsed: the block is still all zero.
void* TakePooledLocked(int index, bool* neverUsed)
{
    if (!PoolsReadyLocked()) return nullptr;
    void* block = g_pools[index]->TakeFree(neverUsed);
    if (!block && kAddPage[index]()) block = g_pools[index]->TakeFree(neverUsed);
    return block;
}

// Caller holds the lock. A kept block (zero-filled) is one that is seldom
// or never given back (HeapPages_AllocateKept).
void* NewHeaderBlockLocked(size_t size, bool clear, bool kept = false)
{
    if (size > kMaxRequest) return nullptr;
    size_t failFrom = g_failRequestsFrom.load(std::memory_order_relaxed);
    if (failFrom != 0 && size >= failFrom) return nullptr;
    size_t bytes = size + sizeof(BlockHeader);
    void* raw = kept ? HeapPages_AllocateKept(bytes) : HeapPages_Allocate(bytes, clear);
    if (!raw) return nullptr;
    auto* header = static_cast<BlockHeader*>(raw);
    header->size = size;
    header->guardLow = kGuardLow;
    header->guardHigh = kGuardHigh;
    auto user = reinterpret_cast<uintptr_t>(raw) + sizeof(BlockHeader);
    if (!g_headerBlocks.Insert(user)) {
        HeapPages_Release(raw, bytes);
        return nullptr;
    }
    ++g_headerBlockCount;
    g_headerBlockBytes += static_cast<int64_t>(size);
    return reinterpret_cast<void*>(user);
}

// A header block resized by the heap to another header block's size: the
// heap may extend it in place or move a large one by remapping its pages,
// with no copy. Null (the block unchanged) when the heap refuses. The grown
// tail is the caller's to clear. Caller holds the lock.
void* ResizeHeaderBlockLocked(uintptr_t user, size_t size)
{
    if (size > kMaxRequest) return nullptr;
    size_t failFrom = g_failRequestsFrom.load(std::memory_order_relaxed);
    if (failFrom != 0 && size >= failFrom) return nullptr;
    BlockHeader* header = HeaderOf(user);
    const size_t oldSize = header->size;
    void* raw = HeapPages_Resize(header, oldSize + sizeof(BlockHeader), size + sizeof(BlockHeader));
    if (!raw) return nullptr;
    // The erase leaves room for the insert: it cannot fail.
    g_headerBlocks.Erase(user);
    auto* moved = static_cast<BlockHeader*>(raw);
    moved->size = size;
    auto fresh = reinterpret_cast<uintptr_t>(raw) + sizeof(BlockHeader);
    g_headerBlocks.Insert(fresh);
    g_headerBlockBytes += static_cast<int64_t>(size) - static_cast<int64_t>(oldSize);
    return reinterpret_cast<void*>(fresh);
}

// Forgets a header block or a moved aligned block; the C-heap pointer to
// release, or null when the manager did not make it. Caller holds the lock.
void* ForgetHeaderBlockLocked(uintptr_t address)
{
    if (g_alignedBlocks.Erase(address)) {
        uint32_t distance = reinterpret_cast<const uint32_t*>(address)[-1] & ~kAlignedFlag;
        address -= distance;
    }
    if (!g_headerBlocks.Erase(address)) return nullptr;
    BlockHeader* header = HeaderOf(address);
    --g_headerBlockCount;
    g_headerBlockBytes -= static_cast<int64_t>(header->size);
    return header;
}

// Gives a header block that ForgetHeaderBlockLocked let go of back to the
// heap.
void ReleaseHeaderBlock(void* raw)
{
    HeapPages_Release(raw, static_cast<BlockHeader*>(raw)->size + sizeof(BlockHeader));
}

// Fills the empty cache of class index by a batch: a shelved one, else freed
// blocks of its pool, or when the pool has none, a run of never-used ones
// (from a new page when the cursor is spent). False when the pool can give
// none. Caller holds the lock.
bool RefillCacheLocked(ThreadBlockCache& cache, int index)
{
    if (!PoolsReadyLocked()) return false;
    BatchShelf& shelf = g_shelves[index];
    int32_t taken = 0;
    if (shelf.batches > 0) {
        std::memcpy(cache.freed[index], shelf.blocks[--shelf.batches], sizeof(void*) * kCacheBatch);
        taken = kCacheBatch;
        cache.freedCount[index] = taken;
    } else {
        CBucketBase& pool = *g_pools[index];
        for (; taken < kCacheBatch && pool.HasFreeListed(); ++taken) cache.freed[index][taken] = pool.TakeFree();
        cache.freedCount[index] = taken;
        if (taken == 0) {
            size_t run = pool.TakeFreshRun(kCacheBatch, &cache.freshNext[index]);
            if (run == 0 && kAddPage[index]()) run = pool.TakeFreshRun(kCacheBatch, &cache.freshNext[index]);
            taken = static_cast<int32_t>(run);
            cache.freshLeft[index] = taken;
        }
    }
    cache.count[index].store(cache.count[index].load(std::memory_order_relaxed) + taken, std::memory_order_relaxed);
    return taken > 0;
}

// A block of a cached class from the thread's cache, refilled from its pool
// when empty; null when the pool has none. *neverUsed: the block is still all
// zero.
[[gnu::noinline]] bool RefillCache(ThreadBlockCache& cache, int index)
{
    Lock lock(g_mutex);
    return RefillCacheLocked(cache, index);
}

inline void* TakeCached(ThreadBlockCache& cache, int index, bool* neverUsed)
{
    void* block = PopCached(cache, index, neverUsed);
    if (!block) [[unlikely]] {
        if (!RefillCache(cache, index)) return nullptr;
        block = PopCached(cache, index, neverUsed);
    }
    cache.count[index].store(cache.count[index].load(std::memory_order_relaxed) - 1, std::memory_order_relaxed);
    return block;
}

// AllocBlock's way past the thread cache: a pooled block of class index (-1:
// none) or a header block, under the lock.
[[gnu::noinline]] void* AllocBlockLocked(size_t size, bool clear, int index)
{
    Lock lock(g_mutex);
    bool neverUsed = false;
    void* block = nullptr;
    if (index >= 0 && g_bucketsEnabled.load(std::memory_order_acquire)) block = TakePooledLocked(index, &neverUsed);
    if (block) {
        if (clear && !neverUsed) std::memset(block, 0, kPoolBlockSize[index]);
        return block;
    }
    return NewHeaderBlockLocked(size, clear);
}

// Pool or header block, no failure callback.
void* AllocBlock(size_t size, bool clear, bool allowPools)
{
    int index = allowPools ? PoolIndex(size) : -1;
    void* block = nullptr;
    if (index >= 0 && index < kCachedClasses && g_bucketsEnabled.load(std::memory_order_acquire)) {
        if (ThreadBlockCache* cache = ThreadCache()) {
            bool neverUsed = false;
            block = TakeCached(*cache, index, &neverUsed);
            if (block) {
                if (clear && !neverUsed) std::memset(block, 0, kPoolBlockSize[index]);
                return block;
            }
        }
    }
    return AllocBlockLocked(size, clear, index);
}

bool CallerIsMainThread()
{
    // Before start-up marks the main thread, only the main thread runs our code.
    return Tls_MainThreadSlot() < 0 || Thread_IsMain();
}

// Set while this thread reports a failure: a callback that needs memory
// itself must not recurse through a heap that keeps refusing.
constinit thread_local bool t_reportingFailure = false;

struct ReportingScope {
    ReportingScope() { t_reportingFailure = true; }
    ~ReportingScope() { t_reportingFailure = false; }
};

[[gnu::cold, gnu::noinline]] void ReportFailure(size_t size)
{
    MemoryManager::FailureCallback callback = g_failureCallback.load(std::memory_order_acquire);
    if (!callback || t_reportingFailure) return;
    ReportingScope scope;
    {
        Lock lock(g_mutex);
        int64_t total = 0, pooledFree = 0;
        GetMemoryUsage(&total, &pooledFree);
        OutputConsole->Output("Total memory used = %lld(0x%08llx) bytes\n", static_cast<long long>(total),
                              static_cast<unsigned long long>(total));
    }
    char text[1024];
    std::snprintf(text, sizeof text, "Memory allocation failed: Attempting to allocate %llu bytes\n",
                  static_cast<unsigned long long>(size));
    // The callback raises a script error, which only the main thread can
    // catch; elsewhere the failure ends the process with the same text.
    if (!CallerIsMainThread()) {
        DebugConsole->Output("%s", text);
        std::fflush(stdout);
        std::fputs(text, stderr);
        std::abort();
    }
    callback(text, 1);
}

void* AllocAlignedBlock(size_t size, size_t alignment, bool clear, bool allowPools)
{
    if (size == 0 || alignment == 0 || (alignment & (alignment - 1)) != 0) return nullptr;
    if (alignment > kMaxAlignment || size > kMaxRequest) return nullptr;
    void* base = AllocBlock(size + alignment - 1, false, allowPools);
    if (!base) return nullptr;
    auto address = reinterpret_cast<uintptr_t>(base);
    uintptr_t aligned = (address + alignment - 1) & ~(alignment - 1);
    if (aligned != address) {
        // Only header blocks move (pool blocks are aligned to their class,
        // which is at least the alignment), so the marker lies inside one.
        auto* marker = reinterpret_cast<uint32_t*>(aligned) - 2;
        marker[0] = kAlignedMarker;
        marker[1] = static_cast<uint32_t>(aligned - address) | kAlignedFlag;
        bool registered;
        {
            Lock lock(g_mutex);
            registered = g_alignedBlocks.Insert(aligned);
        }
        if (!registered) {
            MemoryManager::Free(base);
            return nullptr;
        }
    }
    if (clear) std::memset(reinterpret_cast<void*>(aligned), 0, size);
    return reinterpret_cast<void*>(aligned);
}

#if defined(KV_ASAN)
// Object bounds stay checkable by the sanitizer: operator new takes header blocks.
constexpr bool kPoolsForNew = false;
#else
constexpr bool kPoolsForNew = true;
#endif

}  // namespace

unsigned char* MemoryManager_NewRegisteredPage(size_t bytes, bool later)
{
    // Zero-filled: fresh memory from the system, which the heap does not
    // clear again; the pool hands its blocks out zeroed without touching them.
    // A pool's first page is ordinary memory (a small game touches little of
    // it); its later ones, which only a game making many objects of the
    // class needs, lie in large pages.
    auto* page = static_cast<unsigned char*>(NewHeaderBlockLocked(bytes, true, later));
    if (!page) return nullptr;
    auto first = reinterpret_cast<uintptr_t>(page);
    if (!g_pageTable.Insert(first, first + bytes - 1)) {
        ReleaseHeaderBlock(ForgetHeaderBlockLocked(first));
        return nullptr;
    }
    ++g_poolPageCount;
    return page;
}

namespace {

// The class of sizes 1..512 by (size - 1) / 8: the classes' bounds are
// multiples of 8.
constexpr auto kClassBySize = [] {
    std::array<uint8_t, 64> classes{};
    for (size_t i = 0; i < classes.size(); ++i) classes[i] = static_cast<uint8_t>(PoolIndex(i * 8 + 8));
    return classes;
}();

// The allocation fast path: a block this thread freed of the request's class,
// or null. Blocks wait in a cache only while it is registered and the pools
// are on (the closing thread spills them all), so a non-empty cache is
// proof of both. Everything else is AllocBlock's.
constexpr int kClassIndex128 = PoolIndex(128);
constexpr int kClassIndex256 = PoolIndex(256);

[[gnu::always_inline]] inline void* TakeFreedCached(size_t size, bool clear)
{
    if (size - 1 >= 512) return nullptr;
    ThreadBlockCache& cache = t_cache;
    const int index = kClassBySize[(size - 1) >> 3];
    const int32_t n = cache.freedCount[index];
    if (n == 0) return nullptr;
    void* block = cache.freed[index][n - 1];
    cache.freedCount[index] = n - 1;
    cache.count[index].store(cache.count[index].load(std::memory_order_relaxed) - 1, std::memory_order_relaxed);
    // The next block of the class is asked for (its first lines, for
    // writing): one freed long ago has left this core's caches.
    if (n > 1) {
        const auto* next = static_cast<const char*>(cache.freed[index][n - 2]);
        PrefetchForWrite(next);
        if (index >= kClassIndex128) PrefetchForWrite(next + 64);
        if (index >= kClassIndex256) PrefetchForWrite(next + 128);
    }
    if (clear) std::memset(block, 0, kPoolBlockSize[index]);
    return block;
}

[[gnu::noinline]] void* AllocPastCache(size_t size, bool clear)
{
    if (size == 0) return nullptr;
    void* block = AllocBlock(size, clear, true);
    if (!block) ReportFailure(size);
    return block;
}

}  // namespace

void* MemoryManager::Alloc(size_t size, const char*, int, bool clear)
{
    if (void* block = TakeFreedCached(size, clear)) [[likely]]
        return block;
    return AllocPastCache(size, clear);
}

void* MemoryManager::AllocForNew(size_t size)
{
    // Blocks of the 8-byte class are only 8-aligned; operator new promises 16.
    size_t request = size < 16 ? 16 : size;
    if constexpr (kPoolsForNew) {
        if (void* block = TakeFreedCached(request, true)) [[likely]]
            return block;
    }
    void* block = AllocBlock(request, true, kPoolsForNew);
    if (!block) {
        ReportFailure(size);
        throw std::bad_alloc();
    }
    return block;
}

void* MemoryManager::AllocAligned(size_t size, size_t alignment, const char*, int, bool clear)
{
    return AllocAlignedBlock(size, alignment, clear, true);
}

void* MemoryManager::AllocAlignedForNew(size_t size, size_t alignment)
{
    void* block = AllocAlignedBlock(size < 16 ? 16 : size, alignment, true, kPoolsForNew);
    if (!block) throw std::bad_alloc();
    return block;
}

// Puts a block of cached class index on the thread's cache, first moving a
// batch out when the cache is full.
[[gnu::noinline]] void ShelveBatch(ThreadBlockCache& cache, int index)
{
    Lock lock(g_mutex);
    ShelveBatchLocked(cache, index);
}

inline void PushCached(ThreadBlockCache& cache, int index, void* block)
{
    int32_t count = cache.count[index].load(std::memory_order_relaxed);
    if (count >= kCacheLimit) [[unlikely]] {
        ShelveBatch(cache, index);
        count = cache.count[index].load(std::memory_order_relaxed);
    }
    cache.freed[index][cache.freedCount[index]++] = block;
    cache.count[index].store(count + 1, std::memory_order_relaxed);
}

namespace {
void FreeLocked(void* block, ThreadBlockCache* cache);

[[gnu::noinline]] void FreePastCache(void* block)
{
    if (!block) return;
    auto address = reinterpret_cast<uintptr_t>(block);
    ThreadBlockCache* cache = ThreadCache();
    if (cache) {
        const PageHint& hint = HintFor(*cache, address);
        if (address >= hint.first && address <= hint.last && hint.index < kCachedClasses) {
            PushCached(*cache, hint.index, block);
            return;
        }
    }
    FreeLocked(block, cache);
}
}  // namespace

void MemoryManager::Free(void* block)
{
    // A block of a page this thread has seen goes to its cache while there is
    // room. Hints are set only for a registered cache and cleared when it
    // closes, and an empty hint matches no address, null included.
    auto address = reinterpret_cast<uintptr_t>(block);
    ThreadBlockCache& cache = t_cache;
    const PageHint& hint = HintFor(cache, address);
    if (address >= hint.first && address <= hint.last) [[likely]] {
        const int index = hint.index;
        if (index < kCachedClasses) [[likely]] {
            const int32_t count = cache.count[index].load(std::memory_order_relaxed);
            if (count < kCacheLimit) [[likely]] {
                cache.freed[index][cache.freedCount[index]++] = block;
                cache.count[index].store(count + 1, std::memory_order_relaxed);
                return;
            }
        }
    }
    FreePastCache(block);
}

namespace {
// Free's way past the thread cache's known pages: the page table, then the
// header blocks, under the lock.
[[gnu::noinline]] void FreeLocked(void* block, ThreadBlockCache* cache)
{
    auto address = reinterpret_cast<uintptr_t>(block);
    void* raw;
    {
        Lock lock(g_mutex);
        if (g_bucketsReady) {
            uintptr_t first = 0, last = 0;
            if (CBucketBase* pool = g_pageTable.FindPage(address, &first, &last)) {
                int index = 0;
                while (index < kPoolCount && g_pools[index] != pool) ++index;
                if (cache && index < kPoolCount) {
                    PageHint& hint = HintFor(*cache, address);
                    hint.first = first;
                    hint.last = last;
                    hint.index = index;
                    if (index < kCachedClasses) {
                        PushCached(*cache, index, block);
                        return;
                    }
                }
                pool->PushFree(block);
                return;
            }
        }
        raw = ForgetHeaderBlockLocked(address);
    }
    if (raw) ReleaseHeaderBlock(raw);
    else std::free(block);
}
}  // namespace

void* MemoryManager::ReAlloc(void* block, size_t size, const char* file, int line)
{
    if (!block) return Alloc(size, file, line, true);
    auto address = reinterpret_cast<uintptr_t>(block);
    size_t oldLength = 0;
    bool known = false, heapResize = false;
    void* resized = nullptr;
    {
        Lock lock(g_mutex);
        CBucketBase* pool = g_bucketsReady ? g_pageTable.Find(address) : nullptr;
        if (pool) {
            oldLength = pool->GetBlockSize();
            known = true;
        } else if (g_headerBlocks.Contains(address)) {
            oldLength = HeaderOf(address)->size;
            known = true;
            // A size no pool serves stays a header block, resized by the
            // heap (a growing array's items: no copy of a large block).
            if (size != oldLength && size != 0 && PoolIndex(size) < 0) {
                resized = ResizeHeaderBlockLocked(address, size);
                heapResize = true;
            }
        } else if (g_alignedBlocks.Contains(address)) {
            // What the underlying block holds from the aligned address on.
            uint32_t distance = reinterpret_cast<const uint32_t*>(address)[-1] & ~kAlignedFlag;
            oldLength = HeaderOf(address - distance)->size - distance;
            known = true;
        }
    }
    if (!known) {
        DebugConsole->Output("Why are we reallocing a block that we didn't alloc?!\n");
        return nullptr;
    }
    if (heapResize) {
        // Cleared out of the lock: the tail is the caller's alone.
        if (!resized) {
            ReportFailure(size);
            return nullptr;
        }
        if (size > oldLength) std::memset(static_cast<char*>(resized) + oldLength, 0, size - oldLength);
        return resized;
    }
    if (size == oldLength) return block;
    if (size == 0) {
        Free(block);
        return nullptr;
    }
    void* fresh = Alloc(size, file, line, true);
    if (!fresh) return nullptr;
    std::memcpy(fresh, block, size < oldLength ? size : oldLength);
    Free(block);
    return fresh;
}

void* MemoryManager::ReAllocInto(void** block, size_t size, const char* file, int line)
{
    *block = ReAlloc(*block, size, file, line);
    return *block;
}

bool MemoryManager::IsManagedBlock(const void* block)
{
    if (!block) return false;
    auto address = reinterpret_cast<uintptr_t>(block);
    Lock lock(g_mutex);
    return g_headerBlocks.Contains(address) || g_alignedBlocks.Contains(address);
}

bool MemoryManager::HoldsBytes(const void* block, size_t bytes)
{
    if (!block || bytes == 0) return false;
    auto address = reinterpret_cast<uintptr_t>(block);
    Lock lock(g_mutex);
    if (g_headerBlocks.Contains(address)) return HeaderOf(address)->size >= bytes;
    if (g_alignedBlocks.Contains(address)) {
        // A moved aligned block lies in a header block: what it holds from here on.
        const uint32_t distance = reinterpret_cast<const uint32_t*>(address)[-1] & ~kAlignedFlag;
        return HeaderOf(address - distance)->size - distance >= bytes;
    }
    if (!g_bucketsReady) return false;
    const uintptr_t last = g_pageTable.PageLast(address);
    return last != 0 && address + (bytes - 1) >= address && address + (bytes - 1) <= last;
}

size_t MemoryManager::GetPooledBlockSize(const void* block)
{
    Lock lock(g_mutex);
    if (!g_bucketsReady || !block) return 0;
    CBucketBase* pool = g_pageTable.Find(reinterpret_cast<uintptr_t>(block));
    return pool ? pool->GetBlockSize() : 0;
}

size_t MemoryManager::BlockCapacity(const void* block)
{
    if (!block) return 0;
    auto address = reinterpret_cast<uintptr_t>(block);
    if (ThreadBlockCache* cache = ThreadCache()) {
        const PageHint& hint = HintFor(*cache, address);
        if (address >= hint.first && address <= hint.last) [[likely]]
            return kPoolBlockSize[hint.index];
    }
    Lock lock(g_mutex);
    if (g_bucketsReady) {
        if (CBucketBase* pool = g_pageTable.Find(address)) return pool->GetBlockSize();
    }
    return g_headerBlocks.Contains(address) ? HeaderOf(address)->size : 0;
}

void MemoryManager::DumpUsage(UsageCallback callback, void* user)
{
    int64_t total = 0, pooledFree = 0;
    GetMemoryUsage(&total, &pooledFree);
    if (callback) callback(user, "totalUsed", total);
    OutputConsole->Output("Total memory used = %lld(0x%08llx) bytes\n", static_cast<long long>(total),
                          static_cast<unsigned long long>(total));
}

uint64_t MemoryManager::GetBucketBytesFree()
{
    Lock lock(g_mutex);
    uint64_t bytes = 0;
    for (int i = 0; i < kPoolCount; ++i)
        bytes += static_cast<uint64_t>(g_pools[i]->GetFreeCount()) * kPoolBlockSize[i];
    for (int i = 0; i < kCachedClasses; ++i) bytes += static_cast<uint64_t>(CachedBlocksLocked(i)) * kPoolBlockSize[i];
    if (const CBucketBase* stack = g_stackPool.load(std::memory_order_acquire))
        bytes += static_cast<uint64_t>(stack->GetFreeCount()) * stack->GetBlockSize();
    return bytes;
}

void MemoryManager::EnableBuckets()
{
    (void)*static_cast<const volatile int*>(&g_OperatorNewLinked);
    g_mutex.Get();
    HeapPages_Init();
    g_bucketsEnabled.store(true, std::memory_order_release);
}

void MemoryManager::ValidateBuckets()
{
    Lock lock(g_mutex);
    for (CBucketBase* pool : g_pools) pool->Validate();
}

void MemoryManager::SetFailureCallback(FailureCallback callback)
{
    g_failureCallback.store(callback, std::memory_order_release);
}

void MemoryManager::SetStackBlockPool(const CBucketBase* pool)
{
    g_stackPool.store(pool, std::memory_order_release);
}

int64_t MemoryManager::GetHeaderBlockCount()
{
    Lock lock(g_mutex);
    return g_headerBlockCount;
}

int64_t MemoryManager::GetLiveBlockCount()
{
    Lock lock(g_mutex);
    int64_t count = g_headerBlockCount - g_poolPageCount;
    for (const CBucketBase* pool : g_pools) count += pool->GetUsedCount();
    for (int i = 0; i < kCachedClasses; ++i) count -= CachedBlocksLocked(i);
    return count;
}

int64_t MemoryManager::GetHeaderBlockBytes()
{
    Lock lock(g_mutex);
    return g_headerBlockBytes;
}

void MemoryManager::FailHeapRequestsFrom(size_t bytes)
{
    g_failRequestsFrom.store(bytes, std::memory_order_relaxed);
}
