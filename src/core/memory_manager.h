// The tracked memory manager: every allocation of the runtime's own code.
//
// Small requests come from size-class pools (CBucket) whose blocks carry no
// header; every other request is a standard-heap block behind a 32-byte guard
// header. The global allocation operators route here, so every object made
// through them starts zero-filled. The file and line are for diagnostics only.
#pragma once

#include <cstddef>
#include <cstdint>

class MemoryManager {
public:
    static void* Alloc(size_t size, const char* file, int line, bool clear);
    static void* AllocAligned(size_t size, size_t alignment, const char* file, int line, bool clear);
    static void* ReAlloc(void* block, size_t size, const char* file, int line);
    static void* ReAllocInto(void** block, size_t size, const char* file, int line);
    static void Free(void* block);
    static bool IsManagedBlock(const void* block);
};

// Allocation at the caller's source position.
#define KV_ALLOC(size, clear) MemoryManager::Alloc((size), __FILE__, __LINE__, (clear))
#define KV_REALLOC(block, size) MemoryManager::ReAlloc((block), (size), __FILE__, __LINE__)
#define KV_FREE(block) MemoryManager::Free(block)
