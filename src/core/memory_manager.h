// The tracked memory manager: every allocation of the runtime's own code.
//
// Small requests come from size-class pools (CBucket) whose blocks carry no
// header; every other request is a standard-heap block behind a 32-byte guard
// header. The global allocation operators route here, so every object made
// through them starts zero-filled. The file and line are for diagnostics only.
//
// Size classes (once `EnableBuckets` has run): 1..8, 9..16, 32, 64, 128, 256,
// 512 round up to the next class; exactly 16384 has a class of its own; every
// other size is a header block. Blocks made before `EnableBuckets` stay header
// blocks for life; `Free` tells the kinds apart per pointer and also accepts
// blocks of the plain C heap.
//
// Header block (user pointer - 32): u64 requested size, u32 0xDEADC0DE,
// u32 0xBAADB00B, 16 bytes unwritten. A block from `AllocAligned` whose
// address had to move carries, just below the returned pointer, u32 0x1234ABCD
// and u32 (distance from the underlying user pointer) | 0x80000000.
// Ownership is decided by a registry of the blocks handed out, never by
// reading memory in front of a pointer the manager did not make.
//
// Thread-safe for every thread: one re-entrant lock, "MemoryManagerMutex",
// taken for everything but the blocks of the 8..512-byte classes that a thread
// freed itself, which wait in that thread's own cache for its next requests
// (they count as free; the cache goes back to the pools when the thread ends).
#pragma once

#include <cstddef>
#include <cstdint>

class CBucketBase;

class MemoryManager {
public:
    // (text, flag): installed by start-up; it may throw, on the main thread.
    using FailureCallback = void (*)(const char* text, int flag);
    using UsageCallback = void (*)(void* user, const char* name, int64_t value);

    static void* Alloc(size_t size, const char* file, int line, bool clear);
    static void* AllocAligned(size_t size, size_t alignment, const char* file, int line, bool clear);
    static void* ReAlloc(void* block, size_t size, const char* file, int line);
    static void* ReAllocInto(void** block, size_t size, const char* file, int line);
    static void Free(void* block);
    static bool IsManagedBlock(const void* block);
    // Whether [block, block + bytes) lies inside memory this manager handed
    // out (a header block or an aligned block from its start, or one pooled
    // page): reading there
    // cannot fault. Lets a pointer from untrusted data be checked before it
    // is read as an object.
    static bool HoldsBytes(const void* block, size_t bytes);

    static void DumpUsage(UsageCallback callback, void* user);
    static uint64_t GetBucketBytesFree();
    static void EnableBuckets();
    static void ValidateBuckets();
    static void EnterMainLoop() {}
    static void NextFrame() {}

    static void SetFailureCallback(FailureCallback callback);

    // The entry of the global allocation operators: zero-filled, never null
    // (throws std::bad_alloc, or whatever the failure callback throws).
    static void* AllocForNew(size_t size);
    static void* AllocAlignedForNew(size_t size, size_t alignment);

    // The interpreter's stack-block pool, counted by GetBucketBytesFree once
    // its owner hands it over.
    static void SetStackBlockPool(const CBucketBase* pool);

    // The block size of the pool that owns the block, 0 for any other pointer.
    static size_t GetPooledBlockSize(const void* block);
    // The bytes a block of this manager may hold: its pool's block size, or
    // the size a header block was asked for; 0 for any other pointer. A text
    // that grows in place writes up to this before it reallocates. Pool
    // blocks of pages this thread has freed into are answered without the
    // lock.
    static size_t BlockCapacity(const void* block);
    // Header blocks alive and the bytes they were asked for.
    static int64_t GetHeaderBlockCount();
    // Blocks handed out and not yet freed: header blocks and pooled blocks,
    // not counting the pools' own pages (which are never returned). The
    // tracked blocks are registered here, so a leak detector sees them as
    // reachable; a count back at its earlier value after a load and a
    // shutdown is how tests find a leak of ours.
    static int64_t GetLiveBlockCount();
    static int64_t GetHeaderBlockBytes();

    // Test hook: standard-heap requests of at least this many bytes fail as
    // if the heap refused them; 0 turns it off.
    static void FailHeapRequestsFrom(size_t bytes);
};

// 1 once a pool check has found a free-list entry outside every page.
extern int MemoryManagerCorruptFlag;

// Allocation at the caller's source position.
#define KV_ALLOC(size, clear) MemoryManager::Alloc((size), __FILE__, __LINE__, (clear))
#define KV_REALLOC(block, size) MemoryManager::ReAlloc((block), (size), __FILE__, __LINE__)
#define KV_FREE(block) MemoryManager::Free(block)
