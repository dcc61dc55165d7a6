// Fixed-size block pools.
//
// A pool hands out blocks of one size carved from large pages and keeps the
// returned ones on an intrusive free list (the link lives in a free block's
// first word), so a block costs a list pop and carries no header.
//
// Page layout (64-bit): a block of page size + block size + 16 bytes. Word 0
// links to the pool's previous page, word 1 names the owning pool (registered
// pools only). The first block lies at (page + 16 + block size) rounded down
// to a multiple of the block size, so every block is aligned to its own size;
// a page yields page size / block size - 1 blocks, the highest handed out
// first.
//
// Pages come zero-filled from the heap (fresh memory from the system, which
// the heap does not clear again) and are never written when adopted: a new
// page's blocks are not pushed on the free list but handed out downwards from
// a never-used cursor once the free list is empty. A never-used block is
// still zero, so a zeroed hand-out of one costs nothing, and the untouched
// rest of a page costs no page faults until it is used.
//
// Registered pools are the memory manager's size classes: their pages come
// from the manager and are entered in its page table, which proves membership
// before a block is handed back, and the manager's lock guards them.
// Unregistered pools belong to one owner that uses them from one thread; their
// pages come from operator new and `FreeBlock` checks membership itself.
//
// Pools are constant-initialised and never destroyed: blocks are handed out
// and returned during static start-up and shut-down alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Called before an unregistered pool makes a page; does nothing.
void CBucket_NewPageHook(size_t pageSize, size_t blockSize);

class CBucketBase {
public:
    static constexpr size_t kPageHeaderSize = 2 * sizeof(void*);

    virtual void Reset() = 0;
    // Stops the process when a free-list entry lies in none of the pages.
    virtual int Validate() = 0;
    virtual size_t GetBlockSize() const = 0;
    // False when the block is not this pool's (unregistered pools only).
    virtual bool FreeBlock(void* block) = 0;

    int32_t GetUsedCount() const { return usedCount_; }
    int32_t GetFreeCount() const { return freeCount_; }

    // A free block (the free-list head, else the next never-used block), or
    // null when the pool has none. *neverUsed tells whether the block is
    // still all zero.
    void* TakeFree(bool* neverUsed = nullptr)
    {
        void* block = freeList_;
        bool fresh = false;
        if (block) {
            freeList_ = *static_cast<void**>(block);
        } else if (freshLeft_ > 0) {
            block = freshNext_;
            freshNext_ -= blockSize_;
            --freshLeft_;
            fresh = true;
        } else {
            return nullptr;
        }
        ++usedCount_;
        --freeCount_;
        if (neverUsed) *neverUsed = fresh;
        return block;
    }

    // Up to max never-used blocks taken at once, still all zero and never
    // written: the highest is *top, the others lie below it one block apart.
    // The count taken (0 when the page cursor is spent).
    size_t TakeFreshRun(size_t max, unsigned char** top)
    {
        size_t n = freshLeft_ < max ? freshLeft_ : max;
        *top = freshNext_;
        freshNext_ -= n * blockSize_;
        freshLeft_ -= n;
        usedCount_ += static_cast<int32_t>(n);
        freeCount_ -= static_cast<int32_t>(n);
        return n;
    }

    bool HasFreeListed() const { return freeList_ != nullptr; }

    // Returns a block whose membership the caller has proved.
    void PushFree(void* block)
    {
        *static_cast<void**>(block) = freeList_;
        freeList_ = block;
        --usedCount_;
        ++freeCount_;
    }

protected:
    explicit constexpr CBucketBase(size_t blockSize) : blockSize_(blockSize) {}
    ~CBucketBase() = default;  // pools are never deleted through the base

    // Takes a fresh zero-filled page: links it and makes its blocks the
    // never-used ones (the previous page's are all handed out by then).
    void AdoptPage(unsigned char* page, size_t pageSize, size_t blockSize, bool registered);
    int ValidatePages(size_t pageSize) const;
    bool PageListContains(const void* block, size_t pageSize) const;
    void ResetBase();

    void* pageList_ = nullptr;
    void* freeList_ = nullptr;
    int32_t usedCount_ = 0;
    int32_t freeCount_ = 0;
    unsigned char* freshNext_ = nullptr;  // the highest never-used block
    size_t freshLeft_ = 0;                // never-used blocks at and below it
    size_t blockSize_;
};

// Makes a page of a registered pool through the memory manager and enters it
// in the page table; null when the heap refuses. Later: the pool has pages
// already. Caller holds the manager lock.
unsigned char* MemoryManager_NewRegisteredPage(size_t bytes, bool later);
// Makes a page of an unregistered pool through operator new; null on failure.
unsigned char* CBucket_NewUnregisteredPage(size_t bytes);

template <size_t BlockSize, size_t PageSize, bool Registered>
class CBucket final : public CBucketBase {
    static_assert(BlockSize >= sizeof(void*) && (BlockSize & (BlockSize - 1)) == 0,
                  "blocks hold a link word and align to their own size");
    static_assert(PageSize % BlockSize == 0 && PageSize / BlockSize >= 2);

public:
    static constexpr size_t kBlockSize = BlockSize;
    static constexpr size_t kPageSize = PageSize;
    static constexpr size_t kPageBytes = PageSize + BlockSize + kPageHeaderSize;
    static constexpr size_t kBlocksPerPage = PageSize / BlockSize - 1;

    constexpr CBucket() : CBucketBase(BlockSize) {}

    // A block, zeroed over its whole size when clear; null when no page can
    // be made.
    void* Alloc(bool clear)
    {
        bool neverUsed = false;
        void* block = TakeFree(&neverUsed);
        if (!block) {
            if (!AddPage()) return nullptr;
            block = TakeFree(&neverUsed);
        }
        if (clear && !neverUsed) std::memset(block, 0, BlockSize);
        return block;
    }

    bool AddPage()
    {
        unsigned char* page;
        if constexpr (Registered) {
            page = MemoryManager_NewRegisteredPage(kPageBytes, pageList_ != nullptr);
        } else {
            CBucket_NewPageHook(PageSize, BlockSize);
            page = CBucket_NewUnregisteredPage(kPageBytes);
        }
        if (!page) return false;
        AdoptPage(page, PageSize, BlockSize, Registered);
        return true;
    }

    void Reset() override { ResetBase(); }

    int Validate() override { return ValidatePages(PageSize); }

    size_t GetBlockSize() const override { return BlockSize; }

    bool FreeBlock(void* block) override
    {
        if constexpr (!Registered) {
            if (!PageListContains(block, PageSize)) return false;
        }
        PushFree(block);
        return true;
    }
};
