#include "core/memory_manager.h"

#include <cstdlib>
#include <cstring>

// Minimal: plain heap blocks until the pooled manager replaces this file.
void* MemoryManager::Alloc(size_t size, const char*, int, bool clear)
{
    if (size == 0) return nullptr;
    return clear ? std::calloc(1, size) : std::malloc(size);
}

void* MemoryManager::AllocAligned(size_t size, size_t alignment, const char*, int, bool clear)
{
    if (size == 0) return nullptr;
    void* p = std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
    if (p && clear) std::memset(p, 0, size);
    return p;
}

void* MemoryManager::ReAlloc(void* block, size_t size, const char*, int)
{
    if (size == 0) {
        std::free(block);
        return nullptr;
    }
    return std::realloc(block, size);
}

void* MemoryManager::ReAllocInto(void** block, size_t size, const char* file, int line)
{
    *block = ReAlloc(*block, size, file, line);
    return *block;
}

void MemoryManager::Free(void* block)
{
    std::free(block);
}

bool MemoryManager::IsManagedBlock(const void*)
{
    return false;
}
