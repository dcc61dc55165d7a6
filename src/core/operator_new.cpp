// The replaced global allocation operators, every form routed to the tracked
// memory manager. New blocks are zero-filled and at least 16-byte aligned
// (requests under 16 bytes take the 16-byte class); size 0 still gives a
// unique block. A failed throwing form raises whatever the manager's failure
// callback throws, else std::bad_alloc; the nothrow forms give null.
#include <cstddef>
#include <new>

#include "core/memory_manager.h"

// Read by the manager so that this object file is always linked with it.
extern const int g_OperatorNewLinked;
const int g_OperatorNewLinked = 1;

namespace {

void* NewNoThrow(std::size_t size) noexcept
{
    try {
        return MemoryManager::AllocForNew(size);
    } catch (...) {
        return nullptr;
    }
}

void* NewAlignedNoThrow(std::size_t size, std::align_val_t alignment) noexcept
{
    try {
        return MemoryManager::AllocAlignedForNew(size, static_cast<std::size_t>(alignment));
    } catch (...) {
        return nullptr;
    }
}

}  // namespace

void* operator new(std::size_t size) { return MemoryManager::AllocForNew(size); }
void* operator new[](std::size_t size) { return MemoryManager::AllocForNew(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return NewNoThrow(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return NewNoThrow(size); }

void* operator new(std::size_t size, std::align_val_t alignment)
{
    return MemoryManager::AllocAlignedForNew(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return MemoryManager::AllocAlignedForNew(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return NewAlignedNoThrow(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return NewAlignedNoThrow(size, alignment);
}

void operator delete(void* block) noexcept { MemoryManager::Free(block); }
void operator delete[](void* block) noexcept { MemoryManager::Free(block); }
void operator delete(void* block, std::size_t) noexcept { MemoryManager::Free(block); }
void operator delete[](void* block, std::size_t) noexcept { MemoryManager::Free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { MemoryManager::Free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { MemoryManager::Free(block); }
void operator delete(void* block, std::align_val_t) noexcept { MemoryManager::Free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { MemoryManager::Free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { MemoryManager::Free(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { MemoryManager::Free(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { MemoryManager::Free(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { MemoryManager::Free(block); }
