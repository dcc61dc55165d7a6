/*
 * Does the pools' page work that needs no template sizes: AdoptPage chains pages through their
 * first word, and PageListContains walks that chain for FreeBlock and ValidatePages.
 */
#include "core/bucket.h"

#include <cstdlib>
#include <new>

#include "core/memory_manager.h"

void CBucket_NewPageHook(size_t, size_t) {}

unsigned char* CBucket_NewUnregisteredPage(size_t bytes)
{
    // With nothrow a failure comes back as null, which AddPage turns into false.
    return static_cast<unsigned char*>(::operator new(bytes, std::nothrow));
}

void CBucketBase::AdoptPage(unsigned char* page, size_t pageSize, size_t blockSize, bool registered)
{
    auto** words = reinterpret_cast<void**>(page);
    words[0] = pageList_;
    words[1] = registered ? this : nullptr;
    pageList_ = page;

    // Rounding leaves first above page + 16 by at most one block, so the last block ends by page +
    // 16 + pageSize; with 16-byte blocks, a page at 4096 has its first at 4128.
    uintptr_t first = (reinterpret_cast<uintptr_t>(page) + kPageHeaderSize + blockSize) / blockSize * blockSize;
    size_t count = pageSize / blockSize - 1;
    freshNext_ = reinterpret_cast<unsigned char*>(first + (count - 1) * blockSize);
    freshLeft_ = count;
    freeCount_ += static_cast<int32_t>(count);
}

void CBucketBase::ResetBase()
{
    pageList_ = nullptr;
    freeList_ = nullptr;
    usedCount_ = 0;
    freshNext_ = nullptr;
    freshLeft_ = 0;
}

bool CBucketBase::PageListContains(const void* block, size_t pageSize) const
{
    auto address = reinterpret_cast<uintptr_t>(block);
    for (void* page = pageList_; page; page = *static_cast<void**>(page)) {
        auto start = reinterpret_cast<uintptr_t>(page) + kPageHeaderSize;
        if (address >= start && address < start + pageSize) return true;
    }
    return false;
}

int CBucketBase::ValidatePages(size_t pageSize) const
{
    int checked = 0;
    for (void* entry = freeList_; entry; entry = *static_cast<void**>(entry)) {
        // Tested before the loop reads the entry's link, so a stray pointer is not followed.
        if (!PageListContains(entry, pageSize)) {
            MemoryManagerCorruptFlag = 1;
            std::abort();
        }
        ++checked;
    }
    // Never-used blocks lie in the newest page by construction.
    return checked + static_cast<int>(freshLeft_);
}
